#pragma once

#include "datamodule/ErpLogIn.h"

#include <QString>

namespace nexar::sampledb {

// The application role the module enables on connecting. "NEXAR$ROLES" keeps only the hash of its
// password (oracle::rolePasswordHash).
inline constexpr const char* kRoleName = datamodule::kApplicationRole;
inline constexpr const char* kRolePasswordVariable = "NEXAR_ROLE_PASSWORD";

// The password set for the role: NEXAR_ROLE_PASSWORD, or the development default.
QString rolePassword();

} // namespace nexar::sampledb
