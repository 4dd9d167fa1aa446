#pragma once

struct NexarDbConnection;

namespace nexar::db {
class Database;
}

namespace nexar::module {

// Adopts the connection a host hands over through the public header's struct. Raises
// EDatabaseError for a missing struct or handle, a struct too short to hold one, or a kind of
// connection the module does not know.
void attachHost(db::Database& database, const NexarDbConnection* host);

} // namespace nexar::module
