#pragma once

#include <QString>

namespace nexar::db {
class Database;
}

namespace nexar::shipping {

// The company's order-entry filter mode from its sales parameters: "R" (region mode) when the
// company has no parameters row, the stored text otherwise (null reads as empty: team mode).
QString loadFiltroDigitacaoPedido(db::Database& database, double empresa);

// The company as the company list shows it, "( 01) NAME", when the session's user may work on
// it; empty otherwise.
QString companyListText(db::Database& database, double empresa);

} // namespace nexar::shipping
