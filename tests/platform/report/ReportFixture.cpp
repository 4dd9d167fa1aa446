#include "ReportFixture.h"

#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "platform/report/Devices.h"
#include "platform/report/TextDump.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace nexar::report::testing {

QByteArray shippingLayoutJson() {
    return R"({
  "name": "shipping",
  "page": {"width": 210, "height": 100, "margin": 5},
  "font": {"family": "Arial", "size": 7},
  "pageHeader": {"name": "header", "height": 10, "elements": [
    {"kind": "label", "name": "title", "text": "Conferência", "left": 0, "top": 1, "width": 80, "font": {"size": 12, "bold": true}},
    {"kind": "label", "name": "company", "text": "", "left": 100, "top": 1, "width": 80, "align": "right"}
  ]},
  "groups": [
    {"name": "gOrder", "column": "PEDIDO",
     "header": {"name": "orderHeader", "height": 8, "dynamic": true, "elements": [
        {"kind": "label", "name": "orderCaption", "text": "Pedido:", "left": 0, "top": 1, "width": 15, "align": "right", "font": {"size": 9, "bold": true}},
        {"kind": "field", "name": "orderNo", "column": "PEDIDO", "left": 16, "top": 1, "width": 20, "font": {"size": 9, "bold": true}},
        {"kind": "memoField", "name": "orderNote", "column": "OBS", "left": 40, "top": 1, "width": 60, "height": 3.5, "font": {"size": 9}},
        {"kind": "label", "name": "afterNote", "text": "Colunas", "left": 40, "top": 5, "width": 20}
     ]},
     "footer": {"name": "orderFooter", "height": 5, "elements": [
        {"kind": "label", "name": "orderTotalCaption", "text": "Total do Pedido:", "left": 30, "top": 1, "width": 28, "align": "right", "fixedWidth": true},
        {"kind": "sum", "name": "orderTotal", "column": "PESO", "reset": "gOrder", "format": "#,0.000;-#,0.000", "left": 60, "top": 1, "width": 20, "align": "right"}
     ]}},
    {"name": "gProduct", "column": "PRODUTO"},
    {"name": "gPacking", "column": "PRODUCAO",
     "footer": {"name": "packingFooter", "height": 4, "elements": [
        {"kind": "label", "name": "packingCaption", "text": "Total da Data Produção", "left": 20, "top": 0.5, "width": 38, "align": "right"},
        {"kind": "sum", "name": "packingTotal", "column": "PESO", "reset": "gPacking", "format": "#,0.000;-#,0.000", "left": 60, "top": 0.5, "width": 20, "align": "right"}
     ]}}
  ],
  "detail": {"name": "detail", "height": 4, "elements": [
    {"kind": "field", "name": "product", "column": "PRODUTO", "left": 0, "top": 0.3, "width": 15},
    {"kind": "field", "name": "packing", "column": "PRODUCAO", "left": 20, "top": 0.3, "width": 20},
    {"kind": "field", "name": "weight", "column": "PESO", "format": "#,0.000;-#,0.000", "left": 60, "top": 0.3, "width": 20, "align": "right"}
  ]},
  "summary": {"name": "summary", "height": 14, "dynamic": true, "elements": [
    {"kind": "label", "name": "totalCaption", "text": "TOTAL", "left": 0, "top": 1, "width": 10, "fixedWidth": true, "font": {"bold": true}},
    {"kind": "sum", "name": "grandTotal", "column": "PESO", "format": "#,0.000;-#,0.000", "left": 60, "top": 1, "width": 20, "align": "right", "font": {"bold": true}},
    {"kind": "region", "name": "noteRegion", "left": 0, "top": 5, "width": 190, "height": 4, "visible": false, "stretch": true, "elements": [
      {"kind": "label", "name": "noteCaption", "text": "Observação:", "left": 0, "top": 5, "width": 20},
      {"kind": "memo", "name": "noteMemo", "text": "", "left": 22, "top": 5, "width": 150, "height": 3.5, "stretch": true}
    ]},
    {"kind": "subreport", "name": "lots", "dataset": "lots", "left": 0, "top": 9, "width": 190, "height": 4,
     "report": {"name": "lotsReport",
       "title": {"name": "lotsTitle", "height": 4, "elements": [
         {"kind": "label", "name": "lotCaption", "text": "Lote", "left": 0, "top": 0.5, "width": 10}]},
       "detail": {"name": "lotsDetail", "height": 3.5, "elements": [
         {"kind": "field", "name": "lotNo", "column": "LOTE", "left": 0, "top": 0.2, "width": 10}]},
       "summary": {"name": "lotsSummary", "height": 4, "elements": [
         {"kind": "label", "name": "lotsEnd", "text": "Fim dos lotes", "left": 0, "top": 0.5, "width": 30}]}
     }}
  ]},
  "pageFooter": {"name": "footer", "height": 6, "elements": [
    {"kind": "line", "name": "footerLine", "left": 0, "top": 1, "width": 200},
    {"kind": "label", "name": "brand", "text": "VELMORIA Software", "left": 0, "top": 2, "width": 30},
    {"kind": "system", "name": "printedAt", "value": "printDateTime", "format": "DD/MM/YYYY HH:NN", "left": 120, "top": 2, "width": 25},
    {"kind": "system", "name": "pageNo", "value": "pageNumber", "left": 170, "top": 2, "width": 20, "align": "right"}
  ]}
})";
}

std::unique_ptr<MemoryDataset> shippingRows(const std::vector<Row>& rows) {
    auto data = std::make_unique<MemoryDataset>(
        QStringList{"PEDIDO", "PRODUTO", "PRODUCAO", "PESO", "OBS"});
    for (const Row& r : rows)
        data->addRow({Variant(r.order), Variant(r.product), Variant(r.packing), Variant(r.weight),
                      r.note.isEmpty() ? Variant() : Variant(r.note)});
    return data;
}

std::unique_ptr<MemoryDataset> lotRows(int count) {
    auto data = std::make_unique<MemoryDataset>(QStringList{"LOTE"});
    for (int i = 1; i <= count; ++i)
        data->addRow({Variant(QStringLiteral("L%1").arg(i))});
    return data;
}

void usePortugueseSeparators() {
    format::Settings s = format::settings();
    s.decimalSeparator = QLatin1Char(',');
    s.thousandSeparator = QLatin1Char('.');
    format::setSettings(s);
}

double printDate() {
    return datetime::fromParts(2026, 12, 15, 10, 30);
}

namespace {
DataSources sources(Dataset& rows, Dataset* lots) {
    static MemoryDataset noLots(QStringList{"LOTE"});
    DataSources s{&rows, {}};
    s.named.insert(QStringLiteral("lots"), lots ? lots : &noLots);
    return s;
}
} // namespace

QString dump(Report& report, Dataset& rows, Dataset* lots) {
    Generator generator(report, sources(rows, lots), printDate());
    return dumpReport(generator);
}

std::vector<Page> allPages(Report& report, Dataset& rows, Dataset* lots) {
    Generator generator(report, sources(rows, lots), printDate());
    std::vector<Page> pages;
    while (auto page = generator.nextPage())
        pages.push_back(std::move(*page));
    return pages;
}

int pdfPageCount(const QByteArray& pdf) {
    return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") +
                            pdf.count("/Type /Page ") + pdf.count("/Type /Page/") +
                            pdf.count("/Type /Page>"));
}

namespace {

std::vector<Row> manyRows(int count) {
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({1 + i / 25, QStringLiteral("P%1").arg(i / 5), "01/12/2026", 1.0});
    return rows;
}

} // namespace

void PagedRunFixture::SetUp() {
    usePortugueseSeparators();
    layout = parseLayout(shippingLayoutJson(), QStringLiteral("shipping.json"));
    rows = shippingRows(manyRows(120));
    lots = lotRows(3);
    sources = DataSources{rows.get(), {{QStringLiteral("lots"), lots.get()}}};
}

std::unique_ptr<SmallDisk> PagedRunFixture::fullDiskWithAnEarlierReport(const QString& path) {
    const QString probe = dir.path() + QStringLiteral("/probe.pdf");
    {
        Generator generator(*layout, sources, printDate());
        if (!printToPdf(generator, probe))
            throw std::runtime_error("the probe run did not finish");
    }
    const qint64 fullSize = QFileInfo(probe).size();
    const qint64 room = std::max<qint64>(16384, fullSize / 2 / 4096 * 4096);
    if (room >= fullSize)
        throw std::runtime_error("the run's PDF is too small to fill a disk");
    auto disk = std::make_unique<SmallDisk>(QFileInfo(path).absolutePath(), room);
    if (!disk->mounted())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(kEarlierReport) != kEarlierReport.size())
        throw std::runtime_error("the earlier report could not be written");
    return disk;
}

int PagedRunFixture::expectedPages() {
    Generator g(*layout, sources, printDate());
    int n = 0;
    while (g.nextPage())
        ++n;
    return n;
}

} // namespace nexar::report::testing
