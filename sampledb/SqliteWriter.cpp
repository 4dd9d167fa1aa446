#include "sampledb/SqliteWriter.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/db/SqliteConnection.h"
#include "platform/oracle/catalog/ColumnLimits.h"
#include "platform/oracle/catalog/Session.h"
#include "platform/oracle/functions/RegisterFunctions.h"

#include <QFile>
#include <QRegularExpression>
#include <sqlite3.h>

namespace nexar::sampledb {

namespace {

[[noreturn]] void fail(sqlite3* db, const QString& context) {
    throw EDatabaseError(context + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db)));
}

void daysFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    double days = 0;
    if (!raw || !parseIsoDays(QString::fromUtf8(raw), days)) {
        sqlite3_result_error(ctx, "DAYS: expected 'yyyy-mm-dd[ hh:mm[:ss]]'", -1);
        return;
    }
    sqlite3_result_double(ctx, days);
}

} // namespace

bool parseIsoDays(const QString& text, double& days) {
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?: (\d{2}):(\d{2})(?::(\d{2}))?)?$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return false;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int h = m.captured(4).toInt(), mi = m.captured(5).toInt(), s = m.captured(6).toInt();
    if (!date.isValid() || h > 23 || mi > 59 || s > 59)
        return false;
    days = datetime::fromParts(date.year(), date.month(), date.day(), h, mi, s);
    return true;
}

Statement::Statement(sqlite3* db, const QString& sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt_, nullptr) != SQLITE_OK)
        fail(db, sql.left(80));
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::run(std::initializer_list<Variant> values) {
    sqlite3_reset(stmt_);
    int i = 1;
    for (const Variant& v : values) {
        switch (v.type()) {
        case Variant::Type::Null:
            sqlite3_bind_null(stmt_, i);
            break;
        case Variant::Type::Number:
        case Variant::Type::DateTime:
            sqlite3_bind_double(stmt_, i, v.toDouble());
            break;
        case Variant::Type::Text: {
            const QByteArray utf8 = v.toString().toUtf8();
            sqlite3_bind_text(stmt_, i, utf8.constData(), static_cast<int>(utf8.size()),
                              SQLITE_TRANSIENT);
            break;
        }
        case Variant::Type::Blob: {
            const QByteArray bytes = v.toBlob();
            sqlite3_bind_blob(stmt_, i, bytes.constData(), static_cast<int>(bytes.size()),
                              SQLITE_TRANSIENT);
            break;
        }
        }
        ++i;
    }
    if (sqlite3_step(stmt_) != SQLITE_DONE)
        fail(db_, QString::fromUtf8(sqlite3_sql(stmt_)).left(80));
}

SqliteWriter::SqliteWriter(const QString& path) {
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_close(db_);
        throw EDatabaseError(QStringLiteral("cannot create %1: %2").arg(path, message));
    }
    sqlite3_busy_timeout(db_, db::kLockWaitMilliseconds);
    sqlite3_create_function(db_, "DAYS", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            daysFunction, nullptr, nullptr);
}

SqliteWriter::~SqliteWriter() {
    sqlite3_close(db_);
}

void SqliteWriter::enforceColumnLimits() {
    if (!session_) {
        session_ = std::make_unique<oracle::SessionState>(db_);
        oracle::registerOracleFunctions(db_, session_.get());
    }
    oracle::installColumnLimits(db_);
}

void SqliteWriter::exec(const QString& script) {
    char* error = nullptr;
    if (sqlite3_exec(db_, script.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        throw EDatabaseError(message);
    }
}

void SqliteWriter::execResource(const QString& resourcePath) {
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("missing script %1").arg(resourcePath));
    try {
        exec(QString::fromUtf8(file.readAll()));
    } catch (const EDatabaseError& e) {
        throw EDatabaseError(resourcePath + QStringLiteral(": ") + e.message());
    }
}

} // namespace nexar::sampledb
