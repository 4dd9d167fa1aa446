#pragma once

#include <QString>
#include <functional>

namespace nexar::forms {

// The two ways of opening an exported spreadsheet for the user, tried in this order: the
// application the desktop registered for the file, then LibreOffice Calc. Each answers whether
// the application could be started.
struct SpreadsheetLaunchers {
    std::function<bool(const QString& path)> desktop;
    std::function<bool(const QString& path)> calc;
};

const SpreadsheetLaunchers& spreadsheetLaunchers();
// Tests replace the launchers; an empty one restores the default.
void setSpreadsheetLaunchers(SpreadsheetLaunchers launchers);

} // namespace nexar::forms
