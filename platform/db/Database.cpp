#include "platform/db/Database.h"

#include "platform/core/Exception.h"
#include "platform/db/OdbcConnection.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteConnection.h"

namespace nexar::db {

namespace {

QList<Database*>& registry() {
    static QList<Database*> all;
    return all;
}

QString nameOf(const QString& line) {
    return line.section(QLatin1Char('='), 0, 0);
}

} // namespace

Database::Database(const QString& alias) : alias_(alias) {
    registry().append(this);
}

Database::~Database() {
    close();
    for (Query* q : bound_) {
        q->given_ = nullptr;
        q->givenGone_ = true;
    }
    registry().removeOne(this);
}

Database* Database::find(const QString& alias) {
    for (Database* db : registry())
        if (db->alias_.compare(alias, Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}

Database& Database::resolve(const QString& alias) {
    if (Database* db = find(alias))
        return *db;
    throw EDatabaseError(QStringLiteral("Unknown database: %1").arg(alias));
}

void Database::requireDisconnected(const char* what) const {
    if (connection_)
        throw EDatabaseError(
            QStringLiteral("Cannot change the %1 of database %2 while it is connected")
                .arg(QLatin1String(what), alias_));
}

void Database::setDriverName(const QString& name) {
    requireDisconnected("driver");
    const QString upper = name.toUpper();
    if (upper != QLatin1String("EMBEDDED") && upper != QLatin1String("ODBC"))
        throw EDatabaseError(QStringLiteral("Unknown database driver: %1").arg(name));
    driverName_ = upper;
}

void Database::setParams(const QStringList& lines) {
    requireDisconnected("parameters");
    params_.clear();
    for (const QString& line : lines)
        if (!line.isEmpty())
            params_ << line;
}

QString Database::paramValue(const QString& name) const {
    for (const QString& line : params_)
        if (nameOf(line).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(line.indexOf(QLatin1Char('=')) + 1);
    return {};
}

bool Database::hasParam(const QString& name) const {
    for (const QString& line : params_)
        if (line.contains(QLatin1Char('=')) && nameOf(line).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void Database::setParamValue(const QString& name, const QString& value) {
    requireDisconnected("parameters");
    for (QString& line : params_) {
        if (nameOf(line).compare(name, Qt::CaseInsensitive) == 0) {
            line = name + QLatin1Char('=') + value;
            return;
        }
    }
    params_ << name + QLatin1Char('=') + value;
}

void Database::attach(ConnectionKind kind, void* handle) {
    if (!handle)
        throw EDatabaseError(QStringLiteral("The host handed no database connection"));
    close();
    switch (kind) {
    case ConnectionKind::Embedded:
        connection_ = SqliteConnection::adopt(static_cast<sqlite3*>(handle));
        break;
    case ConnectionKind::Odbc:
        connection_ = OdbcConnection::adopt(handle);
        break;
    }
}

void Database::detach() {
    if (isAttached())
        close();
}

void Database::open() {
    if (connection_)
        return;
    if (driverName_ == QLatin1String("ODBC"))
        connection_ = OdbcConnection::connect(paramValue(QStringLiteral("SERVER NAME")),
                                              paramValue(QStringLiteral("USER NAME")),
                                              paramValue(QStringLiteral("PASSWORD")));
    else
        connection_ = SqliteConnection::open(paramValue(QStringLiteral("SERVER NAME")));
    if (afterConnect_)
        afterConnect_(*this);
}

void Database::close() {
    closeDatasets();
    connection_.reset();
}

Connection& Database::connection() {
    if (!connection_)
        open();
    return *connection_;
}

void Database::closeDatasets() {
    const QList<Query*> open = queries_;
    for (Query* q : open)
        q->close();
}

void Database::registerQuery(Query* query) {
    if (!queries_.contains(query))
        queries_.append(query);
}

void Database::unregisterQuery(Query* query) {
    queries_.removeOne(query);
}

void Database::bindQuery(Query* query) {
    bound_.append(query);
}

void Database::unbindQuery(Query* query) {
    bound_.removeOne(query);
}

} // namespace nexar::db
