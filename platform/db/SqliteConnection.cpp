#include "platform/db/SqliteConnection.h"

#include "platform/core/Exception.h"

#include <QByteArray>
#include <sqlite3.h>

namespace nexar::db {

namespace {

[[noreturn]] void fail(sqlite3* db, const QString& context = {}) {
    QString message = QString::fromUtf8(sqlite3_errmsg(db));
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
            throw EDatabaseError(QStringLiteral("ORA-01008: not all variables bound (%1)").arg(name));
        bindValue(db, stmt, i, *p);
    }
}

class SqliteCursor : public Cursor {
public:
    SqliteCursor(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}

    // Runs the statement up to its first row; DML runs to completion.
    void start() {
        step();
        const int n = sqlite3_column_count(stmt_);
        for (int i = 0; i < n; ++i) {
            ColumnInfo c;
            c.name = QString::fromUtf8(sqlite3_column_name(stmt_, i));
            c.type = fieldTypeFromDeclared(sqlite3_column_decltype(stmt_, i));
            if (c.type == FieldType::Unknown)
                c.type = hasRow_ ? typeOfStorage(sqlite3_column_type(stmt_, i)) : FieldType::Text;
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

    ~SqliteCursor() override { sqlite3_finalize(stmt_); }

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
            sqlite3_value* value = sqlite3_column_value(stmt_, i);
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
        const int rc = sqlite3_step(stmt_);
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
    sqlite3_stmt* stmt_;
    QList<ColumnInfo> columns_;
    std::vector<bool> isDate_;
    bool hasRow_ = false;
    bool pending_ = false; // a stepped row not yet handed out
    qint64 changes_ = 0;
};

} // namespace

FieldType fieldTypeFromDeclared(const char* declaredType) {
    if (!declaredType)
        return FieldType::Unknown;
    const QByteArray t = QByteArray(declaredType).toUpper();
    if (t.contains("DATE") || t.contains("TIME"))
        return FieldType::DateTime;
    if (t.contains("CHAR") || t.contains("TEXT") || t.contains("CLOB"))
        return FieldType::Text;
    if (t.contains("BLOB") || t.contains("RAW"))
        return FieldType::Blob;
    if (t.contains("NUM") || t.contains("INT") || t.contains("REAL") || t.contains("FLOA") ||
        t.contains("DOUB") || t.contains("DEC"))
        return FieldType::Float;
    return FieldType::Unknown;
}

std::unique_ptr<SqliteConnection> SqliteConnection::adopt(sqlite3* handle) {
    if (!handle)
        throw EDatabaseError(QStringLiteral("No database handle to attach to"));
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(handle, false));
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString& path) {
    if (path.isEmpty())
        throw EDatabaseError(QStringLiteral("No database file named in \"SERVER NAME\""));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        sqlite3_close(db);
        throw EDatabaseError(QStringLiteral("Cannot open database %1: %2").arg(path, message));
    }
    sqlite3_busy_timeout(db, 5000);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db, true));
}

SqliteConnection::~SqliteConnection() {
    if (owns_)
        sqlite3_close_v2(db_);
}

std::unique_ptr<Cursor> SqliteConnection::execute(const QString& sql, const ParamList& params) {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr) !=
        SQLITE_OK)
        fail(db_);
    if (!stmt)
        throw EDatabaseError(QStringLiteral("ORA-00900: invalid SQL statement"));
    try {
        bindParams(db_, stmt, params);
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    auto cursor = std::make_unique<SqliteCursor>(db_, stmt);
    cursor->start();
    return cursor;
}

} // namespace nexar::db
