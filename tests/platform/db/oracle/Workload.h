#pragma once

#include "platform/db/Param.h"

#include <QString>
#include <vector>

namespace nexar::test {

// One statement the module sends, with values for its parameters.
struct WorkloadStatement {
    QString name;
    QString sql;
    db::ParamList params;
};

// Every fixed statement text of the module (session, data module, error dialog, report window,
// report queries with every filter, product lines, lookup dialog), ready to run on createErpSchema.
std::vector<WorkloadStatement> workloadStatements();

// The analytic report query, region mode, with the given filter lines appended.
QString analyticReportQuery(bool teamMode, const QStringList& filterLines);

} // namespace nexar::test
