/*
 * Runs the multi-select lookup used by reports. The caller fills parametrosPesquisa, and Open
 * builds the statement from its Sql in report form and hides the active-status panel and selection
 * bar as the parameters ask. The ATIVO and SEL columns are kept out of the search list, the modal
 * loop runs, and the chosen texts come back as a list. Every search rebuilds the statement from
 * Sql, then adds the WHERE line and the active or inactive condition. The parameters are cleared
 * after each Open and on any close that is not OK.
 */
#include "lookup/PesquisaGlobal5Report.h"

#include "lookup/SelectionTableModel.h"
#include "lookup/SingleMatch.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace nexar::lookup {

namespace {

WordSearchSetup setup() {
    WordSearchSetup s;
    s.searchButtonName = QStringLiteral("B_Localiza");
    s.searchButtonCaption = QStringLiteral("&Localizar");
    s.searchButtonHint = QStringLiteral("Localiza um registro");
    s.boxSearchCaption = QStringLiteral("Localizar");
    s.operators = {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};
    s.buttonFollowsText = true;
    s.sortsOnTitleClick = false;
    return s;
}

QToolButton* barButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    // The tooltip repeats the caption.
    button->setToolTip(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : WordSearchDialog(setup(), QStringLiteral("cxGrid1DBTableView1"), parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    cxGrid1DBTableView1 = grid();
    B_Localiza = searchButton();
    selection_ = new SelectionTableModel(Query);
    setModel(selection_);
    // The focused row: white on dark blue, whatever the row's own colour.
    QPalette palette = cxGrid1DBTableView1->palette();
    // Both colour groups are set, so the focused row keeps its colours when the dialog loses
    // focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(10, 36, 106));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    cxGrid1DBTableView1->setPalette(palette);
    buildActiveFilter();
    buildSelectionBar();
    resize(526, 380);
    // A new dialog starts with default parameters until the caller fills them.
    LimpaParametros();
}

void TF_PesquisaGlobal5Report::buildActiveFilter() {
    pnlAtivo = new QWidget(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto* column = new QVBoxLayout(pnlAtivo);
    column->setContentsMargins(0, 0, 0, 0);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    column->addWidget(chkAtivos);
    column->addWidget(chkInativos);
    Panel1->layout()->addWidget(pnlAtivo);
    for (QCheckBox* box : {chkAtivos, chkInativos})
        ui::connectGuarded(box, &QCheckBox::clicked, this, [this](bool) { runSearch(); });
}

void TF_PesquisaGlobal5Report::buildSelectionBar() {
    pnlMultiplasSelecao = new QWidget(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto* bar = new QHBoxLayout(pnlMultiplasSelecao);
    bar->setContentsMargins(0, 0, 0, 0);
    b_SelecionarTodos =
        barButton(pnlMultiplasSelecao, "b_SelecionarTodos", QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos =
        barButton(pnlMultiplasSelecao, "b_DesmarcarTodos", QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao =
        barButton(pnlMultiplasSelecao, "b_InverterSelecao", QStringLiteral("Inverter Seleção"));
    for (QToolButton* button : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao})
        bar->addWidget(button);
    bar->addStretch(1);
    body()->addWidget(pnlMultiplasSelecao);

    ui::connectGuarded(b_SelecionarTodos, &QToolButton::clicked, this,
                       [this](bool) { changeAllTicks([](int) { return 1; }); });
    ui::connectGuarded(b_DesmarcarTodos, &QToolButton::clicked, this,
                       [this](bool) { changeAllTicks([](int) { return 0; }); });
    ui::connectGuarded(b_InverterSelecao, &QToolButton::clicked, this, [this](bool) {
        // Any non-zero tick becomes 0 and 0 becomes 1, so a tick of 2 is cleared.
        changeAllTicks([](int tick) { return tick != 0 ? 0 : 1; });
    });
}

void TF_PesquisaGlobal5Report::LimpaParametros() {
    parametrosPesquisa = TParametrosPesquisa();
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    std::optional<QStringList> result;
    try {
        const auto closeAtEnd = qScopeGuard([this] { closeQuery(); });
        TParametrosPesquisa& p = parametrosPesquisa;
        pnlMultiplasSelecao->setVisible(p.utilizaMultiplasSelecao);
        // The test is a case-insensitive substring match on the whole SQL. Any text holding ATIVO,
        // such as INATIVO or DATAATIVO, turns the filter on with the column name ATIVO.
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
        MontaSql();

        setSearchRowVisible(true);
        QStringList names = Query.fieldNames();
        // The later one goes first so that the earlier keeps its position.
        for (int i : {std::max(activeColumn_, selColumn_), std::min(activeColumn_, selColumn_)})
            if (i >= 0)
                names.removeAt(i);
        // Removing the later index first keeps the earlier one valid, and -1 removes nothing. With
        // COD, NOME, ATIVO, SEL the indexes are 2 and 3, leaving COD, NOME.
        setSearchColumns(names);
        // These defaults are 1-based over the reduced list, because the removal above comes first.
        selectSearchColumn(static_cast<int>(p.DefaultField.toInt()) - 1);
        selectOperator(static_cast<int>(p.DefaultOperator.toInt()) - 1);

        if (exec() == Accepted) {
            // An engaged empty list means OK with nothing chosen; std::nullopt means cancel.
            result = QStringList();
            collectResult(*result);
        }
        // The parameters are reset after both OK and cancel, so each Open needs them filled again.
        LimpaParametros();
    } catch (const std::exception&) {
        // A std::exception ends Open with the parameters reset instead of passing it on.
        LimpaParametros();
    }
    return result;
}

void TF_PesquisaGlobal5Report::MontaSql() {
    reopen([this] {
        // Always starts from the caller's Sql, so the previous search's WHERE and condition lines
        // are discarded.
        Query.setSql(wrapReportStatement(parametrosPesquisa.Sql));
        Query.open();
    });
}

void TF_PesquisaGlobal5Report::afterOpen() {
    const TParametrosPesquisa& p = parametrosPesquisa;
    // Reset on every open so an index from an earlier statement is never reused.
    activeColumn_ = selColumn_ = -1;
    for (int i = 0; i < Query.fieldCount(); ++i) {
        const QString name = Query.field(i).name().toUpper();
        if (!p.nomeCampoAtivo.isEmpty() && name == p.nomeCampoAtivo)
            activeColumn_ = i;
        if (p.utilizaMultiplasSelecao && name == QLatin1String("SEL"))
            selColumn_ = i;
    }
    for (int i = 0; i < Query.fieldCount(); ++i)
        cxGrid1DBTableView1->setColumnHidden(i, i == activeColumn_);
    if (selColumn_ >= 0) {
        selection_->setCheckColumn(selColumn_);
        selection_->setTitle(selColumn_, QString());
    }
    if (activeFilterShown())
        selection_->setActiveColumn(activeColumn_);

    const int listed = Query.fieldCount() - (activeColumn_ >= 0 ? 1 : 0);
    QHeaderView* header = cxGrid1DBTableView1->horizontalHeader();
    // Three listed columns or fewer stretch to fill the grid; more get content widths the user can
    // resize. Four fields including ATIVO count as three.
    if (listed <= 3) {
        header->setSectionResizeMode(QHeaderView::Stretch);
    } else {
        header->setSectionResizeMode(QHeaderView::Interactive);
        cxGrid1DBTableView1->resizeColumnsToContents();
    }
}

bool TF_PesquisaGlobal5Report::activeFilterShown() const {
    // isHidden reflects the explicit setVisible in Open even before the dialog is shown, when
    // isVisible would still be false.
    return !pnlAtivo->isHidden();
}

bool TF_PesquisaGlobal5Report::canSearch() {
    if (activeFilterShown() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::showMessage(this, windowTitle(),
                        QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                        ui::MessageIcon::Information);
        return false;
    }
    return true;
}

QString TF_PesquisaGlobal5Report::activeCondition() const {
    const QString& name = parametrosPesquisa.nomeCampoAtivo;
    if (chkAtivos->isChecked() && !chkInativos->isChecked())
        return QStringLiteral(" AND ") + name + QStringLiteral(" = 1 ");
    if (chkInativos->isChecked() && !chkAtivos->isChecked())
        return QStringLiteral(" AND ") + name + QStringLiteral(" = 0 ");
    return {};
}

void TF_PesquisaGlobal5Report::search() {
    MontaSql();
    QStringList lines = Query.sql();
    putWhereLine(lines, whereLine());
    if (activeFilterShown())
        lines << activeCondition();
    reopen([&] {
        Query.setSql(lines);
        Query.open();
    });
    afterSearch();
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event) {
    WordSearchDialog::showEvent(event);
    focusForOpening(true);
    // Each showing starts with active rows only, before the first search runs.
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    // After the modal loop has started: a single row found here closes the dialog at once.
    QTimer::singleShot(0, this, [this] {
        // Skipped when the dialog has already closed before the timer fires.
        if (isVisible())
            ui::runGuarded(this, [this] { runSearch(); });
    });
}

void TF_PesquisaGlobal5Report::done(int result) {
    // An accepted close keeps the parameters, because collectResult reads them after exec returns.
    if (result != Accepted)
        LimpaParametros();
    WordSearchDialog::done(result);
}

void TF_PesquisaGlobal5Report::gridDoubleClicked() {
    if (!Query.isActive() || Query.isEmpty())
        return;
    if (parametrosPesquisa.utilizaMultiplasSelecao)
        selection_->setTick(currentRow(), 1);
    accept();
}

void TF_PesquisaGlobal5Report::changeAllTicks(const std::function<int(int)>& change) {
    if (!Query.isActive() || Query.isEmpty())
        return;
    // Every row is fetched first, so the change covers rows not yet loaded into the grid.
    selection_->fetchAll();
    for (int row = 0; row < selection_->rowCount(); ++row)
        selection_->setTick(row, change(selection_->tick(row)));
}

QString TF_PesquisaGlobal5Report::textAt(int row, int column) {
    Query.field(column); // the field-index error for a column outside the result
    return Query.valueAt(row, column).toString();
}

void TF_PesquisaGlobal5Report::collectResult(QStringList& list) {
    const int resultField = static_cast<int>(parametrosPesquisa.ResultField.toInt());
    if (!parametrosPesquisa.utilizaMultiplasSelecao) {
        if (Query.isActive() && !Query.isEmpty())
            list << textAt(currentRow(), resultField - 1);
        return;
    }
    // In multi-select mode ResultField is used as the column index as it stands. A sole row is
    // taken whether or not it is ticked.
    const int rows = rowsUpToTwo(Query);
    if (rows == 1) {
        list << textAt(0, resultField);
        return;
    }
    if (rows == 0)
        return;
    // Every row is fetched so that ticked rows beyond those shown are collected too.
    selection_->fetchAll();
    for (int row = 0; row < selection_->rowCount(); ++row)
        if (selection_->tick(row) == 1)
            list << textAt(row, resultField);
}

} // namespace nexar::lookup
