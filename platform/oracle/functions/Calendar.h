#pragma once

#include <QString>

namespace nexar::oracle {

// Oracle's calendar arithmetic on DATE values held as days since 1899-12-30 with the time of day
// as the fraction. Results outside years 1 to 9999 raise ORA-01841.

// What ROUND(date, fmt) and TRUNC(date, fmt) round or cut to.
enum class DateUnit {
    Century,   // CC, SCC: years 1901-2000 are one
    Year,      // SYYYY, YYYY, YEAR, SYEAR, YYY, YY, Y
    IsoYear,   // IYYY, IYY, IY, I: from the Monday of ISO week 1
    Quarter,   // Q
    Month,     // MONTH, MON, MM, RM
    Week,      // WW: weeks that start on the weekday of 1 January
    IsoWeek,   // IW: weeks from Monday
    MonthWeek, // W: weeks that start on the weekday of the month's first day
    Day,       // DDD, DD, J
    WeekStart, // DAY, DY, D: weeks from Sunday
    Hour,      // HH, HH12, HH24
    Minute     // MI
};

// The unit a format names, in any case; ORA-01899 for anything else.
DateUnit dateUnit(const QString& format);

double truncDate(double days, DateUnit unit);
// Rounds up from the middle of the unit: noon, the 16th day of a month, 1 July of a year, the
// 16th day of a quarter's second month, half a week, 30 minutes, 30 seconds.
double roundDate(double days, DateUnit unit);

// ADD_MONTHS: the same day months later, the time kept; a last day of a month (or a day the
// target month lacks) gives the target's last day.
double addMonths(double days, int months);
// A date plus an INTERVAL YEAR TO MONTH: the same day of the month, which must exist there
// (ORA-01839), unlike ADD_MONTHS.
double addIntervalMonths(double days, int months);
// LAST_DAY: the last day of the date's month, the time kept.
double lastDay(double days);
// MONTHS_BETWEEN(a, b): whole months when both dates fall on the same day of the month or both on
// the last day of their months; otherwise the rest in days (the time included) over 31.
double monthsBetween(double a, double b);

} // namespace nexar::oracle
