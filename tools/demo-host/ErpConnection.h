#pragma once

#include "include/nexar_module.h"

#include <QString>

namespace nexar::demohost {

// The host's own open connection, as the ERP holds it: the embedded database file, or an ODBC
// data source (a name, or a connection string when it holds '=').
class ErpConnection {
public:
    static ErpConnection embedded(const QString& path);
    static ErpConnection odbc(const QString& source);
    ~ErpConnection();
    ErpConnection(ErpConnection&& other) noexcept;
    ErpConnection(const ErpConnection&) = delete;
    ErpConnection& operator=(const ErpConnection&) = delete;

    // What DBSync receives.
    NexarDbConnection native() const { return native_; }
    // The ERP companies the connection sees, read after the module let it go.
    int companies() const;

private:
    ErpConnection() = default;

    NexarDbConnection native_{sizeof(NexarDbConnection), 0, nullptr};
    void* env_ = nullptr;
};

// The text a session row may hold of a data source: a connection string without its password.
QString withoutPassword(const QString& source);

} // namespace nexar::demohost
