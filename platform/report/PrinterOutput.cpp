#include "platform/report/PrinterOutput.h"

#include <QPrinter>
#include <algorithm>

namespace nexar::report {

bool printToPrinter(Generator& generator, QPrinter& printer, int fromPage, int toPage,
                    const ProgressCallback& progress) {
    // The print dialog's "print to file"
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return printToPdf(generator, printer.outputFileName(), fromPage, toPage, progress);
    printer.setFullPage(true);
    return printToDevice(generator, printer, fromPage, toPage, progress);
}

bool printToPrinter(Generator& generator, QPrinter& printer, const ProgressCallback& progress) {
    int from = 1, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = std::max(1, printer.fromPage());
        to = printer.toPage();
    }
    return printToPrinter(generator, printer, from, to, progress);
}

} // namespace nexar::report
