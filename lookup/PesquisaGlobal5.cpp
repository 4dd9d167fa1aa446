/*
 * Sets up the lookup dialog the report window uses. Open wraps the caller's SQL with an optional
 * initial sort and opens it. It prepares the search row for the word-search style and records the
 * style in searchMode_ for showEvent. A ROWID column stays in the query but is hidden in the grid
 * and dropped from the search columns. Once a search finds a single row, that row is accepted at
 * once. The query is closed on every exit through a scope guard.
 */
#include "lookup/PesquisaGlobal5.h"

#include "platform/ui/Guard.h"
#include "platform/ui/QueryTableModel.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QTableView>

namespace nexar::lookup {

namespace {

WordSearchSetup setup() {
    WordSearchSetup s;
    s.searchButtonName = QStringLiteral("B_Localiza");
    s.searchButtonCaption = QStringLiteral("&Localizar");
    s.searchButtonHint = QStringLiteral("Localiza um registro");
    s.boxSearchCaption = QStringLiteral("Localizar");
    // The operator order here makes DefaultOperator 1 "Iniciado" and 3 "Contendo".
    s.operators = {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};
    s.buttonFollowsText = true;
    return s;
}

bool isRowId(const QString& name) {
    // Case-insensitive, so "rowid" and "RowId" match too.
    return name.toUpper() == QLatin1String("ROWID");
}

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : WordSearchDialog(setup(), QStringLiteral("DBGrid1"), parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    DBGrid1 = grid();
    B_Localiza = searchButton();
    setModel(new ui::QueryTableModel(Query));
    resize(540, 438);
}

Variant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                 int DefaultOperator, pgStyle Style, const QString& OrderField) {
    const auto closeAtEnd = qScopeGuard([this] { closeQuery(); });
    reopen([&] {
        Query.setSql(wrapStatement(SQL, OrderField));
        Query.open();
    });
    if (Style == pgWordSearch) {
        setSearchRowVisible(true);
        prepareSearchRow(DefaultField, DefaultOperator);
        // showEvent has no access to Style, so the choice is remembered here.
        searchMode_ = 1;
    } else {
        setSearchRowVisible(false);
        searchMode_ = 0;
    }
    if (exec() != Accepted)
        return {};
    return currentValue(ResultField - 1);
}

void TF_PesquisaGlobal5::prepareSearchRow(int DefaultField, int DefaultOperator) {
    const QStringList names = Query.fieldNames();
    setSearchColumns(names);
    int rowId = -1;
    // When several columns match, the last one is removed.
    for (int i = 0; i < names.size(); ++i)
        if (isRowId(names[i]))
            rowId = i;
    // The default is selected against the full list before ROWID leaves it, so DefaultField counts
    // ROWID. With ROWID, NOME, COD and DefaultField 2, index 1 (NOME) is selected.
    selectSearchColumn(DefaultField - 1);
    if (rowId >= 0)
        removeSearchColumn(rowId);
    selectOperator(DefaultOperator - 1);
}

void TF_PesquisaGlobal5::afterOpen() {
    // The ROWID column is only hidden, so ResultField can still return it and column indexes stay
    // in step with Query.
    for (int i = 0; i < Query.fieldCount(); ++i)
        DBGrid1->setColumnHidden(i, isRowId(Query.field(i).name()));
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event) {
    WordSearchDialog::showEvent(event);
    // Word-search style gets true, grid-only style false.
    focusForOpening(searchMode_ == 1);
}

} // namespace nexar::lookup
