#pragma once

#include <QString>

namespace nexar::db {
class Database;
}

namespace nexar::datamodule {

// The application role every session of the module enables.
inline constexpr const char* kApplicationRole = "NEXAR_USER";

// What the ERP does on every session once the user has logged in, on the open database: enables
// the application role, sets the session's formats (NEXAR.SET_NLS_PARAMETERS) and makes the
// company current. A role password other than 1 to 64 plain letters and digits is refused before
// anything is sent; should a driver's error echo the password, it is masked.
void logInAsErp(db::Database& database, const QString& rolePassword, double company);

// Makes the company current in the database session.
void setCurrentCompany(db::Database& database, double company);

} // namespace nexar::datamodule
