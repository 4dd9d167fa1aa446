#include "sampledb/HostSession.h"

#include "datamodule/ErpLogIn.h"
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

void run(const QStringList& sql, const std::function<void(db::Query&)>& bind = {}) {
    db::Query q(kHostAlias);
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
    datamodule::logInAsErp(db::Database::resolve(databaseAlias), rolePassword(), company);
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

sqlite3* openErpDatabase(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw Exception(QStringLiteral("The ERP database \"%1\" does not exist.").arg(path));
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_close_v2(handle);
        throw Exception(QStringLiteral("Cannot open \"%1\": %2").arg(path, why));
    }
    sqlite3_busy_timeout(handle, db::kLockWaitMilliseconds);
    // The tables a log-in reads and writes first tell an ERP database from any other file.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(handle,
                                "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name "
                                "IN ('NEXAR$ROLES', 'NEXAR.NEXAR_SESSION', 'NEXAR$ROUTINES')",
                                -1, &check, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(check);
    const bool erp = rc == SQLITE_ROW && sqlite3_column_int(check, 0) == 3;
    const QString why = QString::fromUtf8(sqlite3_errmsg(handle));
    sqlite3_finalize(check);
    QString problem;
    if (rc != SQLITE_ROW && sqlite3_errcode(handle) != SQLITE_NOTADB)
        problem = QStringLiteral("Cannot read \"%1\": %2").arg(path, why);
    else if (!erp)
        problem = QStringLiteral("\"%1\" is not an ERP database.").arg(path);
    else if (sqlite3_db_readonly(handle, "main") == 1)
        problem = QStringLiteral("\"%1\" can only be read: the report needs write access to log "
                                 "in (it records the session's parameters).")
                      .arg(path);
    if (!problem.isEmpty()) {
        sqlite3_close_v2(handle);
        throw Exception(problem);
    }
    return handle;
}

HostConnection::HostConnection(const HostLogin& login) {
    handle_ = openErpDatabase(login.databasePath);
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
