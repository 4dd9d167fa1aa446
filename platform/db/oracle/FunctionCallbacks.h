#pragma once

// Private to the SQL functions: the bodies of Oracle's functions beyond those of Functions.cpp, as
// SQLite scalar callbacks. Each reads its arguments Oracle's way ('' is NULL, text where a number
// is due is converted, ORA-01722 when it is no number) and raises Oracle's errors; register them
// wrapped in sqlfn::guarded.

struct sqlite3_context;
struct sqlite3_value;

namespace nexar::db::oracle::sqlfn {

// Dates (DateFunctions.cpp)
void addMonths(sqlite3_context* ctx, int argc, sqlite3_value** argv);      // (date, n)
void lastDay(sqlite3_context* ctx, int argc, sqlite3_value** argv);        // (date)
void monthsBetween(sqlite3_context* ctx, int argc, sqlite3_value** argv);  // (date, date)
void roundDate(sqlite3_context* ctx, int argc, sqlite3_value** argv);      // (date[, unit])
// (part, date[, 'TIMESTAMP']): YEAR, MONTH, DAY; HOUR, MINUTE, SECOND only of a timestamp source,
// ORA-30076 of a date as Oracle.
void extract(sqlite3_context* ctx, int argc, sqlite3_value** argv);

// Text (TextFunctions.cpp)
void translate(sqlite3_context* ctx, int argc, sqlite3_value** argv); // (text, from, to)
void initcap(sqlite3_context* ctx, int argc, sqlite3_value** argv);   // (text)
void chr(sqlite3_context* ctx, int argc, sqlite3_value** argv);       // (n)

// Numbers (NumberFunctions.cpp)
void power(sqlite3_context* ctx, int argc, sqlite3_value** argv); // (m, n)

// Regular expressions (RegexFunctions.cpp)
void regexpLike(sqlite3_context* ctx, int argc, sqlite3_value** argv);    // 2 to 3 arguments
void regexpSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv);  // 2 to 6
void regexpReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv); // 2 to 6
void regexpInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv);   // 2 to 7
void regexpCount(sqlite3_context* ctx, int argc, sqlite3_value** argv);   // 2 to 4

} // namespace nexar::db::oracle::sqlfn
