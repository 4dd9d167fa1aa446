#include "platform/db/OdbcSqliteDialect.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/db/OdbcStatement.h"
#include "platform/oracle/catalog/DatabaseObjects.h"
#include "platform/oracle/translator/TranslationCache.h"
#include "platform/oracle/translator/Translator.h"
#include "platform/sqlite/Identifiers.h"

#include <sql.h>
#include <sqlext.h>

namespace nexar::db {

namespace {

using oracle::OType;
using oracle::SqlText;
using oracle::Translation;

// Runs raw SQLite text and hands back its rows as values.
std::vector<std::vector<Variant>> rowsOf(void* dbc, const QString& sql,
                                         std::vector<Variant> values = {}) {
    OdbcCursor cursor(dbc);
    cursor.run(sql, std::move(values));
    RowStore store(static_cast<int>(cursor.columns().size()));
    std::vector<std::vector<Variant>> rows;
    while (cursor.fetch(store)) {
        std::vector<Variant> row;
        for (int c = 0; c < store.columnCount(); ++c)
            row.push_back(store.value(store.rowCount() - 1, c));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The same, with no rows where the statement fails (a table that does not exist).
std::vector<std::vector<Variant>> rowsOrNone(void* dbc, const QString& sql,
                                             std::vector<Variant> values = {}) {
    try {
        return rowsOf(dbc, sql, std::move(values));
    } catch (const EDatabaseError&) {
        return {};
    }
}

// The catalogue the translator needs, read through the connection: the SQLite catalogue's
// questions, asked over ODBC.
class OdbcCatalog : public oracle::Catalog {
public:
    explicit OdbcCatalog(void* dbc) : dbc_(dbc) {}

    const Table* table(const QString& name) override {
        const QString key = name.toUpper();
        if (auto it = tables_.constFind(key); it != tables_.constEnd())
            return it->get();
        std::shared_ptr<Table> table;
        for (const auto& row : rowsOrNone(
                 dbc_,
                 QStringLiteral("PRAGMA main.table_info(%1)").arg(sqlite::quoteIdentifier(key)))) {
            if (!table) {
                table = std::make_shared<Table>();
                table->sqlName = key;
            }
            table->columns.push_back(
                {row[1].toString(), oracle::typeFromDeclared(row[2].toString())});
        }
        if (table) {
            const QString types = QStringLiteral("SELECT upper(column_name), data_type FROM \"%1\" "
                                                 "WHERE upper(table_name) = ?")
                                      .arg(QLatin1String(oracle::kColumnTypesTable));
            for (const auto& row : rowsOrNone(dbc_, types, {Variant(key)}))
                for (Column& c : table->columns)
                    if (c.name.toUpper() == row[0].toString())
                        c.type = oracle::typeFromDeclared(row[1].toString());
        }
        tables_.insert(key, table);
        return table.get();
    }

    const Routine* routine(const QString& name) override {
        if (!routinesLoaded_) {
            const QString sql =
                QStringLiteral("SELECT upper(name), upper(kind), upper(result_type) FROM \"%1\"")
                    .arg(QLatin1String(oracle::kRoutinesTable));
            for (const auto& row : rowsOrNone(dbc_, sql)) {
                Routine r;
                r.name = row[0].toString();
                r.isFunction = row[1].toString() == QLatin1String("FUNCTION");
                r.result =
                    r.isFunction ? oracle::typeFromDeclared(row[2].toString()) : OType::Unknown;
                routines_.insert(r.name, r);
            }
            routinesLoaded_ = true;
        }
        auto it = routines_.constFind(name.toUpper());
        return it == routines_.constEnd() ? nullptr : &*it;
    }

    void invalidate() {
        tables_.clear();
        routines_.clear();
        routinesLoaded_ = false;
    }

private:
    void* dbc_;
    QHash<QString, std::shared_ptr<Table>> tables_;
    QHash<QString, Routine> routines_;
    bool routinesLoaded_ = false;
};

OType bindType(const Param& p) {
    switch (p.value().type()) {
    case Variant::Type::Number:
        return OType::Number;
    case Variant::Type::DateTime:
        return OType::Date;
    case Variant::Type::Text:
        return p.value().toString().isEmpty() ? OType::Unknown : OType::Text;
    case Variant::Type::Blob:
        return OType::Blob;
    default:
        return OType::Unknown;
    }
}

// ?N markers become '?' in order (ODBC drivers count plain markers); the value of each.
struct Positional {
    QString sql;
    std::vector<Variant> values;
};

Positional positional(const SqlText& text, const ParamList& params, double now) {
    Positional out;
    const QString& s = text.sql;
    out.sql.reserve(s.size());
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // the translator doubles a quote inside: two adjacent pieces read the same way
            const qsizetype close = s.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? s.size() : close + 1;
            out.sql += QStringView(s).mid(i, end - i);
            i = end;
            continue;
        }
        if (c == QLatin1Char('?')) {
            qsizetype j = i + 1;
            while (j < s.size() && s[j].isDigit())
                ++j;
            const int n = QStringView(s).mid(i + 1, j - i - 1).toInt();
            const QString& name = text.binds.value(n - 1);
            if (name == oracle::kSysdateBind) {
                out.values.push_back(Variant(now));
            } else {
                const Param* p = params.find(name);
                if (!p)
                    throw EDatabaseError(QStringLiteral("ORA-01008: not all variables bound"));
                const Variant& v = p->value();
                // Oracle has no empty text: '' is NULL
                const bool empty = v.type() == Variant::Type::Text && v.toString().isEmpty();
                out.values.push_back(empty ? Variant() : v);
            }
            out.sql += QLatin1Char('?');
            i = j;
            continue;
        }
        out.sql += c;
        ++i;
    }
    return out;
}

} // namespace

struct OdbcSqliteDialect::State {
    explicit State(void* dbc) : dbc(dbc), catalog(dbc) {}
    void* dbc;
    OdbcCatalog catalog;
    oracle::TranslationCache cache;
    qint64 schemaVersion = -1;

    void refreshIfSchemaChanged() {
        const auto rows = rowsOf(dbc, QStringLiteral("PRAGMA main.schema_version"));
        const qint64 version = rows.empty() ? -1 : rows[0][0].toInt();
        if (version != schemaVersion) {
            schemaVersion = version;
            catalog.invalidate();
            cache.clear();
        }
    }

    std::shared_ptr<const Translation> translation(const QString& sql, const ParamList& params) {
        oracle::BindTypes types;
        QString key = sql;
        key += QChar(0x1f);
        for (const Param& p : params.all()) {
            const OType t = bindType(p);
            types.insert(p.name().toUpper(), t);
            key += p.name().toUpper() + QLatin1Char('=') + QString::number(static_cast<int>(t)) +
                   QLatin1Char(';');
        }
        if (auto cached = cache.find(key))
            return cached;
        auto tr = std::make_shared<const Translation>(oracle::translate(sql, catalog, types));
        // a SET ROLE text holds a password: never kept
        if (tr->kind != Translation::Kind::SetRole && tr->kind != Translation::Kind::Ddl)
            cache.insert(key, tr);
        return tr;
    }

    std::unique_ptr<OdbcCursor> run(const SqlText& text, const ParamList& params,
                                    std::shared_ptr<const Translation> described = {}) {
        Positional p = positional(text, params, datetime::roundToSeconds(datetime::now()));
        auto cursor = std::make_unique<OdbcCursor>(dbc);
        cursor->run(p.sql, std::move(p.values), {true, std::move(described)});
        return cursor;
    }

    void plain(const char* sql) { OdbcCursor(dbc).run(QString::fromLatin1(sql), {}); }

    // The steps of an anonymous block inside one savepoint, as the embedded driver runs them.
    std::unique_ptr<Cursor> block(const Translation& tr, const ParamList& params) {
        plain("SAVEPOINT nexar_block");
        qint64 changes = 0;
        try {
            for (const Translation::Step& step : tr.steps) {
                if (step.routine.isEmpty()) {
                    const qint64 n = run(step.dml, params)->rowsAffected();
                    if (step.counted)
                        changes += n;
                    continue;
                }
                // the procedure runs inside the driver's connection, through the extension
                SqlText call = step.args;
                const QString args = call.sql.isEmpty() ? QString() : call.sql.mid(7);
                call.sql = QStringLiteral("SELECT nexar_call('%1'%2%3)")
                               .arg(step.routine, args.isEmpty() ? "" : ", ", args);
                run(call, params);
            }
        } catch (...) {
            try {
                plain("ROLLBACK TO nexar_block");
                plain("RELEASE nexar_block");
            } catch (const EDatabaseError&) {
            }
            throw;
        }
        plain("RELEASE nexar_block");
        return std::make_unique<DoneCursor>(changes);
    }

    void enableRole(const Translation& tr) {
        OdbcCursor(dbc).run(QStringLiteral("SELECT nexar_set_role(?, ?)"),
                            {Variant(tr.role), Variant(tr.password)});
    }
};

OdbcSqliteDialect::OdbcSqliteDialect(void* dbc) : state_(std::make_unique<State>(dbc)) {
    try {
        rowsOf(dbc, QStringLiteral("SELECT nexar_dialect()"));
    } catch (const EDatabaseError&) {
        throw EDatabaseError(QStringLiteral(
            "The SQLite data source lacks the Oracle dialect: load libnexar_oracle_sqlite.so "
            "through its LoadExt attribute"));
    }
}

OdbcSqliteDialect::~OdbcSqliteDialect() = default;

bool OdbcSqliteDialect::isSqlite(void* dbc) {
    SQLCHAR name[128] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DBMS_NAME, name, sizeof name, &length)))
        return false;
    return QString::fromUtf8(reinterpret_cast<const char*>(name))
        .startsWith(QLatin1String("SQLite"), Qt::CaseInsensitive);
}

std::unique_ptr<Cursor> OdbcSqliteDialect::execute(const QString& oracleSql,
                                                   const ParamList& params) {
    State& s = *state_;
    s.refreshIfSchemaChanged();
    const std::shared_ptr<const Translation> tr = s.translation(oracleSql, params);
    switch (tr->kind) {
    case Translation::Kind::Block:
        return s.block(*tr, params);
    case Translation::Kind::SetRole:
        s.enableRole(*tr);
        return std::make_unique<DoneCursor>(0);
    case Translation::Kind::Ddl: {
        auto cursor = std::make_unique<OdbcCursor>(s.dbc);
        cursor->run(tr->main.sql, {}, {true, {}});
        return cursor;
    }
    case Translation::Kind::Query:
    case Translation::Kind::Dml:
        break;
    }
    return s.run(tr->main, params, tr);
}

void OdbcSqliteDialect::setSessionUser(const QString& user) {
    OdbcCursor(state_->dbc)
        .run(QStringLiteral("INSERT OR REPLACE INTO temp.\"%1\"(key, value) VALUES (?, ?)")
                 .arg(QLatin1String(oracle::kSessionTable)),
             {Variant(QString::fromLatin1(oracle::sessionkey::kUser)), Variant(user)});
}

} // namespace nexar::db
