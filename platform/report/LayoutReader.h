#pragma once

#include "platform/report/Layout.h"

#include <QByteArray>
#include <memory>

namespace nexar::report {

// Regions and sub-reports inside each other, at most.
inline constexpr int kMaxLayoutNesting = 32;

// Layouts are JSON files, one per report, usually in Qt resources (":/layouts/x.json").
// Raise nexar::Exception naming the file and the fault: bad JSON, unknown kind, unknown group,
// duplicate names, a key of the wrong type or out of its range (naming the element or band and
// the key), bands that do not fit on the page, nesting deeper than kMaxLayoutNesting.
std::unique_ptr<Report> loadLayout(const QString& path);
std::unique_ptr<Report> parseLayout(const QByteArray& json, const QString& sourceName);

} // namespace nexar::report
