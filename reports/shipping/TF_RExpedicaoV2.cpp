#include "reports/shipping/TF_RExpedicaoV2.h"

#include "datamodule/DataBaseAlias.h"
#include "datamodule/SessionUtils.h"
#include "forms/NumEdit.h"
#include "lookup/LookupInstances.h"
#include "lookup/PesquisaGlobal5.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/db/Query.h"
#include "platform/report/Generator.h"
#include "platform/report/PrintDialog.h"
#include "platform/report/QueryDataset.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageService.h"
#include "reports/shipping/CompanyMode.h"
#include "reports/shipping/DescriptionLookups.h"
#include "reports/shipping/FilterChecks.h"
#include "reports/shipping/Filters.h"
#include "reports/shipping/LineList.h"
#include "reports/shipping/ReportStatement.h"
#include "reports/shipping/Searches.h"
#include "reports/shipping/ShippingLayouts.h"
#include "reports/shipping/ShippingRun.h"
#include "reports/shipping/StatementTexts.h"
#include "reports/shipping/TF_RExpedicaoLinhas.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace nexar::shipping {

TF_RExpedicaoV2* F_RExpedicaoV2 = nullptr;

namespace {

template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QDateEdit* dateEdit(QWidget* parent, const char* name) {
    auto* edit = named(new QDateEdit(parent), name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return edit;
}

QDateTimeEdit* dateTimeEdit(QWidget* parent, const char* name) {
    auto* edit = named(new QDateTimeEdit(parent), name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    return edit;
}

// A period's end as its row reads it: the day alone, or the moment.
double periodEnd(const QWidget* edit, FilterValue value) {
    const auto* date = static_cast<const QDateTimeEdit*>(edit);
    return value == FilterValue::Moments ? datetime::fromDateTime(date->dateTime())
                                         : datetime::fromDate(date->date());
}

// The window colour while a filter is on, the menu grey while it is off.
void paintEnabled(QWidget* edit, bool on) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, on ? QColor(Qt::white) : QColor(240, 240, 240));
    edit->setPalette(palette);
    edit->setEnabled(on);
}

} // namespace

// ---------------------------------------------------------------------------------------------

void TLookupComboBox::hidePopup() {
    QComboBox::hidePopup();
    // The list hides before the clicked or entered row becomes current: tell the close-up once
    // the choice has landed, so its handler reads the company the user chose.
    closeUpPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            closeUpPending_ = false;
            emit closeUp();
        },
        Qt::QueuedConnection);
}

TCF_RExpedicao::TCF_RExpedicao(QWidget* owner) : TF_Print_Form5(owner) {
    Label4 = named(new QLabel(QStringLiteral("Empresa"), this), "Label4");
    DBLookupComboBox1 = named(new TLookupComboBox(this), "DBLookupComboBox1");
    CheckBox1 = checkBox("CheckBox1", QStringLiteral("Imprimir Observação nos Pedidos"));
    rgTipoImpressao = named(new QGroupBox(this), "rgTipoImpressao");
    rgTipoImpressao->setVisible(false);
}

forms::TNumEdit* TCF_RExpedicao::codeEdit(const char* name) {
    auto* edit = named(new forms::TNumEdit(this), name);
    edit->SetDecimals(0);
    edit->SetShowSeparator(false);
    edit->SetMinValue(0);
    edit->SetMaxValue(0);
    edit->SetValue(0);
    return edit;
}

QToolButton* TCF_RExpedicao::searchButton(const char* name, const QString& hint) {
    auto* button = named(new QToolButton(this), name);
    button->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    return button;
}

QLabel* TCF_RExpedicao::descriptionLabel(const char* name) {
    auto* label = named(new QLabel(this), name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(palette);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(40);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QCheckBox* TCF_RExpedicao::checkBox(const char* name, const QString& caption) {
    return named(new QCheckBox(caption, this), name);
}

// ---------------------------------------------------------------------------------------------

// How a filter row shows: the published names of its controls, caption, hint and sizes.
struct TF_RExpedicaoV2::RowView {
    const char* filter;
    QCheckBox* TF_RExpedicaoV2::*check;
    const char* checkName;
    const char* caption;
    forms::TNumEdit* TF_RExpedicaoV2::*code = nullptr;
    const char* codeName = nullptr;
    QLineEdit* TF_RExpedicaoV2::*text = nullptr;
    const char* textName = nullptr;
    QDateEdit* TF_RExpedicaoV2::*dayFrom = nullptr;
    const char* dayFromName = nullptr;
    QDateEdit* TF_RExpedicaoV2::*dayTo = nullptr;
    const char* dayToName = nullptr;
    QDateTimeEdit* TF_RExpedicaoV2::*momentFrom = nullptr;
    const char* momentFromName = nullptr;
    QDateTimeEdit* TF_RExpedicaoV2::*momentTo = nullptr;
    const char* momentToName = nullptr;
    QToolButton* TF_RExpedicaoV2::*button = nullptr;
    const char* buttonName = nullptr;
    const char* hint = "";
    QLabel* TF_RExpedicaoV2::*label = nullptr;
    const char* labelName = nullptr;
    bool wide = false; // a text spanning the code columns, its button after them
    int minWidth = 0;
    int maxWidth = 0;
    bool focusBeforeSearch = false;
};

// One filter row as built: its switch, the controls it enables and what switching it off clears.
struct TF_RExpedicaoV2::RowControls {
    const FilterRow* row;
    const RowView* view;
    QCheckBox* check;
    std::vector<QWidget*> edits;
    QToolButton* button;
    QLabel* label;
    forms::TNumEdit* code() const { return static_cast<forms::TNumEdit*>(edits.front()); }
};

namespace {

#define PUBLISHED(slot, member) .slot = &TF_RExpedicaoV2::member, .slot##Name = #member

// The rows top to bottom, which is also the tab order.
const TF_RExpedicaoV2::RowView kRowViews[] = {
    {.filter = "regiao",
     PUBLISHED(check, cbRegiao),
     .caption = "Região",
     PUBLISHED(code, nEdit6),
     PUBLISHED(button, B_Regiao),
     .hint = "",
     PUBLISHED(label, Label10),
     .focusBeforeSearch = true},
    {.filter = "romaneio",
     PUBLISHED(check, cbRomaneio),
     .caption = "Romaneio",
     PUBLISHED(code, nEdit1),
     PUBLISHED(button, B_Romaneio),
     .hint = "Pesquisa Romaneios",
     PUBLISHED(label, Label1)},
    {.filter = "pedido",
     PUBLISHED(check, cbPedido),
     .caption = "Pedido",
     PUBLISHED(code, nEdit2),
     PUBLISHED(button, B_Pedido),
     .hint = "Pesquisa Pedidos",
     PUBLISHED(label, Label2)},
    {.filter = "agente",
     PUBLISHED(check, cbAgente),
     .caption = "Agente",
     PUBLISHED(code, nEdit5),
     PUBLISHED(button, B_Agente),
     .hint = "Pesquisa Pedidos",
     PUBLISHED(label, Label8)},
    {.filter = "cliente",
     PUBLISHED(check, cbCliente),
     .caption = "Cliente",
     PUBLISHED(code, nEdit4),
     PUBLISHED(button, B_Cliente),
     .hint = "Pesquisa Clientes",
     PUBLISHED(label, Label6)},
    {.filter = "produto",
     PUBLISHED(check, cbProduto),
     .caption = "Produto",
     PUBLISHED(code, nEdit3),
     PUBLISHED(button, B_Produto),
     .hint = "Pesquisa Produtos",
     PUBLISHED(label, Label3)},
    {.filter = "linhas",
     PUBLISHED(check, cbLinhas),
     .caption = "Linhas",
     PUBLISHED(text, sEdit1),
     PUBLISHED(button, B_Linhas),
     .hint = "Busca Linhas",
     .wide = true,
     .minWidth = 120},
    {.filter = "caixa",
     PUBLISHED(check, cbCaixa),
     .caption = "No. Caixa",
     PUBLISHED(text, sEdit4),
     .wide = true},
    {.filter = "op",
     PUBLISHED(check, cbOp),
     .caption = "Ordem de Produção",
     PUBLISHED(code, nEdit7),
     PUBLISHED(button, b_Op),
     .hint = "Pesquisa Produtos",
     PUBLISHED(label, Label12),
     .focusBeforeSearch = true},
    {.filter = "producao",
     PUBLISHED(check, cbProducao),
     .caption = "Produção",
     PUBLISHED(dayFrom, cxDateProducaoInicial),
     PUBLISHED(dayTo, cxDateProducaoFinal),
     .minWidth = 100},
    {.filter = "embalagem",
     PUBLISHED(check, CbEtiqueta),
     .caption = "Embalagem",
     PUBLISHED(dayFrom, cxDateEtiquetaInicial),
     PUBLISHED(dayTo, cxDateEtiquetaFinal),
     .minWidth = 100},
    {.filter = "movimento",
     PUBLISHED(check, cbMovimento),
     .caption = "Movimento",
     PUBLISHED(momentFrom, cxDateMovimentoInicial),
     PUBLISHED(momentTo, cxDateMovimentoFinal),
     .minWidth = 135},
    {.filter = "faturamento",
     PUBLISHED(check, cbFaturamento),
     .caption = "Faturamento",
     PUBLISHED(dayFrom, cxDateFaturamentoInicial),
     PUBLISHED(dayTo, cxDateFaturamentoFinal),
     .minWidth = 100},
    {.filter = "unidade",
     PUBLISHED(check, cbUnidadeFabril),
     .caption = "Unid. Fabril",
     PUBLISHED(text, sEdit2),
     .maxWidth = 50},
};

#undef PUBLISHED

} // namespace

TF_RExpedicaoV2::TF_RExpedicaoV2(QWidget* owner)
    : TF_RExpedicaoV2(datamodule::moduleDatabase(), owner) {}

TF_RExpedicaoV2::TF_RExpedicaoV2(db::Database& database, QWidget* owner)
    : TCF_RExpedicao(owner), database_(database) {
    setObjectName(QStringLiteral("F_RExpedicaoV2"));
    buildControls();
    buildLayout();
    buildTexts();
    connectHandlers();
    Q_Empresa = std::make_unique<db::Query>(database_);
    Q_Empresa->setSql(statementLines(QStringLiteral("statements/Q_Empresa.sql")));
    Q_Permissao = std::make_unique<db::Query>(database_);
    Q_Permissao->setSql(statementLines(QStringLiteral("statements/Q_Permissao.sql")));
    Q_Expedicao = std::make_unique<db::Query>(database_);
    Q_ResumoAbate = std::make_unique<db::Query>(database_);
    layouts_ = std::make_unique<ShippingLayouts>(PrintReaders::session(database_));
    resize(502, 620);
}

TF_RExpedicaoV2::~TF_RExpedicaoV2() {
    if (F_RExpedicaoV2 == this)
        F_RExpedicaoV2 = nullptr;
}

void TF_RExpedicaoV2::buildFilterRow(const RowView& v) {
    const QString caption = QString::fromUtf8(v.caption);
    QCheckBox* check = this->*v.check = checkBox(v.checkName, caption);
    std::vector<QWidget*> edits;
    if (v.code)
        edits.push_back(this->*v.code = codeEdit(v.codeName));
    if (v.text)
        edits.push_back(this->*v.text = named(new QLineEdit(this), v.textName));
    if (v.dayFrom) {
        edits.push_back(this->*v.dayFrom = dateEdit(this, v.dayFromName));
        edits.push_back(this->*v.dayTo = dateEdit(this, v.dayToName));
    }
    if (v.momentFrom) {
        edits.push_back(this->*v.momentFrom = dateTimeEdit(this, v.momentFromName));
        edits.push_back(this->*v.momentTo = dateTimeEdit(this, v.momentToName));
    }
    for (QWidget* edit : edits) {
        if (v.minWidth)
            edit->setMinimumWidth(v.minWidth);
        if (v.maxWidth)
            edit->setMaximumWidth(v.maxWidth);
    }
    QToolButton* button = v.button ? this->*v.button =
                                         searchButton(v.buttonName, QString::fromUtf8(v.hint))
                                   : nullptr;
    QLabel* label = v.label ? this->*v.label = descriptionLabel(v.labelName) : nullptr;
    filterRows_.push_back({&filterRow(v.filter), &v, check, std::move(edits), button, label});
}

const TF_RExpedicaoV2::RowControls& TF_RExpedicaoV2::controls(const FilterRow& row) const {
    for (const RowControls& c : filterRows_)
        if (c.row == &row)
            return c;
    throw Exception(
        QStringLiteral("The window shows no filter \"%1\".").arg(QLatin1String(row.name)));
}

void TF_RExpedicaoV2::buildControls() {
    for (const RowView& view : kRowViews)
        buildFilterRow(view);
    cbCodRastreabilidade =
        checkBox("cbCodRastreabilidade", QStringLiteral("Imprimir Código de Rastreabilidade"));

    rgTipoImpressaoNovo =
        named(new QGroupBox(QStringLiteral("Tipo de Impressão"), this), "rgTipoImpressaoNovo");
    rbAnalitico =
        named(new QRadioButton(QStringLiteral("Analítico"), rgTipoImpressaoNovo), "rbAnalitico");
    rbSintetico =
        named(new QRadioButton(QStringLiteral("Sintético"), rgTipoImpressaoNovo), "rbSintetico");
    rbAnalitico->setChecked(true);
    rdgQuebra = named(new QGroupBox(QStringLiteral("Quebra por"), this), "rdgQuebra");
    rbQuebraLinha = named(new QRadioButton(QStringLiteral("Linha"), rdgQuebra), "rbQuebraLinha");
    rbQuebraPedido = named(new QRadioButton(QStringLiteral("Pedido"), rdgQuebra), "rbQuebraPedido");
    rbQuebraLinha->setChecked(true);
    pnlBottom = named(new QFrame(this), "pnlBottom");
    lblNomeRelatorio =
        named(new QLabel(QStringLiteral("Nome Relatório"), pnlBottom), "lblNomeRelatorio");
    EdtNomeRelatorio = named(new QLineEdit(pnlBottom), "EdtNomeRelatorio");
    EdtNomeRelatorio->setText(defaultReportName(ReportKind::Analitico));
    cbRomaneio->setChecked(true);
}

void TF_RExpedicaoV2::buildLayout() {
    auto* body = named(new QWidget(this), "pnlFiltros");
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(8, 4, 8, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    grid->setColumnStretch(3, 1);
    int row = 0;
    grid->addWidget(Label4, row, 0);
    grid->addWidget(DBLookupComboBox1, row++, 1, 1, 3);
    // The rows in the window's tab order; the text and date rows span the code columns.
    auto dateRow = [&](QCheckBox* check, QWidget* from, QWidget* to) {
        auto* box = new QWidget(body);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(from);
        line->addWidget(new QLabel(QStringLiteral("a"), box));
        line->addWidget(to);
        line->addStretch();
        grid->addWidget(check, row, 0);
        grid->addWidget(box, row++, 1, 1, 3);
    };
    QWidget* previous = DBLookupComboBox1;
    for (const RowControls& r : filterRows_) {
        if (r.row->isPeriod()) {
            dateRow(r.check, r.edits[0], r.edits[1]);
        } else {
            grid->addWidget(r.check, row, 0);
            const bool wide = r.view->wide;
            grid->addWidget(r.edits[0], row, 1, 1, wide ? 2 : 1);
            if (r.button)
                grid->addWidget(r.button, row, wide ? 3 : 2, Qt::AlignLeft);
            if (r.label)
                grid->addWidget(r.label, row, 3);
            ++row;
        }
        setTabOrder(previous, r.check);
        previous = r.check;
        for (QWidget* edit : r.edits) {
            setTabOrder(previous, edit);
            previous = edit;
        }
    }
    grid->addWidget(CheckBox1, row++, 0, 1, 4);
    grid->addWidget(cbCodRastreabilidade, row++, 0, 1, 4);
    setTabOrder(previous, CheckBox1);
    setTabOrder(CheckBox1, cbCodRastreabilidade);

    auto twoColumns = [](QGroupBox* group, QRadioButton* a, QRadioButton* b) {
        auto* line = new QHBoxLayout(group);
        line->setContentsMargins(8, 0, 8, 2);
        line->addWidget(a, 1);
        line->addWidget(b, 1);
    };
    twoColumns(rgTipoImpressaoNovo, rbAnalitico, rbSintetico);
    twoColumns(rdgQuebra, rbQuebraLinha, rbQuebraPedido);
    grid->addWidget(rgTipoImpressaoNovo, row++, 0, 1, 4);
    grid->addWidget(rdgQuebra, row++, 0, 1, 4);
    setTabOrder(cbCodRastreabilidade, rbAnalitico);
    setTabOrder(rbAnalitico, rbQuebraLinha);
    setTabOrder(rbQuebraLinha, EdtNomeRelatorio);

    auto* bottom = new QVBoxLayout(pnlBottom);
    bottom->setContentsMargins(8, 2, 8, 6);
    bottom->setSpacing(2);
    bottom->addWidget(lblNomeRelatorio);
    bottom->addWidget(EdtNomeRelatorio);
    // The name sits at the top, so a taller panel takes the place of the hidden break option.
    bottom->addStretch();
    pnlBottom->setFixedHeight(50);

    auto* outer = static_cast<QVBoxLayout*>(layout());
    // The print form leaves a stretch under its tool bar for the window's body.
    delete outer->takeAt(outer->count() - 1);
    outer->addWidget(body);
    outer->addWidget(pnlBottom);
    outer->addStretch(1);
}

void TF_RExpedicaoV2::buildTexts() {
    // The window's own caption outranks the print form's in every language.
    auto* texts = new ui::TranslationTable(this);
    texts->addProperty(this, "windowTitle", {QStringLiteral("Relatório de Expedição"), {}, {}});
}

void TF_RExpedicaoV2::connectHandlers() {
    using Handler = void (TF_RExpedicaoV2::*)();
    auto onClick = [this](QAbstractButton* button, Handler handler) {
        ui::connectGuarded(button, &QAbstractButton::clicked, this,
                           [this, handler](bool) { (this->*handler)(); });
    };
    for (const RowControls& r : filterRows_) {
        onClick(r.check,
                r.check == cbOp ? &TF_RExpedicaoV2::cbOpClick : &TF_RExpedicaoV2::cbRomaneioClick);
        const FilterRow* row = r.row;
        if (r.button && row->hasSearch())
            ui::connectGuarded(r.button, &QAbstractButton::clicked, this,
                               [this, row](bool) { searchClick(*row); });
        else if (r.button)
            onClick(r.button, &TF_RExpedicaoV2::B_LinhasClick);
        if (row->isCode())
            r.code()->OnExit = [this, row](forms::TNumEdit*) { codeExit(*row); };
        // F3 in a field with a button runs it.
        if (r.button)
            r.edits.front()->installEventFilter(this);
    }
    for (QRadioButton* b : {rbAnalitico, rbSintetico, rbQuebraLinha, rbQuebraPedido})
        onClick(b, &TF_RExpedicaoV2::rgTipoImpressaoNovoClick);
    ui::connectGuarded(rbSintetico, &QRadioButton::toggled, this,
                       [this](bool) { cxRadioGroup1PropertiesChange(); });
    ui::connectGuarded(DBLookupComboBox1, &TLookupComboBox::closeUp, this,
                       [this] { DBLookupComboBox1CloseUp(); });
    ui::connectGuarded(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (Q_Empresa->isActive() && i >= 0)
            Q_Empresa->moveTo(i + 1);
    });
    // Arrow keys on the closed list choose a company without any drop-down to close.
    ui::connectGuarded(DBLookupComboBox1, &QComboBox::activated, this, [this](int) {
        if (!DBLookupComboBox1->closeUpPending())
            DBLookupComboBox1CloseUp();
    });

    // View and print run the same command.
    setClickHandler(B_Visualiza, [this](QObject* s) { B_ImprimeClick(s); });
    setClickHandler(B_Imprime, [this](QObject* s) { B_ImprimeClick(s); });
}

bool TF_RExpedicaoV2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        // F3, whatever the shift state, runs the row's search button.
        for (const RowControls& r : filterRows_) {
            if (r.button && r.edits.front() == watched) {
                if (r.button->isEnabled())
                    r.button->click();
                return true;
            }
        }
    }
    return TCF_RExpedicao::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Filter state

int TF_RExpedicaoV2::tipoImpressao() const {
    return rbSintetico->isChecked() ? 1 : 0;
}

void TF_RExpedicaoV2::setTipoImpressao(int kind) {
    (kind == 1 ? rbSintetico : rbAnalitico)->setChecked(true);
}

int TF_RExpedicaoV2::quebra() const {
    return rbQuebraPedido->isChecked() ? 1 : 0;
}

FilterState TF_RExpedicaoV2::filterState() const {
    FilterState s;
    if (Q_Empresa->isActive() && !Q_Empresa->isEmpty()) {
        s.empresa = Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
        s.empresaRazaoSocial = Q_Empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
    }
    s.filtroDigitacaoPedido = Filtro_Digitacao_Pedido;
    for (const RowControls& r : filterRows_) {
        const FilterRow& row = *r.row;
        const bool on = r.check->isChecked();
        if (row.code)
            s.*row.code = {on, codeOf(r.code()->GetValue()), r.label->text()};
        else if (row.text)
            s.*row.text = {on, static_cast<QLineEdit*>(r.edits.front())->text()};
        else
            s.*row.period = {on, periodEnd(r.edits[0], row.value),
                             periodEnd(r.edits[1], row.value)};
    }
    s.imprimirObservacao = CheckBox1->isChecked();
    s.codRastreabilidade = cbCodRastreabilidade->isChecked();
    s.kind = tipoImpressao() == 1 ? ReportKind::Sintetico : ReportKind::Analitico;
    s.quebra = quebra() == 1 ? Quebra::Pedido : Quebra::Linha;
    s.nomeRelatorio = EdtNomeRelatorio->text();
    return s;
}

// ---------------------------------------------------------------------------------------------
// Show, company and mode

void TF_RExpedicaoV2::FormShow() {
    TCF_RExpedicao::FormShow();
    Q_Empresa->close();
    Q_Empresa->open();
    {
        const QSignalBlocker block(DBLookupComboBox1);
        DBLookupComboBox1->clear();
        for (int i = 1; !Q_Empresa->eof(); Q_Empresa->next(), ++i)
            DBLookupComboBox1->addItem(
                Q_Empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
                Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
        if (!Q_Empresa->isEmpty())
            Q_Empresa->first();
    }
    Q_Permissao->close();
    Q_Permissao->open();
    const double empresa = datamodule::EmpresaAtual().toDouble();
    CarregaFiltroDigitacao(empresa);
    // A session company outside the list leaves the first company chosen, and shown.
    const int index = DBLookupComboBox1->findData(empresa);
    DBLookupComboBox1->setCurrentIndex(index >= 0 ? index : (DBLookupComboBox1->count() ? 0 : -1));
    if (DBLookupComboBox1->currentIndex() >= 0)
        Q_Empresa->moveTo(DBLookupComboBox1->currentIndex() + 1);

    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    for (const RowControls& r : filterRows_)
        if (r.row->isPeriod())
            for (QWidget* edit : r.edits)
                static_cast<QDateTimeEdit*>(edit)->setDateTime(today);
    HabilitaFiltros();
    EdtNomeRelatorio->setText(
        defaultReportName(tipoImpressao() == 1 ? ReportKind::Sintetico : ReportKind::Analitico));
    rdgQuebra->setVisible(tipoImpressao() == 1);
    pnlBottom->setFixedHeight(rdgQuebra->isVisible() ? 50 : 50 + rdgQuebra->sizeHint().height());
}

void TF_RExpedicaoV2::CarregaFiltroDigitacao(double empresa) {
    Filtro_Digitacao_Pedido = loadFiltroDigitacaoPedido(database_, empresa);
    cbRegiao->setText(Filtro_Digitacao_Pedido == QLatin1String("R") ? QStringLiteral("Região")
                                                                    : QStringLiteral("Equipe"));
}

void TF_RExpedicaoV2::DBLookupComboBox1CloseUp() {
    if (Q_Empresa->isActive() && !Q_Empresa->isEmpty())
        CarregaFiltroDigitacao(Q_Empresa->fieldByName(QStringLiteral("Codigo_Empresa")).asFloat());
}

double TF_RExpedicaoV2::visualizarRegioes() const {
    if (!Q_Permissao->isActive() || Q_Permissao->isEmpty())
        return 0;
    return Q_Permissao->field(0).asFloat();
}

// ---------------------------------------------------------------------------------------------
// Switches, kind and break

void TF_RExpedicaoV2::HabilitaFiltros() {
    for (const RowControls& r : filterRows_) {
        const bool on = r.check->isChecked();
        for (QWidget* edit : r.edits) {
            paintEnabled(edit, on);
            if (on)
                continue;
            if (auto* code = qobject_cast<forms::TNumEdit*>(edit))
                code->SetValue(0);
            else if (auto* text = qobject_cast<QLineEdit*>(edit))
                text->clear();
        }
        if (r.button)
            r.button->setEnabled(on);
        if (!on && r.label)
            r.label->clear();
    }
}

void TF_RExpedicaoV2::cbRomaneioClick() {
    HabilitaFiltros();
}

void TF_RExpedicaoV2::cbOpClick() {
    HabilitaFiltros();
    if (cbOp->isChecked()) {
        // A production-order report is always analytic.
        setTipoImpressao(0);
        rgTipoImpressaoNovo->setEnabled(false);
    } else {
        rgTipoImpressaoNovo->setEnabled(true);
    }
}

void TF_RExpedicaoV2::rgTipoImpressaoNovoClick() {
    const ReportKind kind = tipoImpressao() == 1 ? ReportKind::Sintetico : ReportKind::Analitico;
    if (kind == ReportKind::Sintetico && cbCaixa->isChecked()) {
        cbCaixa->setChecked(false);
        cbRomaneioClick();
        sEdit4->clear();
    }
    FilterState s;
    s.filtroDigitacaoPedido = Filtro_Digitacao_Pedido;
    s.kind = kind;
    s.codRastreabilidade = cbCodRastreabilidade->isChecked();
    TextoSQL = statementText(QStringLiteral("templates/%1.sql").arg(templateName(s)));
    Report = &layouts_->forKind(kind);
    HabilitaFiltros();
}

void TF_RExpedicaoV2::cxRadioGroup1PropertiesChange() {
    const bool synthetic = tipoImpressao() == 1;
    rdgQuebra->setVisible(synthetic);
    pnlBottom->setFixedHeight(synthetic ? 50 : 50 + rdgQuebra->sizeHint().height());
    EdtNomeRelatorio->setText(
        defaultReportName(synthetic ? ReportKind::Sintetico : ReportKind::Analitico));
}

// ---------------------------------------------------------------------------------------------
// Code descriptions and searches

void TF_RExpedicaoV2::codeExit(const FilterRow& row) {
    const RowControls& r = controls(row);
    r.label->setText(describeCode(row, filterState(), codeOf(r.code()->GetValue())));
}

void TF_RExpedicaoV2::searchClick(const FilterRow& row) {
    const RowControls& r = controls(row);
    if (r.view->focusBeforeSearch)
        r.code()->setFocus();
    if (!lookup::F_PesquisaGlobal5)
        throw Exception(QStringLiteral("The lookup dialog has not been created."));
    const SearchRequest request = searchRequest(row, filterState(), visualizarRegioes());
    const Variant chosen =
        lookup::F_PesquisaGlobal5->Open(request.sql, 1, request.defaultField,
                                        request.defaultOperator, lookup::pgWordSearch, QString());
    if (chosen.isNull())
        return;
    r.code()->SetValue(chosen.toDouble());
    codeExit(row);
}

void TF_RExpedicaoV2::B_LinhasClick() {
    auto dialog = std::make_unique<TF_RExpedicaoLinhas>(database_, this, sEdit1);
    F_RExpedicaoLinhas = dialog.get();
    const struct Clear {
        TF_RExpedicaoV2* window;
        ~Clear() { window->F_RExpedicaoLinhas = nullptr; }
    } clear{this};
    dialog->exec();
}

// ---------------------------------------------------------------------------------------------
// The run

void TF_RExpedicaoV2::setFocusTo(QWidget* control) {
    control->setFocus(Qt::OtherFocusReason);
}

bool TF_RExpedicaoV2::checkFilters() {
    const std::optional<FilterProblem> problem = shipping::checkFilters(filterState());
    if (!problem)
        return true;
    ui::showMessage(this, QString(), problem->message);
    const RowControls& r = controls(*problem->row);
    setFocusTo(problem->atEdit ? r.edits.front() : r.check);
    return false;
}

void TF_RExpedicaoV2::B_ImprimeClick(QObject* sender) {
    if (checkFilters())
        runReport(sender);
}

void TF_RExpedicaoV2::runReport(QObject* sender) {
    rgTipoImpressaoNovoClick();
    FilterState state = filterState();
    RunResult result;
    try {
        result = openShippingRun(state, *layouts_, *Q_Expedicao, *Q_ResumoAbate);
    } catch (const ELineListError& e) {
        ui::showMessage(this, QString(), QString::fromUtf8(e.what()));
        setFocusTo(sEdit1);
        return;
    }
    if (!result.hasRows) {
        ui::showMessage(this, QString(), result.message());
        return;
    }
    showReport(sender);
}

void TF_RExpedicaoV2::Q_ExpedicaoAfterOpen() {
    afterOpenExpedicao(*Q_Expedicao);
}

void TF_RExpedicaoV2::AbreResumoAbate() {
    openResumoAbate(filterState(), *Q_ResumoAbate);
}

void TF_RExpedicaoV2::showReport(QObject* sender) {
    report::QueryDataset rows(*Q_Expedicao);
    report::QueryDataset resumo(*Q_ResumoAbate);
    report::DataSources sources;
    sources.main = &rows;
    sources.named.insert(QStringLiteral("resumo"), &resumo);
    if (sender == B_Imprime) {
        report::Generator generator(*Report, sources, datetime::now());
        report::printWithDialog(generator, this);
        return;
    }
    Preview(sender, *Report, sources);
}

void TF_RExpedicaoV2::FormClose() {
    // The rows go with the window's close; the window itself lives on until its owner frees it.
    Q_Expedicao->close();
}

void TF_RExpedicaoV2::closeEvent(QCloseEvent* event) {
    ui::runGuarded(this, [this] { FormClose(); });
    TCF_RExpedicao::closeEvent(event);
}

} // namespace nexar::shipping
