#include "module/AttachHost.h"

#include "include/nexar_module.h"
#include "platform/core/Exception.h"
#include "platform/db/Database.h"

#include <cstddef>

namespace nexar::module {

void attachHost(db::Database& database, const NexarDbConnection* host) {
    // Older hosts may pass a shorter struct; one without the handle is no connection at all.
    constexpr std::size_t kWithHandle = offsetof(NexarDbConnection, native_handle) + sizeof(void*);
    if (!host || host->struct_size < kWithHandle || !host->native_handle)
        throw EDatabaseError(QStringLiteral("The host handed no database connection"));
    switch (host->driver_kind) {
    case NEXAR_DB_EMBEDDED:
        database.attach(db::ConnectionKind::Embedded, host->native_handle);
        return;
    case NEXAR_DB_ODBC:
        database.attach(db::ConnectionKind::Odbc, host->native_handle);
        return;
    default:
        throw EDatabaseError(
            QStringLiteral("Unknown database connection kind %1").arg(host->driver_kind));
    }
}

} // namespace nexar::module
