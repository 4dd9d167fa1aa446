#pragma once

#include <QString>

namespace nexar::db {
class Database;
}

namespace nexar::shipping {

// The observations of a load list's orders, one "(Pedido: N) text" line each, ended by CR LF,
// in ascending order number; empty when the load list has no orders.
QString ObservacoesRomaneio(db::Database& database, qint64 romaneio);

} // namespace nexar::shipping
