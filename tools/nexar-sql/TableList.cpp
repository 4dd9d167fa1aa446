/*
 * Lists tables and views for the console's table command. tablesOf picks a reader by the
 * connection's dynamic type: the embedded SQLite schema or the ODBC catalogue. Both readers return
 * their entries sorted by name, ignoring case. matching filters them by a LIKE pattern turned into
 * an anchored regular expression, and tableListing makes a two-column TextTable for printTable.
 */
#include "tools/nexar-sql/TableList.h"

#include "platform/core/Exception.h"
#include "platform/db/OdbcConnection.h"
#include "platform/db/SqliteConnection.h"
#include "platform/sqlite/SqliteStatement.h"

#include <QRegularExpression>
#include <algorithm>
#include <sql.h>
#include <sqlext.h>

namespace nexar::sqlconsole {

namespace {

void sortByName(std::vector<TableEntry>& tables) {
    // Case is ignored, so "cliente" sorts before "PEDIDO" although lower-case letters follow
    // upper-case ones in code order.
    std::sort(tables.begin(), tables.end(), [](const TableEntry& a, const TableEntry& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

// Column `column` of the current row of an ODBC catalogue result; empty when null.
QString odbcText(SQLHSTMT stmt, SQLUSMALLINT column) {
    char buffer[512];
    SQLLEN length = 0;
    // With SQL_C_CHAR the driver writes a null-terminated string into the buffer. A failed call,
    // or a length of SQL_NULL_DATA for a null column, gives empty text.
    const SQLRETURN rc = SQLGetData(stmt, column, SQL_C_CHAR, buffer, sizeof buffer, &length);
    if (!SQL_SUCCEEDED(rc) || length == SQL_NULL_DATA)
        return {};
    return QString::fromUtf8(buffer);
}

} // namespace

std::vector<TableEntry> embeddedTables(sqlite3* db) {
    // ESCAPE makes '_' literal, so only names starting with "sqlite_" are left out. upper(type)
    // gives TABLE or VIEW, as the ODBC reader does.
    const sqlite::SqliteStatement statement = sqlite::SqliteStatement::prepared(
        db, "SELECT name, upper(type) FROM sqlite_schema WHERE type IN ('table', 'view') "
            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    std::vector<TableEntry> tables;
    while (sqlite3_step(statement.get()) == SQLITE_ROW)
        tables.push_back({QString::fromUtf8(reinterpret_cast<const char*>(
                              sqlite3_column_text(statement.get(), 0))),
                          QString::fromUtf8(reinterpret_cast<const char*>(
                              sqlite3_column_text(statement.get(), 1)))});
    sortByName(tables);
    return tables;
}

std::vector<TableEntry> odbcTables(void* hdbc) {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &stmt)))
        throw EDatabaseError(QStringLiteral("cannot read the data source's catalogue"));
    std::vector<TableEntry> tables;
    SQLCHAR types[] = "TABLE,VIEW";
    // Null catalogue, schema and name arguments ask for every one; the type list keeps tables and
    // views only. Columns 2, 3 and 4 of the result are schema, name and type.
    if (SQL_SUCCEEDED(SQLTables(stmt, nullptr, 0, nullptr, 0, nullptr, 0, types, SQL_NTS))) {
        while (SQL_SUCCEEDED(SQLFetch(stmt))) {
            const QString schema = odbcText(stmt, 2);
            const QString name = odbcText(stmt, 3);
            // Example: schema NEXAR_VEN and name PEDIDO give "NEXAR_VEN.PEDIDO"; without a schema,
            // just "PEDIDO".
            tables.push_back({schema.isEmpty() ? name : schema + QLatin1Char('.') + name,
                              odbcText(stmt, 4).toUpper()});
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    sortByName(tables);
    return tables;
}

std::vector<TableEntry> tablesOf(db::Connection& connection) {
    if (auto* embedded = dynamic_cast<db::SqliteConnection*>(&connection))
        return embeddedTables(embedded->handle());
    if (auto* odbc = dynamic_cast<db::OdbcConnection*>(&connection))
        return odbcTables(odbc->handle());
    throw EDatabaseError(QStringLiteral("this driver cannot list its tables"));
}

std::vector<TableEntry> matching(const std::vector<TableEntry>& tables, const QString& pattern) {
    if (pattern.isEmpty())
        return tables;
    QString expression;
    // Example: "PED%" becomes "PED.*", anchored, so PEDIDO matches and XPEDIDO does not. Every
    // other character is escaped, so '.' or '*' matches only itself.
    for (const QChar c : pattern) {
        if (c == QLatin1Char('%'))
            expression += QStringLiteral(".*");
        else if (c == QLatin1Char('_'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    const QRegularExpression like(QRegularExpression::anchoredPattern(expression),
                                  QRegularExpression::CaseInsensitiveOption |
                                      QRegularExpression::DotMatchesEverythingOption);
    std::vector<TableEntry> kept;
    std::copy_if(tables.begin(), tables.end(), std::back_inserter(kept),
                 [&](const TableEntry& t) { return like.match(t.name).hasMatch(); });
    return kept;
}

TextTable tableListing(const std::vector<TableEntry>& tables) {
    // Neither column is right-aligned.
    TextTable listing{{QStringLiteral("NAME"), QStringLiteral("TYPE")}, {}, {false, false}};
    for (const TableEntry& t : tables)
        listing.rows.push_back({t.name, t.type});
    return listing;
}

} // namespace nexar::sqlconsole
