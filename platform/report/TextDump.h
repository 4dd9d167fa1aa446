#pragma once

#include "platform/report/DisplayList.h"

#include <QString>
#include <vector>

namespace nexar::report {

class Generator;

// One printed row of a page: the texts and images whose tops lie within a line of the row's
// first, left to right.
struct PrintedRow {
    std::vector<const Item*> items;
};
// The rows of a page, top to bottom.
std::vector<PrintedRow> printedRows(const Page& page);
// A row as a line of plain text: its texts joined by two blanks, images as "[image]".
QString rowText(const PrintedRow& row);

// Plain text of a page in reading order: one line per printed row. Used by tests and the command
// line.
QString pageText(const Page& page);
// Every page of a run, each opened by "=== Page n ===".
QString dumpReport(Generator& generator);

} // namespace nexar::report
