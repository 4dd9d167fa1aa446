#include "sampledb/HostSession.h"

#include "include/nexar_module.h"
#include "platform/core/Exception.h"
#include "platform/db/Database.h"
#include "platform/db/OdbcConnection.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteConnection.h"
#include "sampledb/Role.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace nexar::sampledb {

namespace {

const QString kHostAlias = QStringLiteral("Host");

void run(const QStringList& sql, const std::function<void(db::Query&)>& bind = {},
         const QString& alias = kHostAlias) {
    db::Query q(alias);
    q.setSql(sql);
    if (bind)
        bind(q);
    q.exec();
}

// The session user belongs to the connection, as a login would make it.
void setSessionUser(const NexarDbConnection& native, const QString& user) {
    if (native.driver_kind == NEXAR_DB_ODBC)
        db::OdbcConnection::adopt(native.native_handle)->setSessionUser(user);
    else
        db::SqliteConnection::adopt(static_cast<sqlite3*>(native.native_handle))
            ->setSessionUser(user);
}

} // namespace

void logInAsErp(const QString& databaseAlias, int company) {
    run({QStringLiteral("SET ROLE %1 IDENTIFIED BY ").arg(QLatin1String(kRoleName)) +
         rolePassword()},
        {}, databaseAlias);
    run({QStringLiteral("BEGIN NEXAR.SET_NLS_PARAMETERS; END;")}, {}, databaseAlias);
    run(
        {QStringLiteral("BEGIN NEXAR.PKG_NEXAR.SET_EMPRESA(:empresa); END;")},
        [&](db::Query& q) { q.paramByName(QStringLiteral("empresa")).setFloat(company); },
        databaseAlias);
}

QStringList prepareHostSession(sqlite3* handle, const HostLogin& login) {
    return prepareHostSession(
        NexarDbConnection{sizeof(NexarDbConnection), NEXAR_DB_EMBEDDED, handle}, login);
}

db::ConnectionKind connectionKindOf(const NexarDbConnection& host) {
    return host.driver_kind == NEXAR_DB_ODBC ? db::ConnectionKind::Odbc
                                             : db::ConnectionKind::Embedded;
}

QStringList prepareHostSession(const NexarDbConnection& native, const HostLogin& login) {
    setSessionUser(native, login.user);
    db::Database host(kHostAlias);
    host.attach(connectionKindOf(native), native.native_handle);
    logInAsErp(kHostAlias, login.company);

    // The host's parameter list, without its password: the session table is no place for it.
    const QList<QPair<QString, QString>> params = {
        {QStringLiteral("SERVER NAME"), login.databasePath},
        {QStringLiteral("USER NAME"), login.user},
        {QStringLiteral("LANGUAGE"), QString::number(login.language)},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(login.company)},
        {QStringLiteral("SQLPASSTHRU MODE"), QStringLiteral("SHARED AUTOCOMMIT")},
    };
    run({QStringLiteral("delete nexar.nexar_session where name like '*BDE*%'")});
    QStringList written;
    int order = 1;
    for (const auto& [name, value] : params) {
        run({QStringLiteral("insert into nexar.nexar_session (name, c_value, n_value)"),
             QStringLiteral("values (:name, :valor, :ordem)")},
            [&](db::Query& q) {
                q.paramByName(QStringLiteral("name")).setText(QStringLiteral("*BDE*") + name);
                q.paramByName(QStringLiteral("valor")).setText(value);
                q.paramByName(QStringLiteral("ordem")).setFloat(order);
            });
        written << name + QLatin1Char('=') + value;
        ++order;
    }
    host.detach();
    return written;
}

HostConnection::HostConnection(const HostLogin& login) {
    if (!QFileInfo(login.databasePath).isFile())
        throw Exception(
            QStringLiteral("The ERP database \"%1\" does not exist.").arg(login.databasePath));
    if (sqlite3_open_v2(login.databasePath.toUtf8().constData(), &handle_, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(handle_));
        sqlite3_close_v2(handle_);
        throw Exception(QStringLiteral("Cannot open \"%1\": %2").arg(login.databasePath, why));
    }
    try {
        prepareHostSession(handle_, login);
    } catch (...) {
        sqlite3_close_v2(handle_);
        throw;
    }
    connection_ = {sizeof(NexarDbConnection), NEXAR_DB_EMBEDDED, handle_};
}

HostConnection::~HostConnection() {
    sqlite3_close_v2(handle_);
}

} // namespace nexar::sampledb
