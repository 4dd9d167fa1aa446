/*
 * Sets up the older word-search lookup with its own button captions and an operator list that
 * begins with "Contendo". Open wraps the caller's SQL without a sort and opens it. For the
 * word-search style it also fills the search columns and picks the defaults. It then runs the
 * modal loop and returns one column of the current row. A scope guard closes the query on every
 * exit.
 */
#include "lookup/PesquisaGlobal2.h"

#include "platform/ui/QueryTableModel.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QTableView>

namespace nexar::lookup {

namespace {

WordSearchSetup setup() {
    WordSearchSetup s;
    s.searchButtonName = QStringLiteral("B_Pesquisa");
    s.searchButtonCaption = QStringLiteral("&Pesquisar");
    s.boxSearchCaption = QStringLiteral("&Localizar");
    // This order fixes the 1-based DefaultOperator: 1 is "Contendo", 4 is "=" and 9 is "<>".
    s.operators = {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};
    return s;
}

} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : WordSearchDialog(setup(), QStringLiteral("DBGrid1"), parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    DBGrid1 = grid();
    B_Pesquisa = searchButton();
    setModel(new ui::QueryTableModel(Query));
    resize(705, 440);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Variant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                 int DefaultOperator, pgStyle Style) {
    const auto closeAtEnd = qScopeGuard([this] { closeQuery(); });
    reopen([&] {
        Query.setSql(wrapStatement(SQL));
        Query.open();
    });
    setSearchRowVisible(Style == pgWordSearch);
    if (Style == pgWordSearch) {
        // The search list holds every result column, so DefaultField counts the same columns as
        // ResultField: DefaultField 2 selects the second column.
        setSearchColumns(Query.fieldNames());
        selectSearchColumn(DefaultField - 1);
        selectOperator(DefaultOperator - 1);
    }
    if (exec() != Accepted)
        return {};
    // ResultField is 1-based; 0 or less asks for a negative column.
    return currentValue(ResultField - 1);
}

void TF_PesquisaGlobal2::showEvent(QShowEvent* event) {
    WordSearchDialog::showEvent(event);
    // Passes true whatever Style was given to Open.
    focusForOpening(true);
}

} // namespace nexar::lookup
