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

// What writes a PDF file: cairo's PDF surface, or Qt's own PDF writer (slower and larger, kept
// for comparison and as a fallback).
enum class PdfDevice { Cairo, Qt };
// Cairo, unless the environment sets NEXAR_PDF_DEVICE=qt.
PdfDevice defaultPdfDevice();

// A PDF file, without any dialog. Pages are painted on a second thread while the generator makes
// the next ones, a few pages apart at most. The file appears only once complete; a cancelled or
// failed run, on either thread, leaves no file (failures raise nexar::Exception on the caller's
// thread). "-" is standard output; an open database is refused (output::OutputFile).
bool printToPdf(Generator& generator, const QString& path, const ProgressCallback& progress = {},
                PdfDevice device = defaultPdfDevice());
// Pages fromPage..toPage (1-based, 0 = no limit) only.
bool printToPdf(Generator& generator, const QString& path, int fromPage, int toPage,
                const ProgressCallback& progress = {}, PdfDevice device = defaultPdfDevice());

} // namespace nexar::report
