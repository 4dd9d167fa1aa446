#pragma once

#include "platform/report/DisplayList.h"

#include <QString>

namespace nexar::report {

class Generator;

// Plain text of a page in reading order: one line per printed row, texts left to right joined by
// two blanks, images as "[image]". Used by tests and the command line.
QString pageText(const Page& page);
// Every page of a run, each opened by "=== Page n ===".
QString dumpReport(Generator& generator);

} // namespace nexar::report
