#pragma once

#include <QString>
#include <functional>

class QPagedPaintDevice;

namespace nexar::report {

class Generator;

// Called after every page; answering false cancels the run.
using ProgressCallback = std::function<bool(const Generator& generator)>;

// Pages fromPage..toPage (1-based, 0 = no limit) of a run to a paged device, one page in memory at
// a time, each page taking its size from the layout. Answers false when cancelled; a device that
// fails raises nexar::Exception. Printers go through printToPrinter (PrinterOutput.h), which
// sends a printer's "print to file" through printToPdf.
bool printToDevice(Generator& generator, QPagedPaintDevice& device, int fromPage, int toPage,
                   const ProgressCallback& progress = {});

// A PDF file, without any dialog. The file appears only once complete; a cancelled or failed
// run leaves no file (failures raise nexar::Exception). "-" is standard output; an open database
// is refused (output::OutputFile).
bool printToPdf(Generator& generator, const QString& path, const ProgressCallback& progress = {});
// Pages fromPage..toPage (1-based, 0 = no limit) only.
bool printToPdf(Generator& generator, const QString& path, int fromPage, int toPage,
                const ProgressCallback& progress = {});

} // namespace nexar::report
