#pragma once

// Private to the SQL functions: how they read their arguments and give their results the way
// Oracle does ('' is NULL, numbers as Oracle writes them, text at most 4,000 bytes), and the guard
// that turns a failure into an SQL error. Not part of the module's contract.

#include "platform/core/Exception.h"
#include "platform/db/oracle/Calendar.h"
#include "platform/db/oracle/Errors.h"
#include "platform/db/oracle/Formats.h"
#include "platform/db/oracle/Limits.h"
#include "platform/db/oracle/Session.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sqlite3.h>

namespace nexar::db::oracle::sqlfn {

using Args = sqlite3_value**;
using Fn = void (*)(sqlite3_context*, int, Args);

inline SessionState& session(sqlite3_context* ctx) {
    return *static_cast<SessionState*>(sqlite3_user_data(ctx));
}

inline bool isNumber(sqlite3_value* v) {
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

inline QString rawText(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

// A value where Oracle wants text: numbers in Oracle's way, '' as null.
inline std::optional<QString> textArg(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return numberText(sqlite3_value_double(v));
    case SQLITE_BLOB:
        raiseOra(932, QStringLiteral("inconsistent datatypes: expected CHAR got BLOB"));
    default: {
        QString s = rawText(v);
        if (s.isEmpty())
            return std::nullopt;
        return s;
    }
    }
}

inline std::optional<double> numArg(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return std::nullopt;
    if (isNumber(v))
        return sqlite3_value_double(v);
    const std::optional<QString> s = textArg(v);
    if (!s)
        return std::nullopt;
    return parseNumber(*s);
}

// Argument i as a number when there is one, def when the call leaves it out.
inline std::optional<double> numArgOr(int argc, Args argv, int i, double def) {
    return i < argc ? numArg(argv[i]) : std::optional<double>(def);
}

// Oracle's VARCHAR2 in SQL holds at most 4,000 bytes.
inline void requireTextSize(qsizetype bytes) {
    if (bytes > kMaxTextBytes)
        raiseOra(1489, QStringLiteral("result of string concatenation is too long"));
}

inline void resultText(sqlite3_context* ctx, const QString& s) {
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = s.toUtf8();
    requireTextSize(utf8.size());
    sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

inline void resultBytes(sqlite3_context* ctx, QByteArrayView bytes) {
    if (bytes.isEmpty())
        return sqlite3_result_null(ctx);
    requireTextSize(bytes.size());
    sqlite3_result_text(ctx, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

inline void resultNumber(sqlite3_context* ctx, std::optional<double> v) {
    if (v)
        sqlite3_result_double(ctx, *v);
    else
        sqlite3_result_null(ctx);
}

// A format argument is nearly always a literal: SQLite keeps its text with the statement while
// the argument stays the same, sparing a conversion on every row. Null when it is NULL or ''.
inline std::optional<QString> formatArg(sqlite3_context* ctx, Args argv, int i) {
    if (const auto* kept = static_cast<const std::optional<QString>*>(sqlite3_get_auxdata(ctx, i)))
        return *kept;
    std::optional<QString> text = textArg(argv[i]);
    sqlite3_set_auxdata(ctx, i, new std::optional<QString>(text),
                        [](void* p) { delete static_cast<std::optional<QString>*>(p); });
    return text;
}

// Session date from text or a date already.
inline std::optional<double> dateArg(sqlite3_context* ctx, sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return std::nullopt;
    if (isNumber(v))
        return sqlite3_value_double(v);
    const std::optional<QString> s = textArg(v);
    if (!s)
        return std::nullopt;
    return parseDate(*s, session(ctx).dateFormat());
}

// A position or count taken from a number, kept where an int holds it (a text is never longer):
// converting a huge or undefined double would be undefined behaviour.
inline int clampedInt(double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -1e9, 1e9));
}

// Oracle's refusal of an argument outside what the function takes.
[[noreturn]] inline void raiseOutOfRange(double value) {
    raiseOra(1428, QStringLiteral("argument '%1' is out of range").arg(numberText(value)));
}

// The unit of TRUNC or ROUND on a date (argument i, DD when left out), read once per statement;
// nothing when it is NULL.
inline std::optional<DateUnit> dateUnitArg(sqlite3_context* ctx, int argc, Args argv, int i) {
    if (argc <= i)
        return DateUnit::Day;
    if (const auto* kept = static_cast<const std::optional<DateUnit>*>(sqlite3_get_auxdata(ctx, i)))
        return *kept;
    const std::optional<QString> text = textArg(argv[i]);
    const std::optional<DateUnit> unit = text ? std::optional(dateUnit(*text)) : std::nullopt;
    sqlite3_set_auxdata(ctx, i, new std::optional<DateUnit>(unit),
                        [](void* p) { delete static_cast<std::optional<DateUnit>*>(p); });
    return unit;
}

// Runs a function body, turning any failure into an SQL error with the exception's text.
template <Fn F> void guarded(sqlite3_context* ctx, int argc, Args argv) {
    try {
        F(ctx, argc, argv);
    } catch (const Exception& e) {
        const QByteArray utf8 = e.message().toUtf8();
        sqlite3_result_error(ctx, utf8.constData(), static_cast<int>(utf8.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

} // namespace nexar::db::oracle::sqlfn
