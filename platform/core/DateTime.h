#pragma once

#include <QDate>
#include <QDateTime>

namespace nexar {

// Date-times are counted in days since 1899-12-30 with the time of day as the fraction; one hour
// is 1/24. This is the count the module, the report engine and the embedded database share.
namespace datetime {

constexpr double kSecondsPerDay = 86400.0;

double fromDate(const QDate& date);
double fromDateTime(const QDateTime& dateTime);
double fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
QDate toDate(double days);
QDateTime toDateTime(double days);
// Rounded to whole seconds, as the database stores them.
double roundToSeconds(double days);
// The local clock now.
double now();
// Whole days only.
double truncDay(double days);

} // namespace datetime
} // namespace nexar
