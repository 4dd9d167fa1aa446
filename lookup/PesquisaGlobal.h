#pragma once

#include "lookup/LookupDialogBase.h"

#include <QList>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace nexar::lookup {

// The first member of the lookup family: the caller writes the statement of Query itself, with
// the named parameter :WordSearch when WordSearch is set; the search word is bound to that
// parameter, and a title click rewrites the statement text to sort by the column, ascending
// and descending in turn.
class TF_PesquisaGlobal : public LookupDialogBase {
    Q_OBJECT
public:
    QTableView* DBGrid1 = nullptr;
    QWidget* Panel1 = nullptr; // the search row
    QLineEdit* Word_Search = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // "Conteúdo"
    QRadioButton* RadioButton2 = nullptr; // "Iniciado por"
    QRadioButton* RadioButton3 = nullptr; // "Finalizado por"
    QToolButton* B_Pesquisa = nullptr;
    QMenu* PopupMenu1 = nullptr; // the grid's
    QMenu* PopupMenu2 = nullptr; // the search row's
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QAction* Localizar1 = nullptr;

    // 1-based column whose value Open returns.
    int ResultField = 1;
    // The statement takes the search word through :WordSearch.
    bool WordSearch = false;

    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    // Modal. On OK answers column ResultField of the current row and keeps every column of it
    // for GetResults; on cancel answers null and keeps the previous row. Closes the query.
    Variant Open();
    // A column of the last accepted row, 1-based.
    Variant GetResults(int column) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool enterAccepts() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSearchRow();
    void buildMenus();
    void bindWord();
    void search();
    void sortByColumn(int column);

    QList<Variant> results_;
};

} // namespace nexar::lookup
