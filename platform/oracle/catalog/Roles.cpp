/*
 * Checks a SET ROLE password against the role's stored hash and records the role as enabled in the
 * session. storedHash finds the role's row in the roles table and returns its hash, or nothing
 * when there is no such row. enableRole raises ORA-01919 for a missing role and ORA-01979 for an
 * empty or mismatched password. It then adds the role to the session's comma-separated ROLES
 * value.
 */
#include "platform/oracle/catalog/Roles.h"

#include "platform/oracle/Errors.h"
#include "platform/oracle/catalog/DatabaseObjects.h"
#include "platform/oracle/catalog/Session.h"
#include "platform/sqlite/SqliteStatement.h"

#include <QStringList>
#include <optional>
#include <sqlite3.h>

namespace nexar::oracle {

namespace {

// The stored hash of the role; nothing when there is no such role.
std::optional<QString> storedHash(sqlite3* db, const QString& role) {
    sqlite::SqliteStatement stmt;
    // upper(role) compares against the already upper-cased name, so a role stored in any case is
    // found. A failed prepare, such as a missing table, reads as an unknown role.
    const QByteArray sql = QStringLiteral("SELECT password_hash FROM \"%1\" WHERE upper(role) = ?1")
                               .arg(QLatin1String(kRolesTable))
                               .toUtf8();
    if (stmt.prepare(db, sql.constData()) != SQLITE_OK)
        return std::nullopt;
    const QByteArray name = role.toUtf8();
    sqlite3_bind_text(stmt.get(), 1, name.constData(), static_cast<int>(name.size()),
                      SQLITE_TRANSIENT);
    if (sqlite3_step(stmt.get()) == SQLITE_ROW)
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)));
    return std::nullopt;
}

} // namespace

void enableRole(sqlite3* db, SessionState& session, const QString& roleName,
                const QString& password) {
    const QString role = roleName.toUpper();
    const std::optional<QString> stored = storedHash(db, role);
    if (!stored)
        raiseOra(1919, QStringLiteral("role '%1' does not exist").arg(role));
    // The hex comparison ignores case, so an upper-case stored hash still matches.
    if (password.isEmpty() || rolePasswordHash(password).compare(*stored, Qt::CaseInsensitive) != 0)
        raiseOra(1979, QStringLiteral("missing or invalid password for role '%1'").arg(role));
    const QString key = QString::fromLatin1(sessionkey::kRoles);
    // SkipEmptyParts turns an unset ROLES value (an empty string) into an empty list. The
    // contains() check keeps a role from being listed twice when SET ROLE is repeated.
    QStringList roles = session.value(key).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!roles.contains(role))
        roles << role;
    session.setValue(key, roles.join(QLatin1Char(',')));
}

} // namespace nexar::oracle
