/*
 * Emulates Oracle's column rules on a SQLite database with TEMP triggers, which live only as long
 * as the connection. The rules are text length limits (ORA-12899), NUMBER precision and scale
 * (checked by ora_fit_number, rounded by ora_round), NOT NULL on update (ORA-01407), and foreign
 * keys with Oracle's messages and ON DELETE actions. installColumnLimits drops every trigger
 * carrying the prefix, then reads each user table of main. It takes each column's type from the
 * column types table when listed there, else from the declaration, then creates the triggers of
 * each table followed by those of each foreign key. A CREATE that fails throws EDatabaseError.
 */
#include "platform/oracle/catalog/ColumnLimits.h"

#include "platform/core/Exception.h"
#include "platform/oracle/catalog/DatabaseObjects.h"
#include "platform/sqlite/Identifiers.h"
#include "platform/sqlite/SqliteStatement.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <map>
#include <sqlite3.h>
#include <vector>

namespace nexar::oracle {

namespace {

// Every trigger created here carries this prefix; removeColumnLimits finds them by it.
const QString kTriggerPrefix = QStringLiteral("NEXAR$LIMIT$");

QString text(sqlite3_stmt* stmt, int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    return t ? QString::fromUtf8(t) : QString();
}

// Rows of a query, each as its columns' texts.
std::vector<QStringList> rows(sqlite3* db, const QString& sql) {
    // A query that fails to prepare gives no rows; a step error ends the rows early without a
    // report; NULL values come back as null strings.
    std::vector<QStringList> out;
    sqlite::SqliteStatement stmt;
    if (stmt.prepare(db, sql.toUtf8().constData()) != SQLITE_OK)
        return out;
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(stmt.get()); ++i)
            row << text(stmt.get(), i);
        out.push_back(row);
    }
    return out;
}

void run(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    // sqlite3_exec runs every statement of the text, which lets removeColumnLimits drop all
    // triggers in one call.
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        throw EDatabaseError(QStringLiteral("column limits: %1").arg(message));
    }
}

// An SQL string literal: O'Brien becomes 'O''Brien'.
QString literal(const QString& s) {
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}

// "OWNER"."TABLE" as Oracle names a table in its messages: the stored name "S.T" is table T of
// schema S.
QString oracleTableName(const QString& table) {
    // The last dot splits, so "A.B.C" is table C of owner "A.B"; a name without a dot is quoted
    // whole.
    const qsizetype dot = table.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return sqlite::quoteIdentifier(table);
    return sqlite::quoteIdentifier(table.left(dot)) + QLatin1Char('.') +
           sqlite::quoteIdentifier(table.mid(dot + 1));
}

QString owner(const QString& table) {
    const qsizetype dot = table.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : table.left(dot);
}

struct Column {
    QString name;
    ColumnLimit limit;
    bool notNull = false;
};

struct ForeignKey {
    QString name; // SCHEMA.NAME as Oracle's messages show it
    QString child;
    QStringList childColumns;
    QString parent;
    QStringList parentColumns;
    QString onDelete; // CASCADE, SET NULL or anything else (refused while children exist)
};

// The constraint names of a CREATE TABLE text by their child columns: CONSTRAINT n FOREIGN KEY
// (a, b) and a CONSTRAINT n REFERENCES on a column's own line.
std::map<QString, QString> constraintNames(const QString& createSql) {
    // Keys are the child columns in upper case joined by commas, so FOREIGN KEY (a, b) gives
    // "A,B"; values are the constraint names.
    std::map<QString, QString> names;
    static const QRegularExpression tableLevel(
        QStringLiteral(R"(CONSTRAINT\s+("[^"]+"|[\w$#]+)\s+FOREIGN\s+KEY\s*\(([^)]*)\))"),
        QRegularExpression::CaseInsensitiveOption);
    // Matches a column definition that starts the text or follows a parenthesis or comma, whose
    // type may hold one parenthesised part, such as ID NUMBER(10) CONSTRAINT FK_X REFERENCES P,
    // giving "ID" and "FK_X".
    static const QRegularExpression columnLevel(
        QStringLiteral(R"((?:^|[(,])\s*("[^"]+"|[\w$#]+)[^,(]*(?:\([^)]*\))?[^,(]*?)"
                       R"(CONSTRAINT\s+("[^"]+"|[\w$#]+)\s+REFERENCES)"),
        QRegularExpression::CaseInsensitiveOption);
    // A quoted name loses its quotes and keeps its case; an unquoted one is upper-cased, as Oracle
    // folds it.
    auto bare = [](QString s) {
        s = s.trimmed();
        if (s.startsWith(QLatin1Char('"')))
            return s.mid(1, s.size() - 2);
        return s.toUpper();
    };
    for (auto it = tableLevel.globalMatch(createSql); it.hasNext();) {
        const auto m = it.next();
        QStringList columns;
        for (const QString& c : m.captured(2).split(QLatin1Char(',')))
            columns << bare(c).toUpper();
        // A later table-level constraint on the same columns replaces an earlier one.
        names[columns.join(QLatin1Char(','))] = bare(m.captured(1));
    }
    for (auto it = columnLevel.globalMatch(createSql); it.hasNext();) {
        const auto m = it.next();
        // emplace keeps a table-level name already found for the same single column.
        names.emplace(bare(m.captured(1)).toUpper(), bare(m.captured(2)));
    }
    return names;
}

struct Table {
    QString name;
    bool hasRowid = true;
    std::vector<Column> columns;
    QStringList primaryKey;
};

std::vector<Table> readTables(sqlite3* db, std::vector<ForeignKey>& keys) {
    std::vector<Table> tables;
    // the catalogue's types stand over the declared ones
    std::map<std::pair<QString, QString>, QString> catalogued;
    for (const QStringList& r :
         rows(db, QStringLiteral("SELECT upper(table_name), upper(column_name), data_type FROM "
                                 "main.%1")
                      .arg(sqlite::quoteIdentifier(QLatin1String(kColumnTypesTable)))))
        catalogued[{r[0], r[1]}] = r[2];
    const std::vector<QStringList> list =
        rows(db, QStringLiteral("SELECT name, sql, "
                                "NOT EXISTS (SELECT 1 FROM pragma_table_list WHERE schema = 'main' "
                                "AND pragma_table_list.name = m.name AND wr) "
                                "FROM main.sqlite_master m WHERE type = 'table' "
                                "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                "AND name NOT LIKE 'NEXAR$%'"));
    for (const QStringList& t : list) {
        Table table{t[0], t[2] == QLatin1String("1"), {}, {}};
        // Keyed by the column's position in the primary key, so PRIMARY KEY (B, A) lists B before
        // A, whatever the order of the columns.
        std::map<int, QString> pk;
        for (const QStringList& c :
             rows(db, QStringLiteral("SELECT name, type, \"notnull\", pk FROM "
                                     "pragma_table_info(%1)")
                          .arg(literal(table.name)))) {
            // Looked up by upper-case table and column name, matching how the catalogued map is
            // keyed.
            const auto declared = catalogued.find({table.name.toUpper(), c[0].toUpper()});
            table.columns.push_back(
                {c[0], columnLimit(declared != catalogued.end() ? declared->second : c[1]),
                 c[2] == QLatin1String("1")});
            if (c[3].toInt() > 0)
                pk[c[3].toInt()] = c[0];
        }
        for (const auto& [order, column] : pk)
            table.primaryKey << column;
        const std::map<QString, QString> names = constraintNames(t[1]);
        std::map<int, ForeignKey> byId;
        for (const QStringList& f :
             rows(db, QStringLiteral("SELECT id, \"table\", \"from\", \"to\", on_delete FROM "
                                     "pragma_foreign_key_list(%1) ORDER BY id, seq")
                          .arg(literal(table.name)))) {
            ForeignKey& k = byId[f[0].toInt()];
            k.child = table.name;
            k.parent = f[1];
            k.childColumns << f[2];
            // An empty "to" means REFERENCES named no columns; the parent's primary key is filled
            // in after all tables are read.
            if (!f[3].isEmpty())
                k.parentColumns << f[3];
            k.onDelete = f[4].toUpper();
        }
        for (auto& [id, k] : byId) {
            QStringList upper;
            for (const QString& c : k.childColumns)
                upper << c.toUpper();
            // For example, if qHash(table.name) % 1000000 is 42 and the id is 1, the number is
            // 421, padded to seven digits as "SYS_C0000421".
            const auto named = names.find(upper.join(QLatin1Char(',')));
            // an unnamed constraint gets a SYS_C name of its own, as Oracle gives one
            const QString name =
                named != names.end()
                    ? named->second
                    : QStringLiteral("SYS_C%1").arg(qHash(table.name) % 1000000 * 10 + id, 7, 10,
                                                    QLatin1Char('0'));
            const QString schema = owner(table.name);
            // The name takes the child table's schema, so a key on table "S.T" is shown as
            // "S.FK_X".
            k.name = schema.isEmpty() ? name : schema + QLatin1Char('.') + name;
            keys.push_back(k);
        }
        tables.push_back(std::move(table));
    }
    // a REFERENCES without columns names the parent's primary key
    for (ForeignKey& k : keys) {
        if (!k.parentColumns.isEmpty())
            continue;
        // Only tables read here are searched: a parent that is excluded or has no primary key
        // leaves the list empty, and installForeignKey then skips the key because the column
        // counts differ.
        for (const Table& t : tables)
            if (t.name.compare(k.parent, Qt::CaseInsensitive) == 0)
                k.parentColumns = t.primaryKey;
    }
    return tables;
}

// For example, kind "I" on table "S.T" gives the quoted name NEXAR$LIMIT$I$S.T; foreign keys put
// their whole tag in kind and pass an empty table.
QString trigger(const QString& kind, const QString& table) {
    return sqlite::quoteIdentifier(kTriggerPrefix + kind + QLatin1Char('$') + table);
}

// length() of a blob counts bytes, while length() of text counts characters, which is what tells
// BYTE limits from CHAR ones.
QString bytesOf(const QString& value) {
    return QStringLiteral("length(CAST(%1 AS BLOB))").arg(value);
}

// The test that finds a value past the column's limit, cheap enough for every row written; the
// statement that fails it with Oracle's error, exactly.
struct Check {
    QString when;
    QString raise;
};

Check limitCheck(const Table& t, const Column& c) {
    const QString value = QStringLiteral("NEW.") + sqlite::quoteIdentifier(c.name);
    const QString column =
        oracleTableName(t.name) + QLatin1Char('.') + sqlite::quoteIdentifier(c.name.toUpper());
    const ColumnLimit& l = c.limit;
    switch (l.kind) {
    case ColumnLimit::Kind::Bytes:
    case ColumnLimit::Kind::Characters: {
        const QString size = l.kind == ColumnLimit::Kind::Bytes
                                 ? bytesOf(value)
                                 : QStringLiteral("length(%1)").arg(value);
        // For VARCHAR2(5) given 'abcdefg' the message reads: ORA-12899: value too large for column
        // "S"."T"."NAME" (actual: 7, maximum: 5); the WHERE lets only a value past its limit reach
        // nexar_raise.
        const QString when = QStringLiteral("%1 > %2").arg(size).arg(l.length);
        return {when, QStringLiteral("SELECT nexar_raise(%1 || %2 || ', maximum: %3)') WHERE %4;")
                          .arg(literal(QStringLiteral("ORA-12899: value too large for column "
                                                      "%1 (actual: ")
                                           .arg(column)),
                               size)
                          .arg(l.length)
                          .arg(when)};
    }
    case ColumnLimit::Kind::Number: {
        // what rounds to 10^(p-s) or more; the function decides the values near it exactly
        const double bound =
            (std::pow(10.0, l.precision - l.scale) - 0.5 * std::pow(10.0, -l.scale)) * (1 - 1e-12);
        const QString when =
            QStringLiteral("abs(%1) >= %2").arg(value, QString::number(bound, 'g', 17));
        return {when, QStringLiteral("SELECT ora_fit_number(%1, %2, %3) WHERE %4;")
                          .arg(value)
                          .arg(l.precision)
                          .arg(l.scale)
                          .arg(when)};
    }
    // Yields an empty check, which installTable never asks for because it skips unlimited columns.
    case ColumnLimit::Kind::None:
        break;
    }
    return {};
}

QString rounded(const Column& c, const QString& value) {
    return QStringLiteral("ora_round(%1, %2)").arg(value).arg(c.limit.scale);
}

// Values with more places than the scale: SQLite's round() tells them apart cheaply.
QString needsRounding(const Column& c) {
    const QString value = QStringLiteral("NEW.") + sqlite::quoteIdentifier(c.name);
    // A negative scale is tested against ora_round itself; for scale 0 or more round() is used,
    // e.g. NUMBER(5,2) with 1.234 differs from round(1.234, 2) = 1.23.
    if (c.limit.scale < 0)
        return QStringLiteral("%1 <> %2").arg(value, rounded(c, value));
    return QStringLiteral("%1 <> round(%1, %2)").arg(value).arg(c.limit.scale);
}

void installTable(sqlite3* db, const Table& t) {
    const QString table = QStringLiteral("main.") + sqlite::quoteIdentifier(t.name);
    // Parallel lists: whens, raises and limited grow together per limited column, roundWhens,
    // roundSets and roundedColumns per rounded NUMBER column, nullWhens and nullRaises per NOT
    // NULL column.
    QStringList whens, raises, limited, roundWhens, roundSets, nullWhens, nullRaises;
    QStringList roundedColumns;
    for (const Column& c : t.columns) {
        if (c.limit.kind != ColumnLimit::Kind::None) {
            const Check check = limitCheck(t, c);
            whens << check.when;
            raises << check.raise;
            limited << sqlite::quoteIdentifier(c.name);
            // Rounding rewrites the row found by rowid, so columns of a WITHOUT ROWID table are
            // checked but never rounded.
            if (c.limit.kind == ColumnLimit::Kind::Number && t.hasRowid) {
                roundWhens << needsRounding(c);
                roundSets << sqlite::quoteIdentifier(c.name) + QStringLiteral(" = ") +
                                 rounded(c, sqlite::quoteIdentifier(c.name));
                roundedColumns << sqlite::quoteIdentifier(c.name);
            }
        }
        if (c.notNull) {
            const QString value = QStringLiteral("NEW.") + sqlite::quoteIdentifier(c.name);
            nullWhens << value + QStringLiteral(" IS NULL");
            nullRaises << QStringLiteral("SELECT RAISE(ABORT, %1) WHERE %2 IS NULL;")
                              .arg(literal(QStringLiteral("ORA-01407: cannot update (%1.%2) to "
                                                          "NULL")
                                               .arg(oracleTableName(t.name),
                                                    sqlite::quoteIdentifier(c.name.toUpper()))),
                                   value);
        }
    }
    QStringList sql;
    if (!whens.isEmpty()) {
        // One WHEN ORs every column's test so the body runs only when some value fails; inside it
        // each raise keeps its own WHERE. The U trigger fires only on updates naming a limited
        // column.
        sql << QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE INSERT ON %2 WHEN %3 BEGIN %4 END;")
                   .arg(trigger(QStringLiteral("I"), t.name), table,
                        whens.join(QStringLiteral(" OR ")), raises.join(QLatin1Char(' ')));
        sql << QStringLiteral(
                   "CREATE TEMP TRIGGER %1 BEFORE UPDATE OF %2 ON %3 WHEN %4 BEGIN %5 END;")
                   .arg(trigger(QStringLiteral("U"), t.name), limited.join(QStringLiteral(", ")),
                        table, whens.join(QStringLiteral(" OR ")), raises.join(QLatin1Char(' ')));
    }
    // Covers updates only, and fires on an update of any column.
    if (!nullWhens.isEmpty())
        sql << QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE UPDATE ON %2 WHEN %3 BEGIN %4 END;")
                   .arg(trigger(QStringLiteral("N"), t.name), table,
                        nullWhens.join(QStringLiteral(" OR ")), nullRaises.join(QLatin1Char(' ')));
    // Runs after the row is written and rounds every NUMBER column in place; the UPDATE issued
    // here fires the before-update checks again on the rounded values.
    if (!roundWhens.isEmpty()) {
        const QString body =
            QStringLiteral("BEGIN UPDATE %1 SET %2 WHERE rowid = NEW.rowid; END;")
                .arg(sqlite::quoteIdentifier(t.name), roundSets.join(QStringLiteral(", ")));
        sql << QStringLiteral("CREATE TEMP TRIGGER %1 AFTER INSERT ON %2 WHEN %3 %4")
                   .arg(trigger(QStringLiteral("RI"), t.name), table,
                        roundWhens.join(QStringLiteral(" OR ")), body);
        sql << QStringLiteral("CREATE TEMP TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN %4 %5")
                   .arg(trigger(QStringLiteral("RU"), t.name),
                        roundedColumns.join(QStringLiteral(", ")), table,
                        roundWhens.join(QStringLiteral(" OR ")), body);
    }
    // A failing statement throws and leaves the triggers already created for this table in place.
    for (const QString& s : sql)
        run(db, s);
}

// ref.c1 = key.p1 AND ... over the pairs of columns
QString matches(const QString& ref, const QStringList& refColumns, const QString& key,
                const QStringList& keyColumns) {
    QStringList terms;
    // Pairs columns by position; extra columns on the longer side are ignored.
    for (qsizetype i = 0; i < refColumns.size() && i < keyColumns.size(); ++i)
        terms << QStringLiteral("%1.%2 = %3.%4")
                     .arg(ref, sqlite::quoteIdentifier(refColumns[i]), key,
                          sqlite::quoteIdentifier(keyColumns[i]));
    return terms.join(QStringLiteral(" AND "));
}

void installForeignKey(sqlite3* db, const ForeignKey& k, int n) {
    // Parent and child column counts must agree, otherwise the key gets no triggers at all.
    if (k.parentColumns.size() != k.childColumns.size())
        return;
    const QString child = QStringLiteral("main.") + sqlite::quoteIdentifier(k.child);
    const QString parent = QStringLiteral("main.") + sqlite::quoteIdentifier(k.parent);
    // The key's number makes trigger names distinct when one table has several keys.
    const QString tag = QString::number(n) + QLatin1Char('$') + k.child;
    // Oracle checks a key only when all its columns have a value
    QStringList present, childList, parentList;
    for (const QString& c : k.childColumns) {
        present << QStringLiteral("NEW.%1 IS NOT NULL").arg(sqlite::quoteIdentifier(c));
        childList << sqlite::quoteIdentifier(c);
    }
    for (const QString& c : k.parentColumns)
        parentList << sqlite::quoteIdentifier(c);
    const QString orphan = QStringLiteral("%1 AND NOT EXISTS (SELECT 1 FROM %2 AS \"P\" WHERE %3)")
                               .arg(present.join(QStringLiteral(" AND ")), parent,
                                    matches(QStringLiteral("\"P\""), k.parentColumns,
                                            QStringLiteral("NEW"), k.childColumns));
    const QString parentMissing = literal(
        QStringLiteral("ORA-02291: integrity constraint (%1) violated - parent key not found")
            .arg(k.name));
    const QString childFound =
        literal(QStringLiteral("ORA-02292: integrity constraint (%1) violated - child record found")
                    .arg(k.name));
    const QString children = QStringLiteral("EXISTS (SELECT 1 FROM %1 AS \"C\" WHERE %2)")
                                 .arg(child, matches(QStringLiteral("\"C\""), k.childColumns,
                                                     QStringLiteral("OLD"), k.parentColumns));
    QStringList keyChanged;
    for (const QString& c : k.parentColumns)
        keyChanged << QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(sqlite::quoteIdentifier(c));
    QStringList sql;
    // FI refuses a child row inserted without its parent, FU a child key changed to a missing
    // parent, and FK a parent key changed while children still use the old one.
    sql << QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE INSERT ON %2 WHEN %3 "
                          "BEGIN SELECT RAISE(ABORT, %4); END;")
               .arg(trigger(QStringLiteral("FI") + tag, QString()), child, orphan, parentMissing);
    sql << QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE UPDATE OF %2 ON %3 WHEN %4 "
                          "BEGIN SELECT RAISE(ABORT, %5); END;")
               .arg(trigger(QStringLiteral("FU") + tag, QString()),
                    childList.join(QStringLiteral(", ")), child, orphan, parentMissing);
    sql << QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE UPDATE OF %2 ON %3 WHEN (%4) AND %5 "
                          "BEGIN SELECT RAISE(ABORT, %6); END;")
               .arg(trigger(QStringLiteral("FK") + tag, QString()),
                    parentList.join(QStringLiteral(", ")), parent,
                    keyChanged.join(QStringLiteral(" OR ")), children, childFound);
    // a trigger's own statements name their table unqualified
    const QString target = sqlite::quoteIdentifier(k.child);
    const QString byParent =
        matches(target, k.childColumns, QStringLiteral("OLD"), k.parentColumns);
    // CASCADE deletes the children after the parent row, SET NULL empties their key columns, and
    // any other action refuses the delete with ORA-02292 while children exist.
    if (k.onDelete == QLatin1String("CASCADE")) {
        sql << QStringLiteral("CREATE TEMP TRIGGER %1 AFTER DELETE ON %2 "
                              "BEGIN DELETE FROM %3 WHERE %4; END;")
                   .arg(trigger(QStringLiteral("FD") + tag, QString()), parent, target, byParent);
    } else if (k.onDelete == QLatin1String("SET NULL")) {
        QStringList nulls;
        for (const QString& c : k.childColumns)
            nulls << sqlite::quoteIdentifier(c) + QStringLiteral(" = NULL");
        sql << QStringLiteral("CREATE TEMP TRIGGER %1 AFTER DELETE ON %2 "
                              "BEGIN UPDATE %3 SET %4 WHERE %5; END;")
                   .arg(trigger(QStringLiteral("FD") + tag, QString()), parent, target,
                        nulls.join(QStringLiteral(", ")), byParent);
    } else {
        sql << QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE DELETE ON %2 WHEN %3 "
                              "BEGIN SELECT RAISE(ABORT, %4); END;")
                   .arg(trigger(QStringLiteral("FD") + tag, QString()), parent, children,
                        childFound);
    }
    for (const QString& s : sql)
        run(db, s);
}

} // namespace

// VARCHAR2(40) limits 40 bytes; VARCHAR2(40 CHAR), NVARCHAR2(40) and NCHAR(40) limit 40
// characters. A type without a length, such as NUMBER or CLOB, gets no limit.
ColumnLimit columnLimit(const QString& declaredType) {
    static const QRegularExpression textType(
        QStringLiteral(R"(^\s*(N?VARCHAR2|VARCHAR|N?CHAR|CHARACTER)\s*\(\s*(\d+)\s*(BYTE|CHAR)?)"
                       R"(\s*\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression numberType(
        QStringLiteral(R"(^\s*(NUMBER|NUMERIC|DECIMAL|DEC)\s*\(\s*(\d+|\*)\s*(?:,\s*(-?\d+)\s*)?)"
                       R"(\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    ColumnLimit limit;
    if (const auto m = textType.match(declaredType); m.hasMatch()) {
        const bool national = m.captured(1).startsWith(QLatin1Char('N'), Qt::CaseInsensitive);
        limit.kind =
            national || m.captured(3).compare(QLatin1String("CHAR"), Qt::CaseInsensitive) == 0
                ? ColumnLimit::Kind::Characters
                : ColumnLimit::Kind::Bytes;
        limit.length = m.captured(2).toInt();
    } else if (const auto n = numberType.match(declaredType); n.hasMatch()) {
        limit.kind = ColumnLimit::Kind::Number;
        // NUMBER(*) means precision 38; a missing scale converts to 0, so NUMBER(10) allows no
        // decimals.
        limit.precision = n.captured(2) == QLatin1String("*") ? 38 : n.captured(2).toInt();
        limit.scale = n.captured(3).toInt();
        // Precision outside 1 to 38 or scale outside -84 to 127 leaves the column unlimited.
        if (limit.precision < 1 || limit.precision > 38 || limit.scale < -84 || limit.scale > 127)
            limit.kind = ColumnLimit::Kind::None;
    }
    return limit;
}

void installColumnLimits(sqlite3* db) {
    // Dropping first lets this run again after a schema change without clashing with trigger names
    // already present.
    removeColumnLimits(db);
    std::vector<ForeignKey> keys;
    for (const Table& t : readTables(db, keys))
        installTable(db, t);
    int n = 0;
    // Keys are numbered from 1 in the order they were read, giving each a distinct trigger tag.
    for (const ForeignKey& k : keys)
        installForeignKey(db, k, ++n);
}

void removeColumnLimits(sqlite3* db) {
    QStringList old;
    // substr compares the prefix exactly, case included, and only triggers of the temp schema are
    // considered.
    for (const QStringList& r :
         rows(db, QStringLiteral("SELECT name FROM temp.sqlite_master WHERE type = 'trigger' "
                                 "AND substr(name, 1, %1) = %2")
                      .arg(kTriggerPrefix.size())
                      .arg(literal(kTriggerPrefix))))
        old << QStringLiteral("DROP TRIGGER temp.%1;").arg(sqlite::quoteIdentifier(r[0]));
    if (!old.isEmpty())
        run(db, old.join(QLatin1Char(' ')));
}

} // namespace nexar::oracle
