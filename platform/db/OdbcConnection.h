#pragma once

#include "platform/db/Connection.h"

#include <QStringList>

namespace nexar::db {

// The production driver: the customer's Oracle through ODBC. SQL goes through unchanged but for
// named binds, which become '?' markers.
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

private:
    OdbcConnection(void* env, void* dbc, bool owns) : env_(env), dbc_(dbc), owns_(owns) {}

    void* env_;
    void* dbc_;
    bool owns_;
};

} // namespace nexar::db
