#include "platform/db/SqliteConnection.h"

#include "platform/core/Exception.h"
#include "platform/core/OutputFile.h"
#include "platform/oracle/Errors.h"
#include "platform/oracle/catalog/Catalog.h"
#include "platform/oracle/catalog/ColumnLimits.h"
#include "platform/oracle/catalog/DatabaseObjects.h"
#include "platform/oracle/catalog/Roles.h"
#include "platform/oracle/catalog/Routines.h"
#include "platform/oracle/catalog/Session.h"
#include "platform/oracle/functions/RegisterFunctions.h"
#include "platform/oracle/translator/TranslationCache.h"
#include "platform/oracle/translator/Translator.h"
#include "platform/sqlite/Identifiers.h"
#include "platform/sqlite/SqliteStatement.h"

#include <QByteArray>
#include <QFileInfo>
#include <sqlite3.h>

namespace nexar::db {

namespace {

// SQLite's SCHEMA.TABLE.COLUMN as Oracle writes it: "SCHEMA"."TABLE"."COLUMN".
QString oracleColumnName(const QString& name) {
    QStringList parts = name.split(QLatin1Char('.'));
    for (QString& p : parts)
        p = sqlite::quoteIdentifier(p);
    return parts.join(QLatin1Char('.'));
}

// SQLite's wording of constraint failures, as Oracle words them.
QString oracleWording(const QString& message) {
    static const struct {
        const char* prefix;
        const char* oracle;
        bool column; // SQLite names the column as TABLE.COLUMN
    } map[] = {
        {"UNIQUE constraint failed: ", "ORA-00001: unique constraint (%1) violated", false},
        {"NOT NULL constraint failed: ", "ORA-01400: cannot insert NULL into (%1)", true},
        {"CHECK constraint failed: ", "ORA-02290: check constraint (%1) violated", false},
        {"FOREIGN KEY constraint failed", "ORA-02291: integrity constraint violated%1", false},
        {"interrupted", "ORA-01013: user requested cancel of current operation%1", false},
        {"database is locked",
         "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired%1", false}};
    for (const auto& m : map) {
        if (!message.startsWith(QLatin1String(m.prefix)))
            continue;
        const QString rest = message.mid(qstrlen(m.prefix));
        return QString::fromLatin1(m.oracle).arg(m.column ? oracleColumnName(rest) : rest);
    }
    return message;
}

[[noreturn]] void fail(sqlite3* db, const QString& context = {}) {
    QString message = oracleWording(QString::fromUtf8(sqlite3_errmsg(db)));
    if (!context.isEmpty())
        message = context + QStringLiteral(": ") + message;
    throw EDatabaseError(message);
}

void bindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const Param& p) {
    int rc = SQLITE_OK;
    const Variant& v = p.value();
    switch (v.type()) {
    case Variant::Type::Null:
        rc = sqlite3_bind_null(stmt, index);
        break;
    case Variant::Type::Number:
    case Variant::Type::DateTime:
        rc = sqlite3_bind_double(stmt, index, v.toDouble());
        break;
    case Variant::Type::Text: {
        const QByteArray utf8 = v.toString().toUtf8();
        rc = sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                               SQLITE_TRANSIENT);
        break;
    }
    case Variant::Type::Blob: {
        const QByteArray bytes = v.toBlob();
        rc = sqlite3_bind_blob(stmt, index, bytes.constData(), static_cast<int>(bytes.size()),
                               SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        fail(db);
}

void bindParams(sqlite3* db, sqlite3_stmt* stmt, const ParamList& params) {
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
        const char* raw = sqlite3_bind_parameter_name(stmt, i);
        QString name = raw ? QString::fromUtf8(raw + 1) : QString::number(i);
        const Param* p = params.find(name);
        if (!p)
            throw EDatabaseError(
                QStringLiteral("ORA-01008: not all variables bound (%1)").arg(name));
        bindValue(db, stmt, i, *p);
    }
}

class SqliteCursor : public Cursor {
public:
    // Names and types of the result columns as Oracle gives them, when the statement was
    // translated.
    SqliteCursor(sqlite3* db, sqlite::SqliteStatement stmt,
                 const std::vector<oracle::OutputColumn>* described = nullptr)
        : db_(db), stmt_(std::move(stmt)), described_(described) {}

    // Runs the statement up to its first row; DML runs to completion.
    void start() {
        step();
        const int n = sqlite3_column_count(stmt_.get());
        for (int i = 0; i < n; ++i) {
            ColumnInfo c;
            c.name = QString::fromUtf8(sqlite3_column_name(stmt_.get(), i));
            c.type = fieldTypeFromDeclared(sqlite3_column_decltype(stmt_.get(), i));
            if (described_ && static_cast<int>(described_->size()) == n) {
                const oracle::OutputColumn& d = (*described_)[i];
                c.name = d.name;
                if (fieldTypeOf(d.type) != FieldType::Unknown)
                    c.type = fieldTypeOf(d.type);
            }
            if (c.type == FieldType::Unknown)
                c.type =
                    hasRow_ ? typeOfStorage(sqlite3_column_type(stmt_.get(), i)) : FieldType::Text;
            columns_.append(c);
        }
        isDate_.reserve(n);
        for (const ColumnInfo& c : columns_)
            isDate_.push_back(c.type == FieldType::DateTime || c.type == FieldType::Date);
        if (n == 0) {
            while (hasRow_)
                step();
            changes_ = sqlite3_changes64(db_);
        }
    }

    const QList<ColumnInfo>& columns() const override { return columns_; }
    qint64 rowsAffected() const override { return changes_; }

    bool fetch(RowStore& store) override {
        if (!pending_) {
            if (!hasRow_)
                return false;
            step();
            if (!hasRow_)
                return false;
        }
        pending_ = false;
        RowStore::Cell* cells = store.appendRow();
        const int n = static_cast<int>(columns_.size());
        for (int i = 0; i < n; ++i) {
            RowStore::Cell& cell = cells[i];
            // One locked call per column; the sqlite3_value accessors below take no mutex.
            sqlite3_value* value = sqlite3_column_value(stmt_.get(), i);
            switch (sqlite3_value_type(value)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                cell.kind = isDate_[i] ? RowStore::Kind::DateTime : RowStore::Kind::Number;
                cell.number = sqlite3_value_double(value);
                break;
            case SQLITE_BLOB:
                store.setBlob(cell, sqlite3_value_blob(value),
                              static_cast<std::size_t>(sqlite3_value_bytes(value)));
                break;
            default: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
                store.setText(cell, text, static_cast<std::size_t>(sqlite3_value_bytes(value)));
                break;
            }
            }
        }
        return true;
    }

private:
    static FieldType typeOfStorage(int storage) {
        switch (storage) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return FieldType::Float;
        case SQLITE_BLOB:
            return FieldType::Blob;
        default:
            return FieldType::Text;
        }
    }

    void step() {
        const int rc = sqlite3_step(stmt_.get());
        if (rc == SQLITE_ROW) {
            hasRow_ = true;
            pending_ = true;
        } else if (rc == SQLITE_DONE) {
            hasRow_ = false;
            pending_ = false;
        } else {
            hasRow_ = pending_ = false;
            fail(db_);
        }
    }

    sqlite3* db_;
    sqlite::SqliteStatement stmt_;
    const std::vector<oracle::OutputColumn>* described_;
    QList<ColumnInfo> columns_;
    std::vector<bool> isDate_;
    bool hasRow_ = false;
    bool pending_ = false; // a stepped row not yet handed out
    qint64 changes_ = 0;
};

// A translated statement that keeps its translation alive while its cursor lives.
class TranslatedCursor : public SqliteCursor {
public:
    TranslatedCursor(sqlite3* db, sqlite::SqliteStatement stmt,
                     std::shared_ptr<const oracle::Translation> tr)
        : SqliteCursor(db, std::move(stmt), &tr->columns), tr_(std::move(tr)) {}

private:
    std::shared_ptr<const oracle::Translation> tr_;
};

oracle::OType bindType(const Param& p) {
    if (p.isNull())
        return oracle::OType::Unknown;
    switch (p.value().type()) {
    case Variant::Type::Number:
        return oracle::OType::Number;
    case Variant::Type::DateTime:
        return oracle::OType::Date;
    case Variant::Type::Text:
        return p.value().toString().isEmpty() ? oracle::OType::Unknown : oracle::OType::Text;
    case Variant::Type::Blob:
        return oracle::OType::Blob;
    default:
        return oracle::OType::Unknown;
    }
}

sqlite::SqliteStatement prepare(sqlite3* db, const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    sqlite::SqliteStatement stmt;
    if (stmt.prepare(db, utf8.constData(), static_cast<int>(utf8.size())) != SQLITE_OK)
        fail(db);
    if (!stmt)
        throw EDatabaseError(QStringLiteral("ORA-00900: invalid SQL statement"));
    return stmt;
}

// As prepare(), for a text passed through as written: a second statement after the first would
// otherwise be dropped unseen.
sqlite::SqliteStatement prepareWhole(sqlite3* db, const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    sqlite::SqliteStatement stmt;
    if (stmt.prepare(db, utf8.constData(), static_cast<int>(utf8.size()), &tail) != SQLITE_OK)
        fail(db);
    sqlite::SqliteStatement more;
    const int rest = static_cast<int>(utf8.constData() + utf8.size() - tail);
    if (stmt && tail && rest > 0 && (more.prepare(db, tail, rest) != SQLITE_OK || more))
        throw EDatabaseError(QStringLiteral("ORA-00911: invalid character"));
    if (!stmt)
        throw EDatabaseError(QStringLiteral("ORA-00900: invalid SQL statement"));
    return stmt;
}

// Binds ?N to the parameter named binds[N-1]; SYSDATE gets the statement's clock reading.
void bindTranslated(sqlite3* db, sqlite3_stmt* stmt, const oracle::SqlText& text,
                    const ParamList& params, oracle::SessionState& session) {
    for (int i = 0; i < text.binds.size(); ++i) {
        const QString& name = text.binds[i];
        if (name == oracle::kSysdateBind) {
            if (sqlite3_bind_double(stmt, i + 1, session.now()) != SQLITE_OK)
                fail(db);
            continue;
        }
        const Param* p = params.find(name);
        if (!p)
            throw EDatabaseError(QStringLiteral("ORA-01008: not all variables bound"));
        if (p->value().type() == Variant::Type::Text && p->value().toString().isEmpty()) {
            // Oracle has no empty text: '' is NULL
            sqlite3_bind_null(stmt, i + 1);
            continue;
        }
        bindValue(db, stmt, i + 1, *p);
    }
}

// Runs a statement that returns no rows to its end.
void runToEnd(sqlite3* db, const sqlite::SqliteStatement& stmt) {
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        throw EDatabaseError(oracleWording(QString::fromUtf8(sqlite3_errmsg(db))));
}

void execPlain(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        throw EDatabaseError(message);
    }
}

} // namespace

struct SqliteConnection::Oracle {
    explicit Oracle(sqlite3* db) : session(db), routines(db), catalog(db) {}
    oracle::SessionState session;
    oracle::Routines routines;
    oracle::SqliteCatalog catalog;
    oracle::TranslationCache cache;
    int schemaVersion = -1;
    sqlite::SqliteStatement schemaQuery;
    // the column limits' triggers, made before the first write after a schema change
    bool limitsInstalled = false;
};

SqliteConnection::SqliteConnection(sqlite3* db, bool owns)
    : db_(db), owns_(owns), oracle_(std::make_unique<Oracle>(db)) {
    oracle_->session.install();
    oracle::registerOracleFunctions(db_, &oracle_->session);
    oracle_->routines.load();
    if (const char* file = sqlite3_db_filename(db_, "main"); file && *file)
        protected_ = std::make_unique<output::ProtectedFile>(QString::fromUtf8(file));
}

void SqliteConnection::setSessionUser(const QString& user) {
    oracle_->session.setValue(QString::fromLatin1(oracle::sessionkey::kUser), user);
}

void SqliteConnection::setClockOffset(double days) {
    oracle_->session.setValue(QString::fromLatin1(oracle::sessionkey::kClockOffset), days);
}

void SqliteConnection::reloadRoutines() {
    oracle_->routines.load();
    clearTranslationCache();
}

void SqliteConnection::clearTranslationCache() {
    oracle_->cache.clear();
    oracle_->catalog.invalidate();
}

std::size_t SqliteConnection::cachedTranslations() const {
    return oracle_->cache.size();
}

void SqliteConnection::refreshIfSchemaChanged() {
    if (!oracle_->schemaQuery)
        oracle_->schemaQuery = prepare(db_, QStringLiteral("PRAGMA main.schema_version"));
    int version = -1;
    if (sqlite3_step(oracle_->schemaQuery.get()) == SQLITE_ROW)
        version = sqlite3_column_int(oracle_->schemaQuery.get(), 0);
    sqlite3_reset(oracle_->schemaQuery.get());
    if (version != oracle_->schemaVersion) {
        oracle_->schemaVersion = version;
        oracle_->limitsInstalled = false;
        oracle_->routines.load();
        clearTranslationCache();
    }
}

std::shared_ptr<const oracle::Translation> SqliteConnection::translation(const QString& sql,
                                                                         const ParamList& params) {
    oracle::BindTypes types;
    QString key = sql;
    key += QChar(0x1f);
    for (const Param& p : params.all()) {
        const oracle::OType t = bindType(p);
        types.insert(p.name().toUpper(), t);
        key += p.name().toUpper() + QLatin1Char('=') + QString::number(static_cast<int>(t)) +
               QLatin1Char(';');
    }
    if (auto cached = oracle_->cache.find(key))
        return cached;
    auto tr = std::make_shared<const oracle::Translation>(
        oracle::translate(sql, oracle_->catalog, types));
    // a SET ROLE text holds a password: never kept
    if (tr->kind != oracle::Translation::Kind::SetRole &&
        tr->kind != oracle::Translation::Kind::Ddl)
        oracle_->cache.insert(key, tr);
    return tr;
}

std::unique_ptr<Cursor> SqliteConnection::runBlock(const oracle::Translation& tr,
                                                   const ParamList& params) {
    execPlain(db_, "SAVEPOINT nexar_block");
    qint64 changes = 0;
    try {
        for (const oracle::Translation::Step& step : tr.steps) {
            if (step.routine.isEmpty()) {
                const sqlite::SqliteStatement stmt = prepare(db_, step.dml.sql);
                bindTranslated(db_, stmt.get(), step.dml, params, oracle_->session);
                runToEnd(db_, stmt);
                if (step.counted)
                    changes += sqlite3_changes64(db_);
                continue;
            }
            std::vector<sqlite3_value*> args;
            if (!step.args.sql.isEmpty()) {
                const sqlite::SqliteStatement stmt = prepare(db_, step.args.sql);
                bindTranslated(db_, stmt.get(), step.args, params, oracle_->session);
                if (sqlite3_step(stmt.get()) != SQLITE_ROW)
                    throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db_)));
                for (int i = 0; i < sqlite3_column_count(stmt.get()); ++i)
                    args.push_back(sqlite3_value_dup(sqlite3_column_value(stmt.get(), i)));
            }
            try {
                oracle_->routines.call(step.routine, static_cast<int>(args.size()), args.data());
            } catch (...) {
                for (sqlite3_value* v : args)
                    sqlite3_value_free(v);
                throw;
            }
            for (sqlite3_value* v : args)
                sqlite3_value_free(v);
        }
    } catch (...) {
        // Oracle rolls the whole block back when one of its steps fails
        sqlite3_exec(db_, "ROLLBACK TO nexar_block; RELEASE nexar_block", nullptr, nullptr,
                     nullptr);
        throw;
    }
    execPlain(db_, "RELEASE nexar_block");
    return std::make_unique<DoneCursor>(changes);
}

void SqliteConnection::enableRole(const oracle::Translation& tr) {
    oracle::enableRole(db_, oracle_->session, tr.role, tr.password);
}

// The dialect's reading of the declared type is the one source: both drivers then agree.
FieldType fieldTypeFromDeclared(const char* declaredType) {
    if (!declaredType)
        return FieldType::Unknown;
    return fieldTypeOf(oracle::typeFromDeclared(QString::fromUtf8(declaredType)));
}

std::unique_ptr<SqliteConnection> SqliteConnection::adopt(sqlite3* handle) {
    if (!handle)
        throw EDatabaseError(QStringLiteral("No database handle to attach to"));
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(handle, false));
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString& path) {
    if (path.isEmpty())
        throw EDatabaseError(QStringLiteral("No database file named in \"SERVER NAME\""));
    // Only the generator creates databases: a mistyped name must not leave an empty one behind.
    if (path != QLatin1String(":memory:") && !QFileInfo(path).isFile())
        throw EDatabaseError(
            QStringLiteral("Cannot open database %1: database file not found").arg(path));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close(db);
        throw EDatabaseError(QStringLiteral("Cannot open database %1: %2").arg(path, message));
    }
    sqlite3_busy_timeout(db, kLockWaitMilliseconds);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db, true));
}

SqliteConnection::~SqliteConnection() {
    oracle_->schemaQuery.reset();
    if (!owns_) {
        // the host's handle lives on: nothing may point into this object any more
        if (oracle_->limitsInstalled) {
            try {
                oracle::removeColumnLimits(db_);
            } catch (const EDatabaseError&) {
                // a handle that cannot drop them now keeps them until it closes
            }
        }
        oracle_->session.uninstall();
        oracle::unregisterOracleFunctions(db_);
    }
    oracle_.reset();
    if (owns_)
        sqlite3_close_v2(db_);
}

QString SqliteConnection::sessionDateFormat() const {
    return oracle_->session.dateFormat();
}

void SqliteConnection::interrupt() {
    sqlite3_interrupt(db_);
}

std::unique_ptr<Cursor> SqliteConnection::execute(const QString& sql, const ParamList& params) {
    refreshIfSchemaChanged();
    const std::shared_ptr<const oracle::Translation> tr = translation(sql, params);
    if ((tr->kind == oracle::Translation::Kind::Block ||
         tr->kind == oracle::Translation::Kind::Dml) &&
        !oracle_->limitsInstalled) {
        oracle::installColumnLimits(db_);
        oracle_->limitsInstalled = true;
    }
    switch (tr->kind) {
    case oracle::Translation::Kind::Block:
        return runBlock(*tr, params);
    case oracle::Translation::Kind::SetRole:
        enableRole(*tr);
        return std::make_unique<DoneCursor>(0);
    case oracle::Translation::Kind::Ddl: {
        // DDL is SQLite's own; it only has to be recognised
        sqlite::SqliteStatement stmt = prepareWhole(db_, tr->main.sql);
        bindParams(db_, stmt.get(), params);
        auto cursor = std::make_unique<SqliteCursor>(db_, std::move(stmt));
        cursor->start();
        refreshIfSchemaChanged();
        return cursor;
    }
    default:
        break;
    }
    sqlite::SqliteStatement stmt = prepare(db_, tr->main.sql);
    bindTranslated(db_, stmt.get(), tr->main, params, oracle_->session);
    auto cursor = std::make_unique<TranslatedCursor>(db_, std::move(stmt), tr);
    cursor->start();
    if (tr->kind == oracle::Translation::Kind::Dml &&
        tr->main.sql.contains(QLatin1String(oracle::kRoutinesTable)))
        reloadRoutines();
    return cursor;
}

} // namespace nexar::db
