#include "errors/TF_ProcessarContabilizacaoInconsistencia.h"
#include "datamodule/DataBaseAlias.h"

#include "datamodule/SessionUtils.h"
#include "errors/ErrorStatements.h"
#include "forms/SpeedButton.h"
#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "platform/report/Devices.h"
#include "platform/report/Generator.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/PrinterOutput.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/ui/WaitCursor.h"

#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

static void initErrorsResources() {
    Q_INIT_RESOURCE(errors);
}

namespace nexar::errors {

namespace {

struct GridColumn {
    const char* field;
    const char* title;
    int width; // 0: the rest of the grid
};

const GridColumn kColumns[] = {
    {"CODIGO_EMPRESA", "Empresa", 76},
    {"DATA", "Data", 74},
    {"CHAVE", "Chave", 69},
    {"ESPECIE", "Espécie", 126},
    {"DOCUMENTO", "Documento", 146},
    {"DESCRICAO", "Descrição", 0},
};

QString dateOnly(double days) {
    return format::formatDateTime(QStringLiteral("dd/mm/yyyy"), days);
}

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : forms::TF_Single_Form5(parent), Q_Inconsistencia(datamodule::dataBaseAlias()),
      Q_Relatorio(Q_Inconsistencia) {
    initErrorsResources();
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(885, 560);

    ToolButton1 = new QWidget(this);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setFixedWidth(8);
    AddToToolBar(ToolButton1);
    B_Imprime =
        forms::makeSpeedButton(this, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                               QStringLiteral("Imprimir o relatório"),
                               style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    AddToToolBar(B_Imprime);
    ui::connectGuarded(B_Imprime, &QToolButton::clicked, this, [this](bool) { B_ImprimeClick(); });

    Q_Inconsistencia.setSql(inconsistenciaSql());
    buildGrid();
    Relatorio = report::loadLayout(QStringLiteral(":/errors/RelatorioInconsistencias.json"));
    Relatorio->beforePrint = [this](report::Report&) { RelatorioBeforePrint(); };
    FormCreate();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::buildGrid() {
    DS_Inconsistencia = new ui::QueryTableModel(Q_Inconsistencia, this);
    cxGrid1DBTableView1 = new QTableView(ClientArea());
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setModel(DS_Inconsistencia);
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->verticalHeader()->hide();
    cxGrid1DBTableView1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    // The footer row: the count stands under the company column, wherever that column is.
    footerRow_ = new QFrame(ClientArea());
    footerRow_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    cxGrid1DBTableView1Footer = new QLabel(footerRow_);
    cxGrid1DBTableView1Footer->setObjectName(QStringLiteral("cxGrid1DBTableView1Footer"));
    footerRow_->setFixedHeight(cxGrid1DBTableView1Footer->sizeHint().height() + 4);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cxGrid1DBTableView1, 1);
    layout->addWidget(footerRow_);
    QHeaderView* header = cxGrid1DBTableView1->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this] { placeFooter(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { placeFooter(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { placeFooter(); });
}

void TF_ProcessarContabilizacaoInconsistencia::placeFooter() {
    const db::Field* company = Q_Inconsistencia.isActive()
                                   ? Q_Inconsistencia.findField(QStringLiteral("CODIGO_EMPRESA"))
                                   : nullptr;
    const int column = company ? company->index() : 0;
    QHeaderView* header = cxGrid1DBTableView1->horizontalHeader();
    const int viewportLeft = cxGrid1DBTableView1->viewport()->mapTo(this, QPoint(0, 0)).x() -
                             footerRow_->mapTo(this, QPoint(0, 0)).x();
    const int left = viewportLeft + header->sectionViewportPosition(column);
    const int width = std::max(header->sectionSize(column), 1);
    cxGrid1DBTableView1Footer->setGeometry(left, 2, width, footerRow_->height() - 4);
    cxGrid1DBTableView1Footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    forms::TF_Single_Form5::FormCreate();
    MostraInconsistencias();
    sEmpresaContabil = datamodule::NomeEmpresa(datamodule::EmpresaAtual().toDouble());
    sPeriodoContabil = dateOnly(datamodule::DataHoraServidor()) + QStringLiteral(" a ") +
                       dateOnly(datamodule::DataHoraServidor());
}

bool TF_ProcessarContabilizacaoInconsistencia::MostraInconsistencias() {
    DS_Inconsistencia->reload([this] {
        Q_Inconsistencia.close();
        Q_Inconsistencia.open();
    });
    DS_Inconsistencia->fetchAll();
    showColumns();
    updateFooter();
    placeFooter();
    return !Q_Inconsistencia.isEmpty();
}

void TF_ProcessarContabilizacaoInconsistencia::showColumns() {
    QHeaderView* header = cxGrid1DBTableView1->horizontalHeader();
    for (int c = 0; c < DS_Inconsistencia->columnCount(); ++c)
        cxGrid1DBTableView1->setColumnHidden(c, true);
    int visual = 0;
    for (const GridColumn& column : kColumns) {
        const db::Field* field = Q_Inconsistencia.findField(QLatin1String(column.field));
        if (!field)
            continue;
        const int index = field->index();
        cxGrid1DBTableView1->setColumnHidden(index, false);
        DS_Inconsistencia->setTitle(index, QString::fromUtf8(column.title));
        header->moveSection(header->visualIndex(index), visual++);
        if (column.width > 0)
            cxGrid1DBTableView1->setColumnWidth(index, column.width);
    }
}

void TF_ProcessarContabilizacaoInconsistencia::updateFooter() {
    cxGrid1DBTableView1Footer->setText(
        QStringLiteral("Total:") +
        format::formatFloat(QStringLiteral("#,0"), DS_Inconsistencia->rowCount()));
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint() {
    Relatorio->element(QStringLiteral("pplbEmpresa")).setText(sEmpresaContabil);
    Relatorio->element(QStringLiteral("pplbPeriodo")).setText(sPeriodoContabil);
}

report::DataSources TF_ProcessarContabilizacaoInconsistencia::RelatorioFontes() {
    report::DataSources sources;
    sources.main = &Q_Relatorio;
    return sources;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    ui::WaitCursor hourglass;
    report::Generator generator(*Relatorio, RelatorioFontes(), datetime::now());
    QPrinter printer(QPrinter::HighResolution);
    report::printToPrinter(generator, printer);
}

} // namespace nexar::errors
