/*
 * Converts between Qt dates and a day count from kEpoch, with the time of day as the fraction.
 * Every conversion back to a date goes through truncDay, so toDate and toDateTime agree on which
 * day a value falls in.
 */
#include "platform/core/DateTime.h"

#include <cmath>

namespace nexar::datetime {

namespace {
const QDate kEpoch(1899, 12, 30);
}

double fromDate(const QDate& date) {
    return static_cast<double>(kEpoch.daysTo(date));
}

double fromDateTime(const QDateTime& dateTime) {
    const QTime t = dateTime.time();
    const double secs = t.hour() * 3600.0 + t.minute() * 60.0 + t.second() + t.msec() / 1000.0;
    return fromDate(dateTime.date()) + secs / kSecondsPerDay;
}

double fromParts(int year, int month, int day, int hour, int minute, int second) {
    return fromDate(QDate(year, month, day)) +
           (hour * 3600.0 + minute * 60.0 + second) / kSecondsPerDay;
}

double truncDay(double days) {
    return std::floor(days + 1e-9);
}

double roundToSeconds(double days) {
    return std::round(days * kSecondsPerDay) / kSecondsPerDay;
}

QDate toDate(double days) {
    return kEpoch.addDays(static_cast<qint64>(truncDay(days)));
}

QDateTime toDateTime(double days) {
    const double whole = truncDay(days);
    // Rounding a fraction just below one gives 86400 seconds. The next lines move that to midnight
    // of the following day, because QTime::addSecs would wrap back to the same day.
    qint64 secs = std::llround((days - whole) * kSecondsPerDay);
    QDate date = kEpoch.addDays(static_cast<qint64>(whole));
    if (secs >= 86400) {
        date = date.addDays(1);
        secs -= 86400;
    }
    return QDateTime(date, QTime(0, 0).addSecs(static_cast<int>(secs)));
}

double now() {
    return fromDateTime(QDateTime::currentDateTime());
}

} // namespace nexar::datetime
