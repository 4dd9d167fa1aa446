#pragma once

#include "platform/report/Devices.h"

class QPrinter;

namespace nexar::report {

// Pages fromPage..toPage (1-based, 0 = no limit) to a printer already set up. A printer set to
// print to a PDF file writes it as printToPdf does, so a failed run never leaves a truncated file
// in place of an earlier one.
bool printToPrinter(Generator& generator, QPrinter& printer, int fromPage, int toPage,
                    const ProgressCallback& progress = {});
// The same over the printer's own page range.
bool printToPrinter(Generator& generator, QPrinter& printer, const ProgressCallback& progress = {});

} // namespace nexar::report
