#pragma once

#include "lookup/WordSearchDialog.h"

class QTableView;

namespace nexar::lookup {

// The lookup dialog the report window opens from its search buttons: the caller's SELECT in a
// grid, one-condition search, title-click sort, and the chosen row's value as the result. A
// search that finds exactly one row accepts it at once. A ROWID column is neither shown nor
// offered as a search column.
class TF_PesquisaGlobal5 : public WordSearchDialog {
    Q_OBJECT
public:
    QTableView* DBGrid1 = nullptr;
    QToolButton* B_Localiza = nullptr;

    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // Modal. ResultField and DefaultField are 1-based over all result columns (ROWID
    // included), DefaultOperator 1-based in ComboBox2. Answers the chosen row's value typed as
    // its column, or null on cancel. The query is closed again before returning.
    Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                 pgStyle Style, const QString& OrderField);

protected:
    void afterOpen() override;
    void afterSearch() override { acceptSingleMatch(); }
    void showEvent(QShowEvent* event) override;

private:
    void prepareSearchRow(int DefaultField, int DefaultOperator);

    int searchMode_ = 0;
};

} // namespace nexar::lookup
