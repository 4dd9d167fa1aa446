#include "platform/db/OdbcStatement.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/db/SecretMask.h"

#include <QDate>
#include <QStringList>
#include <sql.h>
#include <sqlext.h>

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

// Reads a value of any length in pieces.
QByteArray readLong(SQLHSTMT stmt, SQLUSMALLINT index, SQLSMALLINT cType, SQLLEN& indicator) {
    QByteArray out;
    char buffer[4096];
    const int terminator = cType == SQL_C_WCHAR ? 2 : 0;
    for (;;) {
        const SQLRETURN rc = SQLGetData(stmt, index, cType, buffer, sizeof buffer, &indicator);
        if (rc == SQL_NO_DATA)
            break;
        checkOdbc(rc, SQL_HANDLE_STMT, stmt);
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

void readNumber(SQLHSTMT stmt, RowStore::Cell& cell, SQLUSMALLINT index, RowStore::Kind kind) {
    SQLLEN indicator = 0;
    double d = 0;
    checkOdbc(SQLGetData(stmt, index, SQL_C_DOUBLE, &d, 0, &indicator), SQL_HANDLE_STMT, stmt);
    if (indicator != SQL_NULL_DATA) {
        cell.kind = kind;
        cell.number = d;
    }
}

void readColumn(SQLHSTMT stmt, RowStore& store, RowStore::Cell& cell, SQLUSMALLINT index,
                FieldType type, bool datesAsDays) {
    SQLLEN indicator = 0;
    switch (type) {
    case FieldType::Float:
        return readNumber(stmt, cell, index, RowStore::Kind::Number);
    case FieldType::Date:
    case FieldType::DateTime: {
        if (datesAsDays)
            return readNumber(stmt, cell, index, RowStore::Kind::DateTime);
        SQL_TIMESTAMP_STRUCT ts{};
        checkOdbc(SQLGetData(stmt, index, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator),
                  SQL_HANDLE_STMT, stmt);
        if (indicator != SQL_NULL_DATA) {
            cell.kind = RowStore::Kind::DateTime;
            cell.number =
                datetime::fromParts(ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second);
        }
        return;
    }
    case FieldType::Blob: {
        const QByteArray bytes = readLong(stmt, index, SQL_C_BINARY, indicator);
        if (indicator != SQL_NULL_DATA)
            store.setBlob(cell, bytes.constData(), bytes.size());
        return;
    }
    default: {
        const QByteArray raw = readLong(stmt, index, SQL_C_WCHAR, indicator);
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

} // namespace

void checkOdbc(short rc, short handleType, void* handle, const QString& secret) {
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA)
        return;
    throw EDatabaseError(maskSecret(diagnostics(handleType, handle), secret));
}

// The bound value of one marker; kept alive until the statement is freed.
struct OdbcCursor::Bound {
    SQLLEN indicator = 0;
    double number = 0;
    SQL_TIMESTAMP_STRUCT timestamp{};
    std::u16string text;
};

OdbcCursor::OdbcCursor(void* dbc) {
    checkOdbc(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_), SQL_HANDLE_DBC, dbc);
}

OdbcCursor::~OdbcCursor() {
    SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
}

void OdbcCursor::run(const QString& sql, std::vector<Variant> values, Reading reading) {
    values_ = std::move(values);
    reading_ = std::move(reading);
    const std::u16string text = sql.toStdU16String();
    checkOdbc(SQLPrepareW(stmt_, (SQLWCHAR*)text.c_str(), static_cast<SQLINTEGER>(text.size())),
              SQL_HANDLE_STMT, stmt_);
    bound_.resize(values_.size());
    for (std::size_t i = 0; i < values_.size(); ++i)
        bind(static_cast<SQLUSMALLINT>(i + 1), values_[i], bound_[i]);
    checkOdbc(SQLExecute(stmt_), SQL_HANDLE_STMT, stmt_);
    describe();
}

void OdbcCursor::describe() {
    SQLSMALLINT count = 0;
    checkOdbc(SQLNumResultCols(stmt_, &count), SQL_HANDLE_STMT, stmt_);
    const auto* described = reading_.translation ? &reading_.translation->columns : nullptr;
    for (SQLSMALLINT i = 1; i <= count; ++i) {
        SQLWCHAR name[256];
        SQLSMALLINT nameLength = 0, dataType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        checkOdbc(
            SQLDescribeColW(stmt_, i, name, 255, &nameLength, &dataType, &size, &digits, &nullable),
            SQL_HANDLE_STMT, stmt_);
        ColumnInfo c{QString::fromUtf16(reinterpret_cast<const char16_t*>(name), nameLength),
                     typeOfSqlType(dataType)};
        if (described && static_cast<SQLSMALLINT>(described->size()) == count) {
            const oracle::OutputColumn& d = (*described)[i - 1];
            c.name = d.name;
            if (fieldTypeOf(d.type) != FieldType::Unknown)
                c.type = fieldTypeOf(d.type);
        }
        columns_.append(c);
    }
    if (count == 0) {
        SQLLEN rows = 0;
        SQLRowCount(stmt_, &rows);
        affected_ = rows;
    }
}

bool OdbcCursor::fetch(RowStore& store) {
    if (done_ || columns_.isEmpty())
        return false;
    const SQLRETURN rc = SQLFetch(stmt_);
    if (rc == SQL_NO_DATA) {
        done_ = true;
        return false;
    }
    checkOdbc(rc, SQL_HANDLE_STMT, stmt_);
    RowStore::Cell* cells = store.appendRow();
    for (int i = 0; i < columns_.size(); ++i)
        readColumn(stmt_, store, cells[i], static_cast<SQLUSMALLINT>(i + 1), columns_[i].type,
                   reading_.datesAsDays);
    return true;
}

void OdbcCursor::bind(unsigned short index, const Variant& value, Bound& v) {
    SQLRETURN rc;
    const bool asNumber = value.type() == Variant::Type::Number ||
                          (reading_.datesAsDays && value.type() == Variant::Type::DateTime);
    if (value.isNull()) {
        v.indicator = SQL_NULL_DATA;
        rc = SQLBindParameter(stmt_, index, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0,
                              nullptr, 0, &v.indicator);
    } else if (asNumber) {
        v.number = value.toDouble();
        v.indicator = 0;
        rc = SQLBindParameter(stmt_, index, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0,
                              &v.number, 0, &v.indicator);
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
    } else {
        v.text = value.toString().toStdU16String();
        v.indicator = static_cast<SQLLEN>(v.text.size() * sizeof(char16_t));
        rc = SQLBindParameter(stmt_, index, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                              v.text.size() ? v.text.size() : 1, 0, v.text.data(), v.indicator,
                              &v.indicator);
    }
    checkOdbc(rc, SQL_HANDLE_STMT, stmt_);
}

} // namespace nexar::db
