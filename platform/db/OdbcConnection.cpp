#include "platform/db/OdbcConnection.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/db/BindMarkers.h"
#include "platform/db/SecretMask.h"

#include <QDate>
#include <sql.h>
#include <sqlext.h>
#include <vector>

namespace nexar::db {

namespace {

QString diagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
    QStringList lines;
    SQLCHAR state[6];
    SQLINTEGER native = 0;
    SQLCHAR text[1024];
    SQLSMALLINT length = 0;
    for (SQLSMALLINT i = 1; SQLGetDiagRec(handleType, handle, i, state, &native, text, sizeof text,
                                          &length) == SQL_SUCCESS;
         ++i)
        lines << QString::fromUtf8(reinterpret_cast<const char*>(text));
    return lines.isEmpty() ? QStringLiteral("ODBC call failed") : lines.join(QLatin1Char('\n'));
}

// Raises with the driver's words; the password is masked should a driver echo it.
void check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const QString& secret = {}) {
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA)
        return;
    throw EDatabaseError(maskSecret(diagnostics(handleType, handle), secret));
}

FieldType typeOfSqlType(SQLSMALLINT t) {
    switch (t) {
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_BIGINT:
    case SQL_TINYINT:
    case SQL_BIT:
        return FieldType::Float;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIMESTAMP:
        return FieldType::DateTime;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return FieldType::Blob;
    default:
        return FieldType::Text;
    }
}

// The bound value of one marker; kept alive until the statement is freed.
struct BoundValue {
    SQLLEN indicator = 0;
    double number = 0;
    SQL_TIMESTAMP_STRUCT timestamp{};
    std::u16string text;
};

class OdbcCursor : public Cursor {
public:
    explicit OdbcCursor(SQLHDBC dbc) {
        check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_), SQL_HANDLE_DBC, dbc);
    }
    ~OdbcCursor() override { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }

    void run(const QString& oracleSql, const ParamList& params) {
        const MarkedStatement marked = toPositionalMarkers(oracleSql);
        const std::u16string text = marked.sql.toStdU16String();
        check(SQLPrepareW(stmt_, (SQLWCHAR*)text.c_str(), static_cast<SQLINTEGER>(text.size())),
              SQL_HANDLE_STMT, stmt_);
        values_.resize(marked.names.size());
        for (qsizetype i = 0; i < marked.names.size(); ++i) {
            const Param* p = params.find(marked.names[i]);
            if (!p)
                throw EDatabaseError(
                    QStringLiteral("ORA-01008: not all variables bound (%1)").arg(marked.names[i]));
            bind(static_cast<SQLUSMALLINT>(i + 1), *p, values_[i]);
        }
        check(SQLExecute(stmt_), SQL_HANDLE_STMT, stmt_);
        SQLSMALLINT count = 0;
        check(SQLNumResultCols(stmt_, &count), SQL_HANDLE_STMT, stmt_);
        for (SQLSMALLINT i = 1; i <= count; ++i) {
            SQLWCHAR name[256];
            SQLSMALLINT nameLength = 0, dataType = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            check(SQLDescribeColW(stmt_, i, name, 255, &nameLength, &dataType, &size, &digits,
                                  &nullable),
                  SQL_HANDLE_STMT, stmt_);
            columns_.append(
                {QString::fromUtf16(reinterpret_cast<const char16_t*>(name), nameLength),
                 typeOfSqlType(dataType)});
        }
        if (count == 0) {
            SQLLEN rows = 0;
            SQLRowCount(stmt_, &rows);
            affected_ = rows;
        }
    }

    const QList<ColumnInfo>& columns() const override { return columns_; }
    qint64 rowsAffected() const override { return affected_; }

    bool fetch(RowStore& store) override {
        if (done_ || columns_.isEmpty())
            return false;
        const SQLRETURN rc = SQLFetch(stmt_);
        if (rc == SQL_NO_DATA) {
            done_ = true;
            return false;
        }
        check(rc, SQL_HANDLE_STMT, stmt_);
        RowStore::Cell* cells = store.appendRow();
        for (int i = 0; i < columns_.size(); ++i)
            readColumn(store, cells[i], static_cast<SQLUSMALLINT>(i + 1), columns_[i].type);
        return true;
    }

private:
    void bind(SQLUSMALLINT index, const Param& p, BoundValue& v) {
        const Variant& value = p.value();
        SQLRETURN rc;
        if (value.isNull()) {
            v.indicator = SQL_NULL_DATA;
            rc = SQLBindParameter(stmt_, index, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0,
                                  nullptr, 0, &v.indicator);
        } else if (value.type() == Variant::Type::DateTime) {
            const QDateTime dt = datetime::toDateTime(value.toDouble());
            v.timestamp = {static_cast<SQLSMALLINT>(dt.date().year()),
                           static_cast<SQLUSMALLINT>(dt.date().month()),
                           static_cast<SQLUSMALLINT>(dt.date().day()),
                           static_cast<SQLUSMALLINT>(dt.time().hour()),
                           static_cast<SQLUSMALLINT>(dt.time().minute()),
                           static_cast<SQLUSMALLINT>(dt.time().second()),
                           0};
            v.indicator = sizeof v.timestamp;
            rc = SQLBindParameter(stmt_, index, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP,
                                  SQL_TYPE_TIMESTAMP, 19, 0, &v.timestamp, 0, &v.indicator);
        } else if (value.type() == Variant::Type::Number) {
            v.number = value.toDouble();
            v.indicator = 0;
            rc = SQLBindParameter(stmt_, index, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0,
                                  &v.number, 0, &v.indicator);
        } else {
            v.text = value.toString().toStdU16String();
            v.indicator = static_cast<SQLLEN>(v.text.size() * sizeof(char16_t));
            rc = SQLBindParameter(stmt_, index, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                  v.text.size() ? v.text.size() : 1, 0, v.text.data(), v.indicator,
                                  &v.indicator);
        }
        check(rc, SQL_HANDLE_STMT, stmt_);
    }

    void readColumn(RowStore& store, RowStore::Cell& cell, SQLUSMALLINT index, FieldType type) {
        SQLLEN indicator = 0;
        switch (type) {
        case FieldType::Float: {
            double d = 0;
            check(SQLGetData(stmt_, index, SQL_C_DOUBLE, &d, 0, &indicator), SQL_HANDLE_STMT,
                  stmt_);
            if (indicator != SQL_NULL_DATA) {
                cell.kind = RowStore::Kind::Number;
                cell.number = d;
            }
            return;
        }
        case FieldType::Date:
        case FieldType::DateTime: {
            SQL_TIMESTAMP_STRUCT ts{};
            check(SQLGetData(stmt_, index, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator),
                  SQL_HANDLE_STMT, stmt_);
            if (indicator != SQL_NULL_DATA) {
                cell.kind = RowStore::Kind::DateTime;
                cell.number =
                    datetime::fromParts(ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second);
            }
            return;
        }
        case FieldType::Blob: {
            const QByteArray bytes = readLong(index, SQL_C_BINARY, indicator);
            if (indicator != SQL_NULL_DATA)
                store.setBlob(cell, bytes.constData(), bytes.size());
            return;
        }
        default: {
            const QByteArray raw = readLong(index, SQL_C_WCHAR, indicator);
            if (indicator != SQL_NULL_DATA) {
                const QByteArray utf8 =
                    QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()),
                                       raw.size() / 2)
                        .toUtf8();
                store.setText(cell, utf8.constData(), utf8.size());
            }
            return;
        }
        }
    }

    // Reads a value of any length in pieces.
    QByteArray readLong(SQLUSMALLINT index, SQLSMALLINT cType, SQLLEN& indicator) {
        QByteArray out;
        char buffer[4096];
        const int terminator = cType == SQL_C_WCHAR ? 2 : 0;
        for (;;) {
            const SQLRETURN rc = SQLGetData(stmt_, index, cType, buffer, sizeof buffer, &indicator);
            if (rc == SQL_NO_DATA)
                break;
            check(rc, SQL_HANDLE_STMT, stmt_);
            if (indicator == SQL_NULL_DATA)
                return {};
            const SQLLEN room = static_cast<SQLLEN>(sizeof buffer) - terminator;
            const SQLLEN got = (indicator == SQL_NO_TOTAL || indicator > room) ? room : indicator;
            out.append(buffer, got);
            if (rc == SQL_SUCCESS)
                break;
        }
        indicator = 0;
        return out;
    }

    SQLHSTMT stmt_ = SQL_NULL_HSTMT;
    QList<ColumnInfo> columns_;
    std::vector<BoundValue> values_;
    qint64 affected_ = 0;
    bool done_ = false;
};

} // namespace

std::unique_ptr<OdbcConnection> OdbcConnection::adopt(void* hdbc) {
    if (!hdbc)
        throw EDatabaseError(QStringLiteral("No database handle to attach to"));
    return std::unique_ptr<OdbcConnection>(new OdbcConnection(nullptr, hdbc, false));
}

std::unique_ptr<OdbcConnection> OdbcConnection::connect(const QString& server, const QString& user,
                                                        const QString& password) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw EDatabaseError(QStringLiteral("Cannot allocate an ODBC environment"));
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    try {
        check(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc), SQL_HANDLE_ENV, env);
        SQLRETURN rc;
        if (server.contains(QLatin1Char('='))) {
            QString connection = server;
            if (!user.isEmpty())
                connection += QStringLiteral(";UID=") + user;
            if (!password.isEmpty())
                connection += QStringLiteral(";PWD=") + password;
            std::u16string text = connection.toStdU16String();
            rc = SQLDriverConnectW(dbc, nullptr, (SQLWCHAR*)text.data(),
                                   static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr,
                                   SQL_DRIVER_NOPROMPT);
        } else {
            std::u16string dsn = server.toStdU16String(), uid = user.toStdU16String(),
                           pwd = password.toStdU16String();
            rc = SQLConnectW(dbc, (SQLWCHAR*)dsn.data(), static_cast<SQLSMALLINT>(dsn.size()),
                             (SQLWCHAR*)uid.data(), static_cast<SQLSMALLINT>(uid.size()),
                             (SQLWCHAR*)pwd.data(), static_cast<SQLSMALLINT>(pwd.size()));
        }
        check(rc, SQL_HANDLE_DBC, dbc, password);
    } catch (...) {
        if (dbc)
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        throw;
    }
    return std::unique_ptr<OdbcConnection>(new OdbcConnection(env, dbc, true));
}

OdbcConnection::~OdbcConnection() {
    if (!owns_)
        return;
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

std::unique_ptr<Cursor> OdbcConnection::execute(const QString& sql, const ParamList& params) {
    auto cursor = std::make_unique<OdbcCursor>(dbc_);
    cursor->run(sql, params);
    return cursor;
}

} // namespace nexar::db
