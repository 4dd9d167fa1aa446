#pragma once

#include "platform/db/Database.h"

#include <QString>

namespace nexar::datamodule {

// The alias by which every query of the module reaches the data module's database. A function,
// not a global: the module's start-up may run at library load, before globals of other files
// are set up.
inline QString dataBaseAlias() {
    return QStringLiteral("Data_Base");
}

// The module's database, as the host's contract names it: the data module's, or whatever stands
// in for it under the alias. Raises EDatabaseError when there is none.
inline db::Database& moduleDatabase() {
    return db::Database::resolve(dataBaseAlias());
}

} // namespace nexar::datamodule
