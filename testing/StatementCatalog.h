#pragma once

#include "platform/db/Param.h"

#include <QStringList>
#include <vector>

namespace nexar::shipping {

// One statement the shipping report sends, as the module builds it, with the parameters it
// binds (typed as the module types them; the values are those of a sample run).
struct CatalogStatement {
    QString name;
    QStringList sql;
    db::ParamList params;
};

// Every statement of the shipping report in every shape it takes: both kinds, both order-entry
// modes, with and without traceability and the order details, every filter switched on; the
// slaughter summary; the thirteen searches; the code descriptions; the window's own statements.
// For diagnostics, the benchmarks and the tests, which thus read the very texts the module sends.
std::vector<CatalogStatement> shippingStatementCatalog();

} // namespace nexar::shipping
