#include "platform/report/Devices.h"

#include "platform/core/Exception.h"
#include "platform/core/OutputFile.h"
#include "platform/report/Generator.h"
#include "platform/report/PagePainter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

namespace nexar::report {

namespace {

constexpr double kMmPerInch = 25.4;

// A standard paper when the layout's size is one (printers know those by name), else a custom one.
QPageSize paperSize(const Page& page) {
    const QSizeF mm(page.width, page.height);
    const QPageSize::PageSizeId id =
        QPageSize::id(mm, QPageSize::Millimeter, QPageSize::FuzzyMatch);
    if (id != QPageSize::Custom) {
        const QSizeF standard = QPageSize(id).size(QPageSize::Millimeter);
        if (std::abs(standard.width() - mm.width()) < 0.5 &&
            std::abs(standard.height() - mm.height()) < 0.5)
            return QPageSize(id);
    }
    return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

void setPaper(QPagedPaintDevice& device, const Page& page) {
    // The size is taken as given (a wide size stays wide). Margins may be refused by a printer;
    // that does not matter, as positions in the display list already include the layout's.
    device.setPageSize(paperSize(page));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
}

bool paintPages(Generator& generator, QPagedPaintDevice& device, int fromPage, int toPage,
                const ProgressCallback& progress);

// Pages to a PDF put in place only once complete: a full disk or a cancelled run leaves the
// previous file as it was (see OutputFile for links, devices and the database).
bool printToPdfFile(Generator& generator, const QString& path, int fromPage, int toPage,
                    const ProgressCallback& progress) {
    output::OutputFile file(path);
    bool done = false;
    {
        QPdfWriter writer(&file.device());
        writer.setCreator(QStringLiteral("nexar report"));
        done = paintPages(generator, writer, fromPage, toPage, progress);
    }
    if (!done)
        return false;
    file.commit();
    return true;
}

bool paintPages(Generator& generator, QPagedPaintDevice& device, int fromPage, int toPage,
                const ProgressCallback& progress) {
    QPainter painter;
    while (auto page = generator.nextPage()) {
        const bool wanted = page->number >= fromPage && (toPage <= 0 || page->number <= toPage);
        if (wanted) {
            setPaper(device, *page);
            if (!painter.isActive()) {
                if (!painter.begin(&device))
                    throw Exception(QStringLiteral("The output device cannot be opened"));
            } else if (!device.newPage()) {
                throw Exception(QStringLiteral("The output device refused a new page"));
            }
            paintPage(painter, *page, device.logicalDpiX() / kMmPerInch);
        }
        if (progress && !progress(generator)) {
            painter.end();
            return false;
        }
        if (toPage > 0 && page->number >= toPage)
            break;
    }
    if (painter.isActive() && !painter.end())
        throw Exception(QStringLiteral("The output device could not finish the document"));
    return true;
}

} // namespace

bool printToDevice(Generator& generator, QPagedPaintDevice& device, int fromPage, int toPage,
                   const ProgressCallback& progress) {
    return paintPages(generator, device, fromPage, toPage, progress);
}

bool printToPdf(Generator& generator, const QString& path, const ProgressCallback& progress) {
    return printToPdfFile(generator, path, 1, 0, progress);
}

bool printToPdf(Generator& generator, const QString& path, int fromPage, int toPage,
                const ProgressCallback& progress) {
    return printToPdfFile(generator, path, fromPage, toPage, progress);
}

} // namespace nexar::report
