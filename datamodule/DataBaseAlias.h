#pragma once

#include <QString>

namespace nexar::datamodule {

// The alias by which every query of the module reaches the data module's database. A function,
// not a global: the module's start-up may run at library load, before globals of other files
// are set up.
inline QString dataBaseAlias() {
    return QStringLiteral("Data_Base");
}

} // namespace nexar::datamodule
