#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace nexar::report {
class Report;
}

namespace nexar::shipping {

// A plain landscape listing of the given columns under a title: every row, one line each.
std::unique_ptr<report::Report> plainListing(const QString& title, const QStringList& columns);

} // namespace nexar::shipping
