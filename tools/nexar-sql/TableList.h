#pragma once

#include "tools/nexar-sql/ResultPrinter.h"

#include <QString>
#include <vector>

struct sqlite3;

namespace nexar::db {
class Connection;
}

namespace nexar::sqlconsole {

struct TableEntry {
    QString name; // "NEXAR_VEN.PEDIDO"
    QString type; // TABLE or VIEW
};

// The tables and views of an embedded database by name, SQLite's own left out.
std::vector<TableEntry> embeddedTables(sqlite3* db);
// The same from an ODBC data source's catalogue: SCHEMA.NAME where the source has schemas.
std::vector<TableEntry> odbcTables(void* hdbc);
// Either, for the connection's driver; raises EDatabaseError.
std::vector<TableEntry> tablesOf(db::Connection& connection);

// Those whose names match a LIKE pattern ('%' any run, '_' one character), ignoring case; an
// empty pattern keeps every one.
std::vector<TableEntry> matching(const std::vector<TableEntry>& tables, const QString& pattern);

// NAME and TYPE columns, for printTable.
TextTable tableListing(const std::vector<TableEntry>& tables);

} // namespace nexar::sqlconsole
