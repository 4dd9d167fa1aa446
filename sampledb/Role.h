#pragma once

#include <QString>

namespace nexar::sampledb {

// The application role the module enables on connecting, and how its password is kept.
inline constexpr const char* kRoleName = "NEXAR_USER";
inline constexpr const char* kRolePasswordVariable = "NEXAR_ROLE_PASSWORD";

// The password set for the role: NEXAR_ROLE_PASSWORD, or the development default.
QString rolePassword();
// What "NEXAR$ROLES" stores: the SHA-256 of the UTF-8 password, lower-case hex.
QString rolePasswordHash(const QString& password);

} // namespace nexar::sampledb
