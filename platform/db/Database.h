#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

namespace nexar::db {

class Query;

// The kinds of open connection a host can hand over.
enum class ConnectionKind {
    Embedded, // a sqlite3* on the embedded ERP database
    Odbc,     // a connected SQLHDBC
};

// A named database that queries reach through its alias. It either adopts the host's open
// connection (attach/detach, never closing it) or connects by itself from its NAME=VALUE
// parameters, running its after-connect handler.
class Database {
public:
    using AfterConnect = std::function<void(Database&)>;

    explicit Database(const QString& alias = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& alias() const { return alias_; }
    void setAlias(const QString& alias) { alias_ = alias; }
    // Case-insensitive; nullptr when no database carries the alias.
    static Database* find(const QString& alias);
    // As find(), raising EDatabaseError when none does.
    static Database& resolve(const QString& alias);

    // "EMBEDDED" (the default) or "ODBC": the driver used when connecting by itself.
    const QString& driverName() const { return driverName_; }
    void setDriverName(const QString& name);

    const QStringList& params() const { return params_; }
    // Only while detached and not connected.
    void setParams(const QStringList& lines);
    QString paramValue(const QString& name) const;
    bool hasParam(const QString& name) const;
    void setParamValue(const QString& name, const QString& value);

    void setAfterConnect(AfterConnect handler) { afterConnect_ = std::move(handler); }

    // Adopts an open connection of the host's; it is never closed here. Raises for a null one.
    void attach(ConnectionKind kind, void* handle);
    // Drops the adopted handle; the host's connection stays open.
    void detach();
    bool isAttached() const { return connection_ && !connection_->ownsHandle(); }

    // Connects from the parameters and runs the after-connect handler.
    void open();
    // Closes every dataset, then the connection (an adopted one is only dropped).
    void close();
    bool isConnected() const { return connection_ != nullptr; }

    // The live connection, connecting on demand.
    Connection& connection();
    void closeDatasets();

private:
    friend class Query;
    void registerQuery(Query* query);
    void unregisterQuery(Query* query);
    void bindQuery(Query* query);
    void unbindQuery(Query* query);
    void requireDisconnected(const char* what) const;

    QString alias_;
    QString driverName_ = QStringLiteral("EMBEDDED");
    QStringList params_;
    AfterConnect afterConnect_;
    std::unique_ptr<Connection> connection_;
    QList<Query*> queries_;
    QList<Query*> bound_; // made on this database, open or not
};

} // namespace nexar::db
