#pragma once

#include "forms/Single_Form5.h"

class QPrintDialog;
class QTableView;

namespace nexar::forms {

// The ancestor of consultation windows: locate, details, print and chart buttons, and sorting
// of a data grid by a click on a column title.
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT

public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);

    QWidget* ToolButton1 = nullptr;
    QToolButton* B_Localiza = nullptr;
    QToolButton* b_detalhe = nullptr;
    QToolButton* b_imprime = nullptr;
    QToolButton* b_grafico = nullptr;

    // Made on first use.
    QPrintDialog* PrintDialog1();

    // Takes the focus from the focused control so that its exit check and handler run; derived
    // windows call it first, then do their own work.
    virtual void B_LocalizaClick();

    // Sorts the grid's query (its model must be a QueryTableModel) ascending by the clicked
    // column's field: the statement's ORDER BY clause after the marker lines is replaced and the
    // query reopened, under the wait cursor. Failures go on to the caller, the cursor restored.
    void CliqueTitulo(QTableView* grid, int column);
    // Makes a click on one of the grid's column titles run CliqueTitulo, failures going to the
    // application's handler.
    void SortOnTitleClick(QTableView* grid);

private:
    QPrintDialog* printDialog_ = nullptr;
};

} // namespace nexar::forms
