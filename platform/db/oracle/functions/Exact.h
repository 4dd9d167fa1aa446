#pragma once

#include "platform/db/oracle/functions/Arguments.h"

struct sqlite3;

namespace nexar::db::oracle::sqlfn {

// Oracle's decimal arithmetic over SQLite's values: + - * with results rounded to 15 significant
// digits, integers kept integers while they fit.
void add(sqlite3_context* ctx, int argc, Args argv);
void subtract(sqlite3_context* ctx, int argc, Args argv);
void multiply(sqlite3_context* ctx, int argc, Args argv);

// The aggregates the translator writes for SUM and AVG (exact decimal sums, also as window
// functions) and ora_single, which answers the one value of a single-row subquery and raises
// ORA-01427 on a second row.
void registerAggregates(sqlite3* db);
void unregisterAggregates(sqlite3* db);

} // namespace nexar::db::oracle::sqlfn
