/*
 * Oracle's DATE arithmetic on day counts from 1899-12-30, done with QDate. Each public function
 * splits the count with momentOf into a calendar day and whole seconds, works on the QDate, and
 * joins the result again with daysOf. Both steps pass through checkedDate, so an input or result
 * outside Oracle's range raises ORA-01841. dateUnit turns a format name into a DateUnit, which
 * truncDate and roundDate hand to periodStart, and to nextPeriod when rounding up. The seconds are
 * kept by ADD_MONTHS, interval addition and LAST_DAY, and they count in MONTHS_BETWEEN.
 */
#include "platform/oracle/functions/Calendar.h"

#include "platform/core/DateTime.h"
#include "platform/oracle/Errors.h"
#include "platform/oracle/functions/DateFormat.h"

#include <QDate>
#include <cmath>

namespace nexar::oracle {

namespace {

// Also the size of the Day unit in secondsPer, which makes roundDate turn at noon.
constexpr qint64 kSecondsPerDay = 86400;

// A date as its calendar day and the seconds into it.
struct Moment {
    QDate date;
    // Always 0 to 86399, because momentOf moves a negative remainder into the day before.
    qint64 seconds;
};

const QDate& epoch() {
    // Day 0 of the count, built once on first use.
    static const QDate day(1899, 12, 30);
    return day;
}

Moment momentOf(double days) {
    // Rounds to the nearest second first, so a fraction a hair under a whole day becomes the next
    // midnight. Example: -0.25 gives a total of -21600. Division truncates, so whole is 0 and
    // seconds -21600; the correction makes that 64800 on 1899-12-29, which is 18:00 the day
    // before.
    const auto total = static_cast<qint64>(std::llround(checkedDate(days) * kSecondsPerDay));
    qint64 whole = total / kSecondsPerDay;
    qint64 seconds = total % kSecondsPerDay;
    if (seconds < 0) {
        seconds += kSecondsPerDay;
        --whole;
    }
    return {epoch().addDays(whole), seconds};
}

double daysOf(const QDate& date, qint64 seconds = 0) {
    // A time of 86400 seconds gives the next day's midnight, and roundDate relies on that.
    return checkedDate(static_cast<double>(epoch().daysTo(date)) +
                       static_cast<double>(seconds) / kSecondsPerDay);
}

QDate firstOfMonth(const QDate& d) {
    // Day 17 steps back 16 days to day 1.
    return d.addDays(1 - d.day());
}

// Weeks from Sunday: Oracle's first day of the week in the American territory.
int daysSinceSunday(const QDate& d) {
    // QDate numbers Monday 1 to Sunday 7; the remainder makes Sunday 0 and Saturday 6.
    return d.dayOfWeek() % 7;
}

QDate isoYearStart(int isoYear) {
    const QDate jan4(isoYear, 1, 4);
    // The Monday on or before 4 January, a day that ISO week 1 always holds. Example: 4 January
    // 2020 is a Saturday (6), so the ISO year starts 5 days earlier, on 30 December 2019.
    return jan4.addDays(1 - jan4.dayOfWeek());
}

// The first day of the unit the date lies in (calendar units and weeks). Each QDate part read
// decodes the day number again: the parts are read once.
QDate periodStart(const QDate& d, DateUnit unit) {
    // Hour and Minute get the day back here, because truncDate cuts their seconds itself, and Day
    // has nothing left to cut.
    if (unit == DateUnit::Day || unit == DateUnit::Hour || unit == DateUnit::Minute)
        return d;
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    switch (unit) {
    case DateUnit::Century:
        // Years 1901 to 2000 share one start: 2000 gives 1999 / 100 * 100 + 1 = 1901, while 2001
        // gives 2001.
        return QDate((year - 1) / 100 * 100 + 1, 1, 1);
    case DateUnit::Year:
        return QDate(year, 1, 1);
    case DateUnit::IsoYear: {
        int isoYear = 0;
        // The ISO year can differ from the calendar year: 1 January 2021 lies in ISO 2020, whose
        // start is 30 December 2019.
        d.weekNumber(&isoYear);
        return isoYearStart(isoYear);
    }
    case DateUnit::Quarter:
        // Month 8 gives 7 / 3 * 3 + 1 = 7, which is 1 July.
        return QDate(year, (month - 1) / 3 * 3 + 1, 1);
    case DateUnit::Month:
        return d.addDays(1 - day);
    case DateUnit::Week:
        // Weeks count from 1 January: day of year 10 steps back 9 % 7 = 2 days, to day 8.
        return d.addDays(-((d.dayOfYear() - 1) % 7));
    case DateUnit::IsoWeek:
        return d.addDays(1 - d.dayOfWeek());
    case DateUnit::MonthWeek:
        // Day 10 of the month steps back 2 days to day 8, so weeks begin on days 1, 8, 15, 22 and
        // 29.
        return d.addDays(-((day - 1) % 7));
    case DateUnit::WeekStart:
        return d.addDays(-daysSinceSunday(d));
    // Listed so the switch names every unit; the early return above has already taken them.
    case DateUnit::Day:
    case DateUnit::Hour:
    case DateUnit::Minute:
        break;
    }
    return d;
}

// The first day of the calendar unit after the one that starts on start.
QDate nextPeriod(const QDate& start, DateUnit unit) {
    // roundDate sends only whole calendar units here; any other unit gets the day a week later.
    switch (unit) {
    case DateUnit::Century:
        return start.addYears(100);
    case DateUnit::Year:
        return start.addYears(1);
    case DateUnit::IsoYear: // its Thursday lies in the ISO year
        // Example: a start of 30 December 2019 has its Thursday on 2 January 2020, so the next
        // start is isoYearStart(2021), which is 4 January 2021.
        return isoYearStart(start.addDays(3).year() + 1);
    case DateUnit::Quarter:
        return start.addMonths(3);
    case DateUnit::Month:
        return start.addMonths(1);
    default:
        return start.addDays(7);
    }
}

qint64 secondsPer(DateUnit unit) {
    return unit == DateUnit::Hour ? 3600 : (unit == DateUnit::Minute ? 60 : kSecondsPerDay);
}

bool isLastDay(const QDate& d) {
    return d.day() == d.daysInMonth();
}

} // namespace

// The whole argument must match a name, so blanks or extra letters raise ORA-01899.
DateUnit dateUnit(const QString& format) {
    static const std::pair<const char*, DateUnit> names[] = {
        {"CC", DateUnit::Century},    {"SCC", DateUnit::Century},  {"SYYYY", DateUnit::Year},
        {"YYYY", DateUnit::Year},     {"YEAR", DateUnit::Year},    {"SYEAR", DateUnit::Year},
        {"YYY", DateUnit::Year},      {"YY", DateUnit::Year},      {"Y", DateUnit::Year},
        {"IYYY", DateUnit::IsoYear},  {"IYY", DateUnit::IsoYear},  {"IY", DateUnit::IsoYear},
        {"I", DateUnit::IsoYear},     {"Q", DateUnit::Quarter},    {"MONTH", DateUnit::Month},
        {"MON", DateUnit::Month},     {"MM", DateUnit::Month},     {"RM", DateUnit::Month},
        {"WW", DateUnit::Week},       {"IW", DateUnit::IsoWeek},   {"W", DateUnit::MonthWeek},
        {"DDD", DateUnit::Day},       {"DD", DateUnit::Day},       {"J", DateUnit::Day},
        {"DAY", DateUnit::WeekStart}, {"DY", DateUnit::WeekStart}, {"D", DateUnit::WeekStart},
        {"HH", DateUnit::Hour},       {"HH12", DateUnit::Hour},    {"HH24", DateUnit::Hour},
        {"MI", DateUnit::Minute}};
    for (const auto& [name, unit] : names)
        if (format.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return unit;
    raiseOra(1899, QStringLiteral("bad precision specifier"));
}

double truncDate(double days, DateUnit unit) {
    const Moment m = momentOf(days);
    if (unit == DateUnit::Hour || unit == DateUnit::Minute)
        return daysOf(m.date, m.seconds - m.seconds % secondsPer(unit));
    return daysOf(periodStart(m.date, unit));
}

double roundDate(double days, DateUnit unit) {
    const Moment m = momentOf(days);
    switch (unit) {
    case DateUnit::Hour:
    case DateUnit::Minute:
    case DateUnit::Day: {
        const qint64 size = secondsPer(unit);
        const qint64 start = m.seconds - m.seconds % size;
        // Exactly noon goes up, since 43200 * 2 >= 86400. Rounding up from a day's last unit gives
        // start + size = 86400, the next midnight.
        return daysOf(m.date, m.seconds % size * 2 >= size ? start + size : start);
    }
    case DateUnit::Century:
    case DateUnit::Year:
    case DateUnit::IsoYear:
    case DateUnit::Quarter:
    case DateUnit::Month: {
        const QDate start = periodStart(m.date, unit);
        bool up = false;
        if (unit == DateUnit::Century)
            up = m.date.year() - start.year() >= 50;
        else if (unit == DateUnit::Month)
            up = m.date.day() >= 16;
        else if (unit == DateUnit::Quarter)
            up = m.date >= start.addMonths(1).addDays(15);
        else // a year, ISO or not, turns on 1 July
            up = m.date.month() >= 7;
        return daysOf(up ? nextPeriod(start, unit) : start);
    }
    case DateUnit::Week:
    case DateUnit::IsoWeek:
    case DateUnit::MonthWeek:
    case DateUnit::WeekStart: {
        const QDate start = periodStart(m.date, unit);
        // half a week: from the middle of its fourth day on
        const qint64 into = start.daysTo(m.date) * kSecondsPerDay + m.seconds;
        return daysOf(into * 2 >= 7 * kSecondsPerDay ? start.addDays(7) : start);
    }
    }
    return days;
}

double addMonths(double days, int months) {
    const Moment m = momentOf(days);
    // Moving the first day of the month keeps QDate from clamping the day, and the day is chosen
    // afterwards. A year past 9999 is caught later by daysOf.
    const QDate first = firstOfMonth(m.date).addMonths(months);
    if (!first.isValid())
        raiseOra(1841, QStringLiteral("(full) year must be between -4713 and +9999, and not be 0"));
    // Examples: 31 January plus 1 month is the last day of February. 30 January 2023 plus 1 is
    // min(30, 28) = 28 February. 28 February 2023 is a last day, so plus 1 gives 31 March.
    const int day =
        isLastDay(m.date) ? first.daysInMonth() : std::min(m.date.day(), first.daysInMonth());
    return daysOf(first.addDays(day - 1), m.seconds);
}

double addIntervalMonths(double days, int months) {
    const Moment m = momentOf(days);
    const QDate first = firstOfMonth(m.date).addMonths(months);
    // Here the year limit is checked before the day. Example: 31 January 2023 plus 1 month finds
    // 31 > 28 and raises ORA-01839.
    if (!first.isValid() || first.year() > 9999)
        raiseOra(1841, QStringLiteral("(full) year must be between -4713 and +9999, and not be 0"));
    if (m.date.day() > first.daysInMonth())
        raiseOra(1839, QStringLiteral("date not valid for month specified"));
    return daysOf(first.addDays(m.date.day() - 1), m.seconds);
}

double lastDay(double days) {
    const Moment m = momentOf(days);
    return daysOf(QDate(m.date.year(), m.date.month(), m.date.daysInMonth()), m.seconds);
}

double monthsBetween(double a, double b) {
    const Moment x = momentOf(a);
    const Moment y = momentOf(b);
    const double months =
        (x.date.year() - y.date.year()) * 12.0 + (x.date.month() - y.date.month());
    // Example: 29 February 2024 against 31 January 2024 gives exactly 1, because both are last
    // days.
    if (x.date.day() == y.date.day() || (isLastDay(x.date) && isLastDay(y.date)))
        return months;
    const double dayPart =
        (x.date.day() - y.date.day()) + static_cast<double>(x.seconds - y.seconds) / kSecondsPerDay;
    // Example: 15 March and 31 January 2024 at the same time give 2 months and -16 days, which is
    // 2 - 16/31, about 1.4839.
    return months + dayPart / 31.0;
}

} // namespace nexar::oracle
