#pragma once

#include "platform/db/Connection.h"

#include <QStringList>

namespace nexar::db {

class OdbcSqliteDialect;

// The production driver: the customer's Oracle through ODBC. SQL goes through unchanged but for
// named binds, which become '?' markers. When the data source's DBMS is SQLite (the embedded ERP
// database behind Debian's SQLite ODBC driver) statements are translated from Oracle's dialect
// first, as the embedded driver does (see OdbcSqliteDialect.h).
class OdbcConnection : public Connection {
public:
    // Adopts an SQLHDBC that is already connected; the host keeps ownership.
    static std::unique_ptr<OdbcConnection> adopt(void* hdbc);
    // Connects with "SERVER NAME" (a data source name, or a connection string when it holds
    // '='), "USER NAME" and "PASSWORD".
    static std::unique_ptr<OdbcConnection> connect(const QString& server, const QString& user,
                                                   const QString& password);

    ~OdbcConnection() override;

    QString driverName() const override { return QStringLiteral("ODBC"); }
    bool ownsHandle() const override { return owns_; }
    std::unique_ptr<Cursor> execute(const QString& sql, const ParamList& params) override;

    void* handle() const { return dbc_; }
    // What USER answers on a SQLite data source (Oracle's USER is the login; nothing to do).
    void setSessionUser(const QString& user);

private:
    OdbcConnection(void* env, void* dbc, bool owns);
    // The translation for a SQLite DBMS, made on first use; nullptr for any other DBMS.
    OdbcSqliteDialect* sqliteDialect();

    void* env_;
    void* dbc_;
    bool owns_;
    bool dialectChecked_ = false;
    std::unique_ptr<OdbcSqliteDialect> dialect_;
};

} // namespace nexar::db
