/*
 * Implements Oracle's date SQL functions as SQLite callbacks: conversion between day counts and
 * text (TO_CHAR, TO_DATE and the session's default date text), date arithmetic (ADD_MONTHS,
 * NEXT_DAY, LAST_DAY, MONTHS_BETWEEN, TRUNC, ROUND) and EXTRACT. Each callback reads its arguments
 * through the Arguments helpers and answers NULL when a needed argument comes back empty or is SQL
 * NULL. The calendar and formatting work goes to functions in the oracle namespace. Dates travel
 * as doubles counting days, the fraction being the time of day, so adding whole days keeps the
 * clock time. Invalid input raises Oracle errors through raiseOra.
 */
#include "platform/oracle/functions/Arguments.h"
#include "platform/oracle/functions/Scalars.h"

#include "platform/core/DateTime.h"
#include "platform/oracle/Errors.h"
#include "platform/oracle/catalog/Session.h"
#include "platform/oracle/functions/Calendar.h"
#include "platform/oracle/functions/DateFormat.h"
#include "platform/oracle/functions/NumberFormat.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace nexar::oracle::sqlfn {

namespace {

// The order matters: partArg rejects any part greater than Day for a DATE source, so the time
// parts must stay after Day.
enum class Part { Year, Month, Day, Hour, Minute, Second };

// The part EXTRACT asks for, read once per statement; ORA-30076 for one a DATE lacks.
Part partArg(sqlite3_context* ctx, Args argv, bool timestamp) {
    // Slot 0 holds the Part parsed on an earlier call when SQLite keeps auxdata for a constant
    // argument; SQLite may discard it at any time, so the else branch parses the name again.
    const Part* kept = static_cast<const Part*>(sqlite3_get_auxdata(ctx, 0));
    Part part;
    if (kept) {
        part = *kept;
    } else {
        static const std::pair<const char*, Part> names[] = {
            {"YEAR", Part::Year}, {"MONTH", Part::Month},   {"DAY", Part::Day},
            {"HOUR", Part::Hour}, {"MINUTE", Part::Minute}, {"SECOND", Part::Second}};
        // A NULL field name reads as no text, which matches none of the six names and so raises
        // ORA-30076.
        const QString name = textArg(argv[0]).value_or(QString()).trimmed();
        const auto* found = std::find_if(std::begin(names), std::end(names), [&](const auto& n) {
            return name.compare(QLatin1String(n.first), Qt::CaseInsensitive) == 0;
        });
        if (found == std::end(names))
            raiseOra(30076, QStringLiteral("invalid extract field for extract source"));
        part = found->second;
        // SQLite owns the heap copy from here and runs the lambda to delete it when it drops the
        // auxdata.
        sqlite3_set_auxdata(ctx, 0, new Part(part), [](void* p) { delete static_cast<Part*>(p); });
    }
    // This runs on every call, cached or not, because the cache holds only the part and not the
    // kind of source.
    if (!timestamp && part > Part::Day)
        raiseOra(30076, QStringLiteral("invalid extract field for extract source"));
    return part;
}

} // namespace

// Text passes through unchanged; a number is taken as a day count and written with the session's
// NLS date format and date language, straight into UTF-8 bytes.
void dateText(sqlite3_context* ctx, int, Args argv) {
    if (!isNumber(argv[0])) {
        resultText(ctx, textArg(argv[0]).value_or(QString()));
        return;
    }
    resultBytes(ctx, formatDateUtf8(sqlite3_value_double(argv[0]), session(ctx).dateFormat(),
                                    session(ctx).dateLanguage()));
}

// A NULL format yields NULL before the value is even looked at; with one argument the value is
// returned as text.
void toChar(sqlite3_context* ctx, int argc, Args argv) {
    if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    if (argc == 1)
        return resultText(ctx, textArg(argv[0]).value_or(QString()));
    // A value that numArg cannot read as a number gives NULL, not an error.
    const std::optional<double> v = numArg(argv[0]);
    if (!v)
        return sqlite3_result_null(ctx);
    const std::optional<QString> format = formatArg(ctx, argv, 1);
    if (!format) // an empty text format is NULL too
        return sqlite3_result_null(ctx);
    // A NULL third argument (the NLS parameters) also makes the whole result NULL.
    if (argc > 2 && sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, formatNumber(*v, *format, numericArg(ctx, argc, argv, 2)));
}

// TO_CHAR for dates: a NULL format or NULL NLS argument gives NULL whatever the date is.
void toCharDate(sqlite3_context* ctx, int argc, Args argv) {
    if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const std::optional<double> d = dateArg(ctx, argv[0]);
    if (!d)
        return sqlite3_result_null(ctx);
    if (argc > 2 && sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultBytes(ctx, formatDateUtf8(*d, dateFormatArg(ctx, argc, argv),
                                    dateLanguageArg(ctx, argc, argv, 2)));
}

// The result is the raw day count; malformed text raises the ORA error that parseDate chooses.
void toDate(sqlite3_context* ctx, int argc, Args argv) {
    const std::optional<QString> s = textArg(argv[0]);
    if (!s || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL))
        return sqlite3_result_null(ctx);
    if (argc > 2 && sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    sqlite3_result_double(
        ctx, parseDate(*s, dateFormatArg(ctx, argc, argv), dateLanguageArg(ctx, argc, argv, 2)));
}

// Date arithmetic: the result, refused outside Oracle's years.
void checkedDateResult(sqlite3_context* ctx, int, Args argv) {
    // Any non-NULL value is read as a double and passed through checkedDate, which raises
    // ORA-01841 for days outside years 1 to 9999.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, checkedDate(sqlite3_value_double(argv[0])));
}

// A NULL date or a unit that dateUnitArg cannot supply gives NULL.
void truncDate(sqlite3_context* ctx, int argc, Args argv) {
    const std::optional<double> d = dateArg(ctx, argv[0]);
    const std::optional<DateUnit> unit = dateUnitArg(ctx, argc, argv, 1);
    if (!d || !unit)
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, oracle::truncDate(*d, *unit));
}

// ±2e5 months is about 16,667 years, so a clamped count still lands past year 9999 and fails in
// the calendar call.
void addMonths(sqlite3_context* ctx, int, Args argv) {
    const std::optional<double> d = dateArg(ctx, argv[0]);
    const std::optional<double> n = numArg(argv[1]);
    if (!d || !n)
        return sqlite3_result_null(ctx);
    // a count past any year Oracle holds fails there, without overflowing an int
    sqlite3_result_double(ctx, oracle::addMonths(*d, clampedInt(std::clamp(*n, -2e5, 2e5))));
}

// Same argument handling and clamp as addMonths; only the calendar call differs.
void addIntervalMonths(sqlite3_context* ctx, int, Args argv) {
    const std::optional<double> d = dateArg(ctx, argv[0]);
    const std::optional<double> n = numArg(argv[1]);
    if (!d || !n)
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx,
                          oracle::addIntervalMonths(*d, clampedInt(std::clamp(*n, -2e5, 2e5))));
}

// NEXT_DAY(date, day name): the first later date that falls on that day, at the same time; the
// name in full or its first three letters, in English
void nextDay(sqlite3_context* ctx, int, Args argv) {
    const std::optional<double> d = dateArg(ctx, argv[0]);
    const auto name = textArg(argv[1]);
    if (!d || !name)
        return sqlite3_result_null(ctx);
    // Listed from Monday so that index i + 1 equals QDate::dayOfWeek's number for the same day.
    static const char* const days[] = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                       "FRIDAY", "SATURDAY", "SUNDAY"};
    const QString wanted = name->trimmed().toUpper();
    // Zero means no match, since a match sets a number from 1 to 7.
    int target = 0;
    // The first day whose name starts with the text wins, and any leading part of three or more
    // letters matches: "THUR" gives 4, "TU" gives nothing.
    for (int i = 0; i < 7 && !target; ++i) {
        const QString day = QString::fromLatin1(days[i]);
        if (wanted.size() >= 3 && day.startsWith(wanted))
            target = i + 1;
    }
    if (!target)
        raiseOra(1846, QStringLiteral("not a valid day of the week"));
    const int today = datetime::toDate(*d).dayOfWeek(); // Monday 1 ... Sunday 7
    // The +6 keeps the left operand non-negative and the result in 1..7, so the same weekday moves
    // a whole week ahead. Wednesday (3) to Monday (1): (1 - 3 + 6) % 7 + 1 = 5 days; Monday to
    // Monday: 6 % 7 + 1 = 7.
    const int ahead = (target - today + 6) % 7 + 1;
    // Adding whole days leaves the fraction, so the time of day is kept.
    sqlite3_result_double(ctx, *d + ahead);
}

// A NULL date passes nullopt to resultNumber instead of calling the calendar function.
void lastDay(sqlite3_context* ctx, int, Args argv) {
    const std::optional<double> d = dateArg(ctx, argv[0]);
    resultNumber(ctx, d ? std::optional(oracle::lastDay(*d)) : std::nullopt);
}

// Both dates must be present; the order a, b is handed to oracle::monthsBetween as given.
void monthsBetween(sqlite3_context* ctx, int, Args argv) {
    const std::optional<double> a = dateArg(ctx, argv[0]);
    const std::optional<double> b = dateArg(ctx, argv[1]);
    resultNumber(ctx, a && b ? std::optional(oracle::monthsBetween(*a, *b)) : std::nullopt);
}

void roundDate(sqlite3_context* ctx, int argc, Args argv) {
    const std::optional<double> d = dateArg(ctx, argv[0]);
    const std::optional<DateUnit> unit = dateUnitArg(ctx, argc, argv, 1);
    if (!d || !unit)
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, oracle::roundDate(*d, *unit));
}

// argv[0] is the field name, argv[1] the source, and an optional argv[2] names the source type;
// only "TIMESTAMP", in any case, allows HOUR, MINUTE and SECOND.
void extract(sqlite3_context* ctx, int argc, Args argv) {
    const bool timestamp = argc > 2 && textArg(argv[2]).value_or(QString()).compare(
                                           QLatin1String("TIMESTAMP"), Qt::CaseInsensitive) == 0;
    // The field is checked before the date is read, so a bad field raises ORA-30076 even when the
    // date is NULL.
    const Part part = partArg(ctx, argv, timestamp);
    const std::optional<double> d = dateArg(ctx, argv[1]);
    if (!d)
        return sqlite3_result_null(ctx);
    // Rounding to whole seconds before splitting makes 23:59:59.6 count as 00:00:00 of the next
    // day, so every part comes from the same rounded instant.
    const QDateTime when = datetime::toDateTime(datetime::roundToSeconds(checkedDate(*d)));
    int value = 0;
    switch (part) {
    case Part::Year:
        value = when.date().year();
        break;
    case Part::Month:
        value = when.date().month();
        break;
    case Part::Day:
        value = when.date().day();
        break;
    case Part::Hour:
        value = when.time().hour();
        break;
    case Part::Minute:
        value = when.time().minute();
        break;
    case Part::Second:
        value = when.time().second();
        break;
    }
    sqlite3_result_int(ctx, value);
}

} // namespace nexar::oracle::sqlfn
