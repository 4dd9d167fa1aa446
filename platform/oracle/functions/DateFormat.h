#pragma once

#include "platform/oracle/functions/DateLanguage.h"

#include <QByteArray>
#include <QString>

namespace nexar::oracle {

// Oracle's calendar: Gregorian from 15 October 1582, Julian before, back to 1 January 4712 BC
// (Julian day 1). Years are signed, BC ones negative. Oracle's arithmetic passes through a year 0
// that no text can name; a date in it is refused (ORA-01841).

// The date itself when it lies in Oracle's range, 4712 BC to 9999 AD; ORA-01841 otherwise (also
// for an infinite or undefined day count).
double checkedDate(double days);

// TO_CHAR(date, format) with DD, DDD, D, DY, DAY, MM, MON, MONTH, Q, WW, IW, W, J, YYYY, SYYYY,
// YYY, YY, Y, IYYY, IYY, IY, I, RR, RRRR, YEAR, SYEAR, CC, SCC, HH24, HH/HH12, MI, SS, SSSSS,
// AM/PM, A.M./P.M., AD/BC, A.D./B.C., FM, FX, punctuation and "literal" text; TH, SP, SPTH and
// THSP after a number (spelled in English whatever the language, as Oracle does). Names follow
// the element's case (MONTH, Month, month). Raises ORA-01821 for an unknown element.
QString formatDate(double days, const QString& format,
                   const DateLanguage& language = americanLanguage());
// The same as UTF-8, what SQLite takes.
QByteArray formatDateUtf8(double days, const QString& format,
                          const DateLanguage& language = americanLanguage());

// TO_DATE(text, format); the elements above that name a day (not Q, WW, IW, W, the ISO years,
// CC, YEAR or SP: ORA-01820). Lenient as Oracle is unless FX: any punctuation for the format's,
// fewer digits than the element's. Raises ORA-01858, ORA-01843, ORA-01847, ORA-01839,
// ORA-01830, ORA-01861... as Oracle does.
double parseDate(const QString& text, const QString& format,
                 const DateLanguage& language = americanLanguage());

} // namespace nexar::oracle
