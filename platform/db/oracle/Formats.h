#pragma once

#include <QByteArray>
#include <QString>

namespace nexar::db::oracle {

// Oracle's text for a number without a format: 0.5 is ".5", 2.0 is "2", -0.25 is "-.25".
QString numberText(double value);

// TO_CHAR(number, format): '9' and '0' digits, '.'/'D', ','/'G', a leading FM; a blank (or '-')
// for the sign; '#' all over when the number does not fit. Raises ORA-01481 for other models.
QString formatNumber(double value, const QString& format);

// The date itself when it lies in Oracle's range, years 1 to 9999; ORA-01841 otherwise (also for
// an infinite or undefined day count).
double checkedDate(double days);

// TO_CHAR(date, format) with DD, MM, YYYY, YYY, YY, Y, RR, RRRR, HH24, HH/HH12, MI, SS, MON,
// MONTH, AM/PM, FM, punctuation and "literal" text. Raises ORA-01821 for an unknown element.
QString formatDate(double days, const QString& format);
// The same as UTF-8, what SQLite takes.
QByteArray formatDateUtf8(double days, const QString& format);

// TO_DATE(text, format); the same elements. Raises ORA-01858, ORA-01843, ORA-01847, ORA-01830...
double parseDate(const QString& text, const QString& format);

// TO_NUMBER(text): blanks around, an optional sign, digits and '.'; ORA-01722 otherwise.
double parseNumber(const QString& text);

} // namespace nexar::db::oracle
