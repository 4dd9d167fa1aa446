#include "platform/report/PrintDialog.h"
#include "platform/report/PrinterOutput.h"

#include <QPrintDialog>
#include <QPrinter>

namespace nexar::report {

bool printWithDialog(Generator& generator, QWidget* parent, int currentPage, int pageCount,
                     const ProgressCallback& progress) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, currentPage > 0);
    if (pageCount > 0) {
        dialog.setMinMax(1, pageCount);
        printer.setFromTo(1, pageCount);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (printer.printRange() == QPrinter::CurrentPage && currentPage > 0)
        return printToPrinter(generator, printer, currentPage, currentPage, progress);
    return printToPrinter(generator, printer, progress);
}

} // namespace nexar::report
