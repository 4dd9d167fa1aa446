#include "datamodule/ErpLogIn.h"

#include "platform/core/Exception.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/SecretMask.h"

#include <QRegularExpression>
#include <functional>

namespace nexar::datamodule {

namespace {

void execute(db::Database& database, const QStringList& sql,
             const std::function<void(db::Query&)>& bind = {}) {
    db::Query q(database.alias());
    q.setSql(sql);
    if (bind)
        bind(q);
    q.exec();
}

// Oracle takes the role password only as SQL text, never as a bind: only plain letters and
// digits may go there, so the setting can never change what the statement does.
bool isSafeRolePassword(const QString& password) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,64}$"));
    return plain.match(password).hasMatch();
}

void enableRole(db::Database& database, const QString& password) {
    const QString role = QLatin1String(kApplicationRole);
    if (!isSafeRolePassword(password))
        throw EDatabaseError(QStringLiteral("ORA-01979: missing or invalid password for role "
                                            "'%1' (check the role/password setting)")
                                 .arg(role));
    // The drivers' errors for SET ROLE never quote the statement; should one echo the password
    // as a value, it is masked, and the words around it are left as they are.
    try {
        execute(database, {QStringLiteral("SET ROLE %1 IDENTIFIED BY ").arg(role) + password});
    } catch (const EDatabaseError& e) {
        throw EDatabaseError(db::maskSecret(e.message(), password));
    }
}

} // namespace

void logInAsErp(db::Database& database, const QString& rolePassword, double company) {
    enableRole(database, rolePassword);
    execute(database, {QStringLiteral("BEGIN NEXAR.SET_NLS_PARAMETERS; END;")});
    setCurrentCompany(database, company);
}

void setCurrentCompany(db::Database& database, double company) {
    execute(
        database, {QStringLiteral("BEGIN NEXAR.PKG_NEXAR.SET_EMPRESA(:empresa); END;")},
        [company](db::Query& q) { q.paramByName(QStringLiteral("empresa")).setFloat(company); });
}

} // namespace nexar::datamodule
