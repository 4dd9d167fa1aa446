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

// Every fixed statement text of the module (session, data module, error dialog, and the shipping
// report's own catalogue with the lookup dialog's wrapping), ready to run on createErpSchema.
std::vector<WorkloadStatement> workloadStatements();

// The module's analytic report query, with the given filter lines appended.
QString analyticReportQuery(bool teamMode, const QStringList& filterLines);

} // namespace nexar::test
