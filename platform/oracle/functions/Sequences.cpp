/*
 * Provides NEXTVAL and CURRVAL over the sequences table. NEXTVAL advances a row with one UPDATE
 * ... RETURNING and saves the returned number in the session under a per-name key. CURRVAL reads
 * that key back, so it answers only after NEXTVAL for the same name in the same session.
 */
#include "platform/oracle/functions/Arguments.h"
#include "platform/oracle/functions/Scalars.h"

#include "platform/oracle/Errors.h"
#include "platform/oracle/catalog/DatabaseObjects.h"
#include "platform/oracle/catalog/Session.h"
#include "platform/sqlite/SqliteStatement.h"

#include <cmath>
#include <sqlite3.h>

namespace nexar::oracle::sqlfn {

namespace {

// The name is used as given, so NEXTVAL and CURRVAL must spell it alike.
QString currvalKey(const QString& name) {
    return QStringLiteral("CURRVAL:") + name;
}

// Whole values under 9e15 return as INTEGER (42.0 gives 42); 2.5 or 1e16 stay REAL.
void resultWhole(sqlite3_context* ctx, double v) {
    if (std::trunc(v) == v && std::fabs(v) < 9e15)
        return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(v));
    sqlite3_result_double(ctx, v);
}

} // namespace

// (name): the sequence's next number, which CURRVAL then answers in this session
void nextval(sqlite3_context* ctx, int, Args argv) {
    const QString name = rawText(argv[0]);
    // Returns the value before the step: next_value 10 with increment 5 stores 15 and answers 10.
    static const QByteArray sql =
        QStringLiteral("UPDATE \"%1\" SET next_value = next_value + increment WHERE name = ?1 "
                       "RETURNING next_value - increment")
            .arg(QLatin1String(kSequencesTable))
            .toUtf8();
    sqlite::SqliteStatement stmt;
    const QByteArray key = name.toUtf8();
    std::optional<double> value;
    // A failed prepare leaves value empty and reports ORA-02289 as well.
    if (stmt.prepare(sqlite3_context_db_handle(ctx), sql.constData()) == SQLITE_OK) {
        sqlite3_bind_text(stmt.get(), 1, key.constData(), static_cast<int>(key.size()),
                          SQLITE_TRANSIENT);
        if (sqlite3_step(stmt.get()) == SQLITE_ROW)
            value = sqlite3_column_double(stmt.get(), 0);
        // Drains the statement so the update runs to completion.
        while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
        }
    }
    // No returned row means no sequence of that name.
    if (!value)
        raiseOra(2289, QStringLiteral("sequence does not exist"));
    session(ctx).setValue(currvalKey(name), *value);
    resultWhole(ctx, *value);
}

// (name): the number NEXTVAL last gave in this session
void currval(sqlite3_context* ctx, int, Args argv) {
    const QString name = rawText(argv[0]);
    const QVariant v = session(ctx).value(currvalKey(name));
    if (v.isNull())
        raiseOra(
            8002,
            QStringLiteral("sequence %1.CURRVAL is not yet defined in this session").arg(name));
    resultWhole(ctx, v.toDouble());
}

} // namespace nexar::oracle::sqlfn
