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
#include "reports/shipping/LineList.h"
#include "reports/shipping/ReportStatement.h"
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

double dayOf(const QDateEdit* edit) {
    return datetime::fromDate(edit->date());
}

double momentOf(const QDateTimeEdit* edit) {
    return datetime::fromDateTime(edit->dateTime());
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
    cbRomaneio = checkBox("cbRomaneio", QStringLiteral("Romaneio"));
    nEdit1 = codeEdit("nEdit1");
    B_Romaneio = searchButton("B_Romaneio", QStringLiteral("Pesquisa Romaneios"));
    Label1 = descriptionLabel("Label1");
    cbPedido = checkBox("cbPedido", QStringLiteral("Pedido"));
    nEdit2 = codeEdit("nEdit2");
    B_Pedido = searchButton("B_Pedido", QStringLiteral("Pesquisa Pedidos"));
    Label2 = descriptionLabel("Label2");
    cbProduto = checkBox("cbProduto", QStringLiteral("Produto"));
    nEdit3 = codeEdit("nEdit3");
    B_Produto = searchButton("B_Produto", QStringLiteral("Pesquisa Produtos"));
    Label3 = descriptionLabel("Label3");
    cbCliente = checkBox("cbCliente", QStringLiteral("Cliente"));
    nEdit4 = codeEdit("nEdit4");
    B_Cliente = searchButton("B_Cliente", QStringLiteral("Pesquisa Clientes"));
    Label6 = descriptionLabel("Label6");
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

// One filter row: its switch, the controls it enables and what switching it off clears.
struct TF_RExpedicaoV2::FilterRow {
    QCheckBox* check;
    std::vector<QWidget*> edits;
    QToolButton* button;
    QLabel* label;
};

TF_RExpedicaoV2::TF_RExpedicaoV2(QWidget* owner) : TCF_RExpedicao(owner) {
    setObjectName(QStringLiteral("F_RExpedicaoV2"));
    buildControls();
    buildLayout();
    buildTexts();
    connectHandlers();
    Q_Empresa = std::make_unique<db::Query>(datamodule::dataBaseAlias());
    Q_Empresa->setSql(statementLines(QStringLiteral("statements/Q_Empresa.sql")));
    Q_Permissao = std::make_unique<db::Query>(datamodule::dataBaseAlias());
    Q_Permissao->setSql(statementLines(QStringLiteral("statements/Q_Permissao.sql")));
    Q_Expedicao = std::make_unique<db::Query>(datamodule::dataBaseAlias());
    Q_ResumoAbate = std::make_unique<db::Query>(datamodule::dataBaseAlias());
    layouts_ = std::make_unique<ShippingLayouts>();
    resize(502, 620);
}

TF_RExpedicaoV2::~TF_RExpedicaoV2() {
    if (F_RExpedicaoV2 == this)
        F_RExpedicaoV2 = nullptr;
}

void TF_RExpedicaoV2::buildControls() {
    cbRegiao = checkBox("cbRegiao", QStringLiteral("Região"));
    nEdit6 = codeEdit("nEdit6");
    B_Regiao = searchButton("B_Regiao", QString());
    Label10 = descriptionLabel("Label10");
    cbAgente = checkBox("cbAgente", QStringLiteral("Agente"));
    nEdit5 = codeEdit("nEdit5");
    B_Agente = searchButton("B_Agente", QStringLiteral("Pesquisa Pedidos"));
    Label8 = descriptionLabel("Label8");
    cbLinhas = checkBox("cbLinhas", QStringLiteral("Linhas"));
    sEdit1 = named(new QLineEdit(this), "sEdit1");
    B_Linhas = searchButton("B_Linhas", QStringLiteral("Busca Linhas"));
    cbCaixa = checkBox("cbCaixa", QStringLiteral("No. Caixa"));
    sEdit4 = named(new QLineEdit(this), "sEdit4");
    cbOp = checkBox("cbOp", QStringLiteral("Ordem de Produção"));
    nEdit7 = codeEdit("nEdit7");
    b_Op = searchButton("b_Op", QStringLiteral("Pesquisa Produtos"));
    Label12 = descriptionLabel("Label12");
    cbProducao = checkBox("cbProducao", QStringLiteral("Produção"));
    cxDateProducaoInicial = dateEdit(this, "cxDateProducaoInicial");
    cxDateProducaoFinal = dateEdit(this, "cxDateProducaoFinal");
    CbEtiqueta = checkBox("CbEtiqueta", QStringLiteral("Embalagem"));
    cxDateEtiquetaInicial = dateEdit(this, "cxDateEtiquetaInicial");
    cxDateEtiquetaFinal = dateEdit(this, "cxDateEtiquetaFinal");
    cbMovimento = checkBox("cbMovimento", QStringLiteral("Movimento"));
    cxDateMovimentoInicial = dateTimeEdit(this, "cxDateMovimentoInicial");
    cxDateMovimentoFinal = dateTimeEdit(this, "cxDateMovimentoFinal");
    cbFaturamento = checkBox("cbFaturamento", QStringLiteral("Faturamento"));
    cxDateFaturamentoInicial = dateEdit(this, "cxDateFaturamentoInicial");
    cxDateFaturamentoFinal = dateEdit(this, "cxDateFaturamentoFinal");
    cbUnidadeFabril = checkBox("cbUnidadeFabril", QStringLiteral("Unid. Fabril"));
    sEdit2 = named(new QLineEdit(this), "sEdit2");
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

    filterRows_ = {
        {cbRegiao, {nEdit6}, B_Regiao, Label10},
        {cbRomaneio, {nEdit1}, B_Romaneio, Label1},
        {cbPedido, {nEdit2}, B_Pedido, Label2},
        {cbAgente, {nEdit5}, B_Agente, Label8},
        {cbCliente, {nEdit4}, B_Cliente, Label6},
        {cbProduto, {nEdit3}, B_Produto, Label3},
        {cbLinhas, {sEdit1}, B_Linhas, nullptr},
        {cbCaixa, {sEdit4}, nullptr, nullptr},
        {cbOp, {nEdit7}, b_Op, Label12},
        {cbProducao, {cxDateProducaoInicial, cxDateProducaoFinal}, nullptr, nullptr},
        {CbEtiqueta, {cxDateEtiquetaInicial, cxDateEtiquetaFinal}, nullptr, nullptr},
        {cbMovimento, {cxDateMovimentoInicial, cxDateMovimentoFinal}, nullptr, nullptr},
        {cbFaturamento, {cxDateFaturamentoInicial, cxDateFaturamentoFinal}, nullptr, nullptr},
        {cbUnidadeFabril, {sEdit2}, nullptr, nullptr},
    };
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
    for (const FilterRow& r : filterRows_) {
        if (r.check == cbProducao || r.check == CbEtiqueta || r.check == cbMovimento ||
            r.check == cbFaturamento) {
            dateRow(r.check, r.edits[0], r.edits[1]);
        } else {
            grid->addWidget(r.check, row, 0);
            const bool wide = r.check == cbLinhas || r.check == cbCaixa;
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
    sEdit2->setMaximumWidth(50);
    for (QWidget* date : std::initializer_list<QWidget*>{
             cxDateProducaoInicial, cxDateProducaoFinal, cxDateEtiquetaInicial, cxDateEtiquetaFinal,
             cxDateFaturamentoInicial, cxDateFaturamentoFinal})
        date->setMinimumWidth(100);
    cxDateMovimentoInicial->setMinimumWidth(135);
    cxDateMovimentoFinal->setMinimumWidth(135);
    sEdit1->setMinimumWidth(120);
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
    for (QCheckBox* box : {cbRomaneio, cbPedido, cbProduto, cbProducao, cbCaixa, cbMovimento,
                           cbCliente, cbLinhas, cbFaturamento, cbUnidadeFabril, CbEtiqueta})
        onClick(box, &TF_RExpedicaoV2::cbRomaneioClick);
    onClick(cbAgente, &TF_RExpedicaoV2::cbAgenteClick);
    onClick(cbRegiao, &TF_RExpedicaoV2::cbRegiaoClick);
    onClick(cbOp, &TF_RExpedicaoV2::cbOpClick);
    onClick(B_Romaneio, &TF_RExpedicaoV2::B_RomaneioClick);
    onClick(B_Pedido, &TF_RExpedicaoV2::B_PedidoClick);
    onClick(B_Agente, &TF_RExpedicaoV2::B_AgenteClick);
    onClick(B_Cliente, &TF_RExpedicaoV2::B_ClienteClick);
    onClick(B_Produto, &TF_RExpedicaoV2::B_ProdutoClick);
    onClick(B_Regiao, &TF_RExpedicaoV2::B_RegiaoClick);
    onClick(b_Op, &TF_RExpedicaoV2::b_OpClick);
    onClick(B_Linhas, &TF_RExpedicaoV2::B_LinhasClick);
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

    const std::pair<forms::TNumEdit*, Handler> exits[] = {
        {nEdit1, &TF_RExpedicaoV2::nEdit1Exit}, {nEdit2, &TF_RExpedicaoV2::nEdit2Exit},
        {nEdit3, &TF_RExpedicaoV2::nEdit3Exit}, {nEdit4, &TF_RExpedicaoV2::nEdit4Exit},
        {nEdit5, &TF_RExpedicaoV2::nEdit5Exit}, {nEdit6, &TF_RExpedicaoV2::nEdit6Exit},
        {nEdit7, &TF_RExpedicaoV2::nEdit7Exit}};
    for (const auto& [edit, handler] : exits)
        edit->OnExit = [this, handler = handler](forms::TNumEdit*) { (this->*handler)(); };
    for (QWidget* w : std::initializer_list<QWidget*>{nEdit1, nEdit2, nEdit3, nEdit4, nEdit5,
                                                      nEdit6, nEdit7, sEdit1})
        w->installEventFilter(this);

    // View and print run the same command.
    setClickHandler(B_Visualiza, [this](QObject* s) { B_ImprimeClick(s); });
    setClickHandler(B_Imprime, [this](QObject* s) { B_ImprimeClick(s); });
}

bool TF_RExpedicaoV2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        // F3, whatever the shift state, runs the row's search button.
        const std::pair<QObject*, QToolButton*> searches[] = {
            {nEdit1, B_Romaneio}, {nEdit2, B_Pedido}, {nEdit3, B_Produto}, {nEdit4, B_Cliente},
            {nEdit5, B_Agente},   {nEdit6, B_Regiao}, {nEdit7, b_Op},      {sEdit1, B_Linhas}};
        for (const auto& [edit, button] : searches) {
            if (edit == watched) {
                if (button->isEnabled())
                    button->click();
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
    auto code = [](QCheckBox* check, forms::TNumEdit* edit, QLabel* label) {
        return CodeFilter{check->isChecked(), edit->GetValue(), label->text()};
    };
    s.regiao = code(cbRegiao, nEdit6, Label10);
    s.romaneio = code(cbRomaneio, nEdit1, Label1);
    s.pedido = code(cbPedido, nEdit2, Label2);
    s.agente = code(cbAgente, nEdit5, Label8);
    s.cliente = code(cbCliente, nEdit4, Label6);
    s.produto = code(cbProduto, nEdit3, Label3);
    s.linhas = {cbLinhas->isChecked(), sEdit1->text()};
    s.caixa = {cbCaixa->isChecked(), sEdit4->text()};
    s.ordemProducao = code(cbOp, nEdit7, Label12);
    s.producao = {cbProducao->isChecked(), dayOf(cxDateProducaoInicial),
                  dayOf(cxDateProducaoFinal)};
    s.embalagem = {CbEtiqueta->isChecked(), dayOf(cxDateEtiquetaInicial),
                   dayOf(cxDateEtiquetaFinal)};
    s.movimento = {cbMovimento->isChecked(), momentOf(cxDateMovimentoInicial),
                   momentOf(cxDateMovimentoFinal)};
    s.faturamento = {cbFaturamento->isChecked(), dayOf(cxDateFaturamentoInicial),
                     dayOf(cxDateFaturamentoFinal)};
    s.unidadeFabril = {cbUnidadeFabril->isChecked(), sEdit2->text()};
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

    const QDate today = QDate::currentDate();
    for (QDateEdit* d : {cxDateProducaoInicial, cxDateProducaoFinal, cxDateEtiquetaInicial,
                         cxDateEtiquetaFinal, cxDateFaturamentoInicial, cxDateFaturamentoFinal})
        d->setDate(today);
    for (QDateTimeEdit* d : {cxDateMovimentoInicial, cxDateMovimentoFinal})
        d->setDateTime(QDateTime(today, QTime(0, 0)));
    HabilitaFiltros();
    EdtNomeRelatorio->setText(
        defaultReportName(tipoImpressao() == 1 ? ReportKind::Sintetico : ReportKind::Analitico));
    rdgQuebra->setVisible(tipoImpressao() == 1);
    pnlBottom->setFixedHeight(rdgQuebra->isVisible() ? 50 : 50 + rdgQuebra->sizeHint().height());
}

void TF_RExpedicaoV2::CarregaFiltroDigitacao(double empresa) {
    Filtro_Digitacao_Pedido = loadFiltroDigitacaoPedido(empresa);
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
    for (const FilterRow& r : filterRows_) {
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

void TF_RExpedicaoV2::cbAgenteClick() {
    HabilitaFiltros();
}

void TF_RExpedicaoV2::cbRegiaoClick() {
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

void TF_RExpedicaoV2::describe(forms::TNumEdit* field, QLabel* label, CodeField codeField) {
    label->setText(describeCode(codeField, filterState(), field->GetValue()));
}

void TF_RExpedicaoV2::nEdit1Exit() {
    describe(nEdit1, Label1, CodeField::Romaneio);
}
void TF_RExpedicaoV2::nEdit2Exit() {
    describe(nEdit2, Label2, CodeField::Pedido);
}
void TF_RExpedicaoV2::nEdit3Exit() {
    describe(nEdit3, Label3, CodeField::Produto);
}
void TF_RExpedicaoV2::nEdit4Exit() {
    describe(nEdit4, Label6, CodeField::Cliente);
}
void TF_RExpedicaoV2::nEdit5Exit() {
    describe(nEdit5, Label8, CodeField::Agente);
}
void TF_RExpedicaoV2::nEdit6Exit() {
    describe(nEdit6, Label10, CodeField::Regiao);
}
void TF_RExpedicaoV2::nEdit7Exit() {
    describe(nEdit7, Label12, CodeField::OrdemProducao);
}

void TF_RExpedicaoV2::search(Search which, forms::TNumEdit* field,
                             void (TF_RExpedicaoV2::*exit)()) {
    if (!lookup::F_PesquisaGlobal5)
        throw Exception(QStringLiteral("The lookup dialog has not been created."));
    const SearchRequest request = searchRequest(which, filterState(), visualizarRegioes());
    const Variant chosen =
        lookup::F_PesquisaGlobal5->Open(request.sql, 1, request.defaultField,
                                        request.defaultOperator, lookup::pgWordSearch, QString());
    if (chosen.isNull())
        return;
    field->SetValue(chosen.toDouble());
    (this->*exit)();
}

void TF_RExpedicaoV2::B_RomaneioClick() {
    search(Search::Romaneio, nEdit1, &TF_RExpedicaoV2::nEdit1Exit);
}
void TF_RExpedicaoV2::B_PedidoClick() {
    search(Search::Pedido, nEdit2, &TF_RExpedicaoV2::nEdit2Exit);
}
void TF_RExpedicaoV2::B_ProdutoClick() {
    search(Search::Produto, nEdit3, &TF_RExpedicaoV2::nEdit3Exit);
}
void TF_RExpedicaoV2::B_ClienteClick() {
    search(Search::Cliente, nEdit4, &TF_RExpedicaoV2::nEdit4Exit);
}
void TF_RExpedicaoV2::B_AgenteClick() {
    search(Search::Agente, nEdit5, &TF_RExpedicaoV2::nEdit5Exit);
}
void TF_RExpedicaoV2::B_RegiaoClick() {
    nEdit6->setFocus();
    search(Search::Regiao, nEdit6, &TF_RExpedicaoV2::nEdit6Exit);
}
void TF_RExpedicaoV2::b_OpClick() {
    nEdit7->setFocus();
    search(Search::OrdemProducao, nEdit7, &TF_RExpedicaoV2::nEdit7Exit);
}

void TF_RExpedicaoV2::B_LinhasClick() {
    auto dialog = std::make_unique<TF_RExpedicaoLinhas>(this, sEdit1);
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
    if (auto* control = findChild<QWidget*>(problem->control))
        setFocusTo(control);
    return false;
}

void TF_RExpedicaoV2::B_ImprimeClick(QObject* sender) {
    if (checkFilters())
        runReport(sender);
}

void TF_RExpedicaoV2::runReport(QObject* sender) {
    rgTipoImpressaoNovoClick();
    FilterState state = filterState();
    bool rows = false;
    try {
        rows = openShippingRun(state, *layouts_, *Q_Expedicao, *Q_ResumoAbate);
    } catch (const ELineListError& e) {
        ui::showMessage(this, QString(), QString::fromUtf8(e.what()));
        setFocusTo(sEdit1);
        return;
    }
    if (!rows) {
        ui::showMessage(this, QString(), QStringLiteral("Não há nada para Imprimir!!!"));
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
