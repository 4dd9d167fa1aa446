/*
 * Keeps one connection's session values in a temp table and caches them in this object. install()
 * creates the table and two SQL functions bound to this object, plus AFTER triggers that call
 * nexar_session_changed on every write, which clears loaded_. Each reader calls load() lazily when
 * the cache is stale. load() rereads every row and derives the date format, the number and
 * currency settings and the date language. setValue writes through the table, so routine bodies
 * and this object see the same values.
 */
#include "platform/oracle/catalog/Session.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/oracle/catalog/DatabaseObjects.h"
#include "platform/sqlite/SqliteStatement.h"

#include <sqlite3.h>

namespace nexar::oracle {

namespace {

// sqlite3_exec allocates the error text. It is copied into the exception and then freed, with a
// fallback message when none was returned.
void exec(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        throw EDatabaseError(message);
    }
}

// Fired by the temp triggers after any write to the session table. It only marks the cache stale,
// and the next accessor reloads.
void sessionChanged(sqlite3_context* ctx, int, sqlite3_value**) {
    static_cast<SessionState*>(sqlite3_user_data(ctx))->markChanged();
    sqlite3_result_null(ctx);
}

// A NULL key gives NULL. Cached doubles go out as REAL and every other value as text; load()
// caches only doubles and strings.
void sessionValue(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* session = static_cast<SessionState*>(sqlite3_user_data(ctx));
    const auto* key = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QVariant v = key ? session->value(QString::fromUtf8(key)) : QVariant();
    if (v.isNull()) {
        sqlite3_result_null(ctx);
    } else if (v.typeId() == QMetaType::Double) {
        sqlite3_result_double(ctx, v.toDouble());
    } else {
        const QByteArray utf8 = v.toString().toUtf8();
        sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
}

} // namespace

void SessionState::install() {
    // The schema-qualified name is the trigger target, so the triggers attach to the temp table.
    const QString table = QStringLiteral("temp.\"%1\"").arg(QLatin1String(kSessionTable));
    exec(db_, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS \"%1\"(key TEXT PRIMARY KEY, value)")
                  .arg(QLatin1String(kSessionTable)));
    // The user data is this object, so the object must stay alive until uninstall() removes the
    // functions.
    sqlite3_create_function_v2(db_, "nexar_session_changed", 0, SQLITE_UTF8, this, sessionChanged,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db_, "nexar_session", 1, SQLITE_UTF8, this, sessionValue, nullptr,
                               nullptr, nullptr);
    // One trigger for each kind of write, so a change made by this object or by a routine body
    // marks the cache stale.
    for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
        exec(db_,
             QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS \"NEXAR$SESSION_%1\" AFTER %1 ON %2 "
                            "BEGIN SELECT nexar_session_changed(); END")
                 .arg(QLatin1String(event), table));
    }
    // Forces the next read to reload the table.
    loaded_ = false;
}

void SessionState::uninstall() {
    // DROP errors are ignored. Registering the two functions again with null callbacks deletes
    // them, so no SQL can call into this object afterwards.
    for (const char* event : {"INSERT", "UPDATE", "DELETE"})
        sqlite3_exec(db_,
                     QStringLiteral("DROP TRIGGER IF EXISTS temp.\"NEXAR$SESSION_%1\"")
                         .arg(QLatin1String(event))
                         .toUtf8()
                         .constData(),
                     nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db_, "nexar_session_changed", 0, SQLITE_UTF8, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db_, "nexar_session", 1, SQLITE_UTF8, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
}

void SessionState::load() {
    // The cache is cleared first, so a key deleted from the table disappears from the cache. If
    // the prepare fails, the cache stays empty and every setting below takes its default.
    values_.clear();
    sqlite::SqliteStatement statement;
    const QByteArray sql = QStringLiteral("SELECT upper(key), value FROM temp.\"%1\"")
                               .arg(QLatin1String(kSessionTable))
                               .toUtf8();
    if (statement.prepare(db_, sql.constData()) == SQLITE_OK) {
        sqlite3_stmt* stmt = statement.get();
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QString key =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            // NULL values are left out, so value() reports them as unset. Integers are widened to
            // double, so an EMPRESA of 1 reads back as 1.0.
            switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                values_.insert(key, sqlite3_column_double(stmt, 1));
                break;
            default:
                values_.insert(key, QString::fromUtf8(reinterpret_cast<const char*>(
                                        sqlite3_column_text(stmt, 1))));
                break;
            }
        }
    }
    statement.reset();
    const QVariant format = values_.value(QString::fromLatin1(sessionkey::kDateFormat));
    // An unset NLS_DATE_FORMAT falls back to kDefaultDateFormat.
    dateFormat_ = format.isNull() ? QString::fromLatin1(kDefaultDateFormat) : format.toString();
    const auto text = [this](const char* key) {
        return values_.value(QString::fromLatin1(key)).toString();
    };
    // Each load starts from the NumberNls defaults. A key replaces its default only when it parses
    // or is non-empty, so an invalid NLS_NUMERIC_CHARACTERS keeps the default pair.
    numberNls_ = NumberNls{};
    if (const std::optional<NumericCharacters> chars =
            oracle::numericCharacters(text(sessionkey::kNumericCharacters))) {
        numberNls_.decimal = chars->decimal;
        numberNls_.group = chars->group;
    }
    if (const QString currency = text(sessionkey::kCurrency); !currency.isEmpty())
        numberNls_.currency = currency;
    if (const QString dual = text(sessionkey::kDualCurrency); !dual.isEmpty())
        numberNls_.dualCurrency = dual;
    // When the ISO currency is unset or not recognised, the default stays.
    numberNls_.isoCurrency =
        isoCurrencyOf(text(sessionkey::kIsoCurrency)).value_or(numberNls_.isoCurrency);
    dateLanguage_ = oracle::dateLanguage(text(sessionkey::kDateLanguage));
    // An unknown or unset language falls back to American, which keeps dateLanguage() from
    // dereferencing null after a load.
    if (!dateLanguage_)
        dateLanguage_ = &americanLanguage();
    loaded_ = true;
}

QVariant SessionState::value(const QString& key) {
    if (!loaded_)
        load();
    // load() stores keys upper-cased, so value("empresa") finds EMPRESA.
    return values_.value(key.toUpper());
}

void SessionState::setValue(const QString& key, const QVariant& value) {
    const QByteArray sql =
        QStringLiteral("INSERT OR REPLACE INTO temp.\"%1\"(key, value) VALUES (?1, ?2)")
            .arg(QLatin1String(kSessionTable))
            .toUtf8();
    const sqlite::SqliteStatement statement = sqlite::SqliteStatement::prepared(db_, sql);
    sqlite3_stmt* stmt = statement.get();
    const QByteArray k = key.toUpper().toUtf8();
    sqlite3_bind_text(stmt, 1, k.constData(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
    if (value.isNull()) {
        sqlite3_bind_null(stmt, 2);
    } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int) {
        sqlite3_bind_double(stmt, 2, value.toDouble());
    } else {
        const QByteArray v = value.toString().toUtf8();
        sqlite3_bind_text(stmt, 2, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db_)));
    // The cache is also marked stale here, so the next read reloads whether or not the triggers
    // are installed.
    loaded_ = false;
}

// The cached fields spare per-row callers a hash lookup and a parse, and they are recomputed only
// after a change.
QString SessionState::dateFormat() {
    if (!loaded_)
        load();
    return dateFormat_;
}

NumberNls SessionState::numberNls() {
    if (!loaded_)
        load();
    return numberNls_;
}

const DateLanguage& SessionState::dateLanguage() {
    if (!loaded_)
        load();
    return *dateLanguage_;
}

QString SessionState::user() {
    return value(QString::fromLatin1(sessionkey::kUser)).toString();
}

double SessionState::clockOffset() {
    return value(QString::fromLatin1(sessionkey::kClockOffset)).toDouble();
}

double SessionState::now() {
    // Dates count in days, so an offset of 0.5 moves SYSDATE twelve hours ahead before rounding to
    // seconds.
    return datetime::roundToSeconds(datetime::now() + clockOffset());
}

} // namespace nexar::oracle
