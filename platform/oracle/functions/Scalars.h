#pragma once

#include "platform/oracle/functions/Arguments.h"

namespace nexar::oracle::sqlfn {

// The bodies of the SQL functions the translated statements call. They raise Oracle-worded
// exceptions; the function table wraps each in a guard before SQLite sees it.

// text
void concat(sqlite3_context* ctx, int argc, Args argv);
void substr(sqlite3_context* ctx, int argc, Args argv);
void length(sqlite3_context* ctx, int argc, Args argv);
void ltrim(sqlite3_context* ctx, int argc, Args argv);
void rtrim(sqlite3_context* ctx, int argc, Args argv);
void trim(sqlite3_context* ctx, int argc, Args argv);
void upper(sqlite3_context* ctx, int argc, Args argv);
void lower(sqlite3_context* ctx, int argc, Args argv);
void instr(sqlite3_context* ctx, int argc, Args argv);
void replace(sqlite3_context* ctx, int argc, Args argv);
void lpad(sqlite3_context* ctx, int argc, Args argv);
void rpad(sqlite3_context* ctx, int argc, Args argv);
void like(sqlite3_context* ctx, int argc, Args argv);
void translate(sqlite3_context* ctx, int argc, Args argv);
void initcap(sqlite3_context* ctx, int argc, Args argv);
void chr(sqlite3_context* ctx, int argc, Args argv);
void ascii(sqlite3_context* ctx, int argc, Args argv);
void soundex(sqlite3_context* ctx, int argc, Args argv);
void unistr(sqlite3_context* ctx, int argc, Args argv);
void raiseMessage(sqlite3_context* ctx, int argc, Args argv);

// numbers
void toNumber(sqlite3_context* ctx, int argc, Args argv);
void divide(sqlite3_context* ctx, int argc, Args argv);
void truncNumber(sqlite3_context* ctx, int argc, Args argv);
void roundNumber(sqlite3_context* ctx, int argc, Args argv);
void abs(sqlite3_context* ctx, int argc, Args argv);
void sign(sqlite3_context* ctx, int argc, Args argv);
void ceil(sqlite3_context* ctx, int argc, Args argv);
void floor(sqlite3_context* ctx, int argc, Args argv);
void mod(sqlite3_context* ctx, int argc, Args argv);
void power(sqlite3_context* ctx, int argc, Args argv);
void squareRoot(sqlite3_context* ctx, int argc, Args argv);
void naturalLog(sqlite3_context* ctx, int argc, Args argv);
void logarithm(sqlite3_context* ctx, int argc, Args argv);
void exponential(sqlite3_context* ctx, int argc, Args argv);
void remainder(sqlite3_context* ctx, int argc, Args argv);
// (value, precision, scale): the value a NUMBER(p,s) column keeps, or ORA-01438
void fitNumber(sqlite3_context* ctx, int argc, Args argv);

// dates and conversions
void dateText(sqlite3_context* ctx, int argc, Args argv);
void toChar(sqlite3_context* ctx, int argc, Args argv);
void toCharDate(sqlite3_context* ctx, int argc, Args argv);
void toDate(sqlite3_context* ctx, int argc, Args argv);
void checkedDateResult(sqlite3_context* ctx, int argc, Args argv);
void truncDate(sqlite3_context* ctx, int argc, Args argv);
void roundDate(sqlite3_context* ctx, int argc, Args argv);
void addMonths(sqlite3_context* ctx, int argc, Args argv);
void lastDay(sqlite3_context* ctx, int argc, Args argv);
void nextDay(sqlite3_context* ctx, int argc, Args argv);
// (date, months): a date plus an INTERVAL YEAR TO MONTH
void addIntervalMonths(sqlite3_context* ctx, int argc, Args argv);
void monthsBetween(sqlite3_context* ctx, int argc, Args argv);
// (part, date[, 'TIMESTAMP']): YEAR, MONTH, DAY; HOUR, MINUTE and SECOND of a timestamp source
// only (ORA-30076 of a DATE, as Oracle).
void extract(sqlite3_context* ctx, int argc, Args argv);

// sequences: (name) of "NEXAR$SEQUENCES"; ORA-02289 for none, ORA-08002 for CURRVAL before NEXTVAL
void nextval(sqlite3_context* ctx, int argc, Args argv);
void currval(sqlite3_context* ctx, int argc, Args argv);

// regular expressions, Oracle's POSIX dialect
void regexpLike(sqlite3_context* ctx, int argc, Args argv);
void regexpSubstr(sqlite3_context* ctx, int argc, Args argv);
void regexpInstr(sqlite3_context* ctx, int argc, Args argv);
void regexpReplace(sqlite3_context* ctx, int argc, Args argv);
void regexpCount(sqlite3_context* ctx, int argc, Args argv);

} // namespace nexar::oracle::sqlfn
