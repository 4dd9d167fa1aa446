#pragma once

#include <QByteArray>
#include <QString>

namespace nexar::oracle {

// The date itself when it lies in Oracle's range, years 1 to 9999; ORA-01841 otherwise (also for
// an infinite or undefined day count).
double checkedDate(double days);

// TO_CHAR(date, format) with DD, DDD, D, DY, DAY, MM, MON, MONTH, Q, WW, IW, W, J, YYYY, YYY, YY,
// Y, RR, RRRR, HH24, HH/HH12, MI, SS, AM/PM, A.M./P.M., FM, punctuation and "literal" text. Names
// follow the element's case (MONTH, Month, month). Raises ORA-01821 for an unknown element.
QString formatDate(double days, const QString& format);
// The same as UTF-8, what SQLite takes.
QByteArray formatDateUtf8(double days, const QString& format);

// TO_DATE(text, format); the elements above that name a day (not Q, WW, IW, W: ORA-01820).
// Raises ORA-01858, ORA-01843, ORA-01847, ORA-01839, ORA-01830... as Oracle does.
double parseDate(const QString& text, const QString& format);

} // namespace nexar::oracle
