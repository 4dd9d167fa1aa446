#pragma once

#include "platform/report/Layout.h"

#include <QByteArray>
#include <memory>

namespace nexar::report {

// Layouts are JSON files, one per report, usually in Qt resources (":/layouts/x.json").
// Raise nexar::Exception naming the file and the fault: bad JSON, unknown kind, unknown group,
// duplicate names.
std::unique_ptr<Report> loadLayout(const QString& path);
std::unique_ptr<Report> parseLayout(const QByteArray& json, const QString& sourceName);

} // namespace nexar::report
