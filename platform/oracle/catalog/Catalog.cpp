#include "platform/oracle/catalog/Catalog.h"

#include "platform/oracle/catalog/DatabaseObjects.h"
#include "platform/sqlite/Identifiers.h"

#include <sqlite3.h>

namespace nexar::oracle {

namespace {

// A NULL column value gives a null QString, not an empty one.
QString columnText(sqlite3_stmt* stmt, int i) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    return text ? QString::fromUtf8(text) : QString();
}

// Runs a query and hands each row to the callback; a failure (e.g. a missing table) yields no row.
template <typename F> void eachRow(sqlite3* db, const QString& sql, const QString& arg, F&& row) {
    sqlite::SqliteStatement stmt;
    if (stmt.prepare(db, sql.toUtf8().constData()) != SQLITE_OK)
        return;
    // A null arg binds nothing, which leaves ?1, if the query has one, NULL; an empty but non-null
    // arg still binds an empty text.
    if (!arg.isNull()) {
        const QByteArray utf8 = arg.toUtf8();
        sqlite3_bind_text(stmt.get(), 1, utf8.constData(), static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT);
    }
    while (sqlite3_step(stmt.get()) == SQLITE_ROW)
        row(stmt.get());
}

// The same with a statement kept by the caller, prepared on first use; arg binds ?1.
template <typename F>
void eachRowKept(sqlite3* db, sqlite::SqliteStatement& kept, const char* sql, const QString& arg,
                 F&& row) {
    // The statement is prepared on the first call and reused afterwards; ?1 is bound again on each
    // call, replacing the previous text.
    if (!kept && kept.prepare(db, sql) != SQLITE_OK)
        return;
    const QByteArray utf8 = arg.toUtf8();
    sqlite3_bind_text(kept.get(), 1, utf8.constData(), static_cast<int>(utf8.size()),
                      SQLITE_TRANSIENT);
    while (sqlite3_step(kept.get()) == SQLITE_ROW)
        row(kept.get());
    // Reset so the next call can run the kept statement from its first row.
    sqlite3_reset(kept.get());
}

} // namespace

// Substring tests in a fixed order decide ties: "TIMESTAMP" is Date because TIME is tested before
// anything else, "VARCHAR2(40)" is Text through CHAR, "NUMBER(10,2)" is Number, and an empty or
// unmatched type such as "BOOLEAN" is Unknown.
OType typeFromDeclared(const QString& declared) {
    const QString t = declared.toUpper();
    if (t.isEmpty())
        return OType::Unknown;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return OType::Date;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
        t.contains(QLatin1String("TEXT")))
        return OType::Text;
    if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("RAW")))
        return OType::Blob;
    if (t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("INT")) ||
        t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
        t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("DEC")))
        return OType::Number;
    return OType::Unknown;
}

// Names are folded to upper case, so "pedido" and "PEDIDO" share one cache entry.
const Catalog::Table* SqliteCatalog::table(const QString& name) {
    const QString key = name.toUpper();
    auto it = tables_.constFind(key);
    if (it != tables_.constEnd())
        return it->get();
    std::shared_ptr<Table> table;
    // PRAGMA directly: its table-valued form prepares the PRAGMA again on every run
    eachRow(db_, QStringLiteral("PRAGMA main.table_info(%1)").arg(sqlite::quoteIdentifier(key)),
            QString(), [&](sqlite3_stmt* stmt) {
                if (!table) {
                    table = std::make_shared<Table>();
                    table->sqlName = key;
                }
                // table_info columns: 1 is the name, 2 the declared type, 4 the default as SQL
                // text.
                table->columns.push_back({columnText(stmt, 1),
                                          typeFromDeclared(columnText(stmt, 2)),
                                          columnText(stmt, 4)});
            });
    if (table) {
        static const QByteArray typesSql =
            QStringLiteral(
                "SELECT upper(column_name), data_type FROM \"%1\" WHERE upper(table_name) = ?1")
                .arg(QLatin1String(kColumnTypesTable))
                .toUtf8();
        // A catalogued type replaces the declared one for every column whose name matches it
        // case-insensitively.
        eachRowKept(db_, columnTypes_, typesSql.constData(), key, [&](sqlite3_stmt* stmt) {
            const QString column = columnText(stmt, 0);
            for (Column& c : table->columns)
                if (c.name.toUpper() == column)
                    c.type = typeFromDeclared(columnText(stmt, 1));
        });
    }
    // A null entry is stored too, so a missing table is not queried again until invalidate().
    tables_.insert(key, table);
    return table.get();
}

void SqliteCatalog::loadRoutines() {
    routines_.clear();
    eachRow(db_,
            QStringLiteral("SELECT upper(name), upper(kind), upper(result_type) FROM \"%1\"")
                .arg(QLatin1String(kRoutinesTable)),
            QString(), [&](sqlite3_stmt* stmt) {
                Routine r;
                r.name = columnText(stmt, 0);
                // Any kind other than FUNCTION counts as a procedure, whose result stays Unknown;
                // a name listed twice keeps the row read last.
                r.isFunction = columnText(stmt, 1) == QLatin1String("FUNCTION");
                r.result = r.isFunction ? typeFromDeclared(columnText(stmt, 2)) : OType::Unknown;
                routines_.insert(r.name, r);
            });
    // Set even when the query failed, so a database without the routines table caches an empty
    // set.
    routinesLoaded_ = true;
}

const QHash<QString, Catalog::Routine>& SqliteCatalog::routines() {
    if (!routinesLoaded_)
        loadRoutines();
    return routines_;
}

const Catalog::Routine* SqliteCatalog::routine(const QString& name) {
    const auto& all = routines();
    auto it = all.constFind(name.toUpper());
    // The pointer points into the cache and stands only until the routines are next reloaded.
    return it == all.constEnd() ? nullptr : &*it;
}

void SqliteCatalog::invalidate() {
    // a table of column types created since would not be seen by a statement prepared without it
    columnTypes_.reset();
    // Tables handed out earlier by table() are freed here unless something else still shares them.
    tables_.clear();
    routinesLoaded_ = false;
}

} // namespace nexar::oracle
