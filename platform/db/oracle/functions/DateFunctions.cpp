/*
 * Date functions on Oracle's terms: dates are day numbers in doubles, printed or parsed through
 * the session's date format or an explicit format. A NULL format argument makes the result NULL.
 * Date results pass through checkedDate, which keeps them to years Oracle allows. TRUNC works on
 * whole days counted from 1899-12-30.
 */
#include "platform/db/oracle/functions/Arguments.h"
#include "platform/db/oracle/functions/Scalars.h"

#include "platform/db/oracle/Errors.h"
#include "platform/db/oracle/Formats.h"
#include "platform/db/oracle/Session.h"

#include <QDate>
#include <cmath>
#include <sqlite3.h>

namespace nexar::db::oracle::sqlfn {

void dateText(sqlite3_context* ctx, int, Args argv) {
    // A number is taken as a date and printed in the session's date format; any other value is
    // printed as text.
    if (!isNumber(argv[0])) {
        resultText(ctx, textArg(argv[0]).value_or(QString()));
        return;
    }
    resultBytes(ctx, formatDateUtf8(sqlite3_value_double(argv[0]), session(ctx).dateFormat()));
}

void toChar(sqlite3_context* ctx, int argc, Args argv) {
    if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // With no format, TO_CHAR prints the value the way textArg reads it: numbers in Oracle's way
    // and '' as NULL.
    if (argc == 1)
        return resultText(ctx, textArg(argv[0]).value_or(QString()));
    const std::optional<double> v = numArg(argv[0]);
    if (!v)
        return sqlite3_result_null(ctx);
    const std::optional<QString> format = formatArg(ctx, argv, 1);
    if (!format) // an empty text format is NULL too
        return sqlite3_result_null(ctx);
    resultText(ctx, formatNumber(*v, *format));
}

void toCharDate(sqlite3_context* ctx, int argc, Args argv) {
    if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const std::optional<double> d = dateArg(ctx, argv[0]);
    if (!d)
        return sqlite3_result_null(ctx);
    resultBytes(ctx, formatDateUtf8(*d, dateFormatArg(ctx, argc, argv)));
}

void toDate(sqlite3_context* ctx, int argc, Args argv) {
    const std::optional<QString> s = textArg(argv[0]);
    // A NULL or '' source, or an explicit NULL format, gives NULL without any parsing.
    if (!s || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL))
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, parseDate(*s, dateFormatArg(ctx, argc, argv)));
}

// Date arithmetic: the result, refused outside Oracle's years.
void checkedDateResult(sqlite3_context* ctx, int, Args argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, checkedDate(sqlite3_value_double(argv[0])));
}

void truncDate(sqlite3_context* ctx, int argc, Args argv) {
    const std::optional<double> d = dateArg(ctx, argv[0]);
    if (!d)
        return sqlite3_result_null(ctx);
    const QString f =
        argc > 1 ? textArg(argv[1]).value_or(QString()).toUpper() : QStringLiteral("DD");
    // The small epsilon keeps a value a hair below a whole day from flooring to the day before.
    const double day = std::floor(checkedDate(*d) + 1e-9);
    // Day numbers count from 1899-12-30, so day 1 is 1899-12-31.
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(day));
    double out;
    if (f == QLatin1String("DD") || f == QLatin1String("DDD") || f == QLatin1String("J"))
        out = day;
    else if (f == QLatin1String("MM") || f == QLatin1String("MON") || f == QLatin1String("MONTH"))
        out = day - (date.day() - 1);
    else if (f == QLatin1String("YYYY") || f == QLatin1String("YEAR") || f == QLatin1String("YY") ||
             f == QLatin1String("Y") || f == QLatin1String("RR") || f == QLatin1String("RRRR"))
        out = day - (date.dayOfYear() - 1);
    else if (f == QLatin1String("HH") || f == QLatin1String("HH24") || f == QLatin1String("HH12"))
        out = std::floor(*d * 24 + 1e-7) / 24;
    else if (f == QLatin1String("MI"))
        out = std::floor(*d * 1440 + 1e-6) / 1440;
    else
        raiseOra(1898, QStringLiteral("too many precision specifiers"));
    // Example: MM on a date whose day of month is 17 gives day − 16, the first of that month at
    // midnight.
    sqlite3_result_double(ctx, out);
}

} // namespace nexar::db::oracle::sqlfn
