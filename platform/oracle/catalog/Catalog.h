#pragma once

#include "platform/sqlite/SqliteStatement.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace nexar::oracle {

// Oracle's view of a value's type, as the translator infers it.
enum class OType { Unknown, Null, Number, Text, Date, Blob };

// Maps a declared column type (DATE, NUMBER(10,2), VARCHAR2(40), BLOB ...) to its Oracle type.
OType typeFromDeclared(const QString& declared);

// What the translator needs to know of the database: tables with typed columns, and routines.
class Catalog {
public:
    struct Column {
        QString name; // as stored; matched case-insensitively
        OType type = OType::Unknown;
        QString defaultSql{}; // the declared DEFAULT as SQLite reads it; empty for none
    };
    struct Table {
        QString sqlName; // the SQLite table name, e.g. NEXAR_VEN.PEDIDO
        std::vector<Column> columns;
    };
    struct Routine {
        QString name; // upper-case dotted
        bool isFunction = false;
        OType result = OType::Unknown;
    };

    virtual ~Catalog() = default;
    // nullptr when there is no such table or view; the name is upper-case dotted.
    virtual const Table* table(const QString& name) = 0;
    virtual const Routine* routine(const QString& name) = 0;
};

// The catalogue of a SQLite database: PRAGMA table_info, "NEXAR$COLUMN_TYPES", "NEXAR$ROUTINES".
// Answers are cached until invalidate().
class SqliteCatalog : public Catalog {
public:
    explicit SqliteCatalog(sqlite3* db) : db_(db) {}
    SqliteCatalog(const SqliteCatalog&) = delete;
    SqliteCatalog& operator=(const SqliteCatalog&) = delete;
    const Table* table(const QString& name) override;
    const Routine* routine(const QString& name) override;
    const QHash<QString, Routine>& routines();
    void invalidate();

private:
    void loadRoutines();

    sqlite3* db_;
    // prepared once: a report names a dozen tables
    sqlite::SqliteStatement columnTypes_;
    QHash<QString, std::shared_ptr<Table>> tables_; // null entry: known to be missing
    QHash<QString, Routine> routines_;
    bool routinesLoaded_ = false;
};

} // namespace nexar::oracle
