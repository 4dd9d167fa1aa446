#pragma once

#include <QString>

struct sqlite3;

namespace nexar::oracle {

class SessionState;

// SET ROLE role IDENTIFIED BY password on an embedded database: checks the password against the
// role's hash in "NEXAR$ROLES" and adds the role to the session's enabled roles. Raises
// ORA-01919 for an unknown role and ORA-01979 for a wrong password; neither text holds it.
void enableRole(sqlite3* db, SessionState& session, const QString& role, const QString& password);

} // namespace nexar::oracle
