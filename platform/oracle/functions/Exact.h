#pragma once

#include "platform/oracle/functions/Arguments.h"
#include "platform/oracle/functions/GuardedCall.h"

struct sqlite3;

namespace nexar::oracle::sqlfn {

// Oracle's decimal arithmetic over SQLite's values: + - * with results rounded to 15 significant
// digits, integers kept integers while they fit.
void add(sqlite3_context* ctx, int argc, Args argv);
void subtract(sqlite3_context* ctx, int argc, Args argv);
void multiply(sqlite3_context* ctx, int argc, Args argv);

// The aggregates the translator writes for SUM and AVG (exact decimal sums, also as window
// functions) and ora_single, which answers the one value of a single-row subquery and raises
// ORA-01427 on a second row.
extern const AggregateBody kSumBody;
extern const AggregateBody kAvgBody;
extern const AggregateBody kSingleBody;
// VARIANCE (0 for one row), VAR_SAMP, VAR_POP, the STDDEVs over them, MEDIAN
extern const AggregateBody kVarianceBody;
extern const AggregateBody kVarSampBody;
extern const AggregateBody kVarPopBody;
extern const AggregateBody kStddevBody;
extern const AggregateBody kStddevSampBody;
extern const AggregateBody kStddevPopBody;
extern const AggregateBody kMedianBody;
// (value, p, descending): PERCENTILE_CONT and PERCENTILE_DISC ... WITHIN GROUP (ORDER BY value)
extern const AggregateBody kPercentileContBody;
extern const AggregateBody kPercentileDiscBody;
// (value, n, from the end): the n-th non-null value of a window frame, for IGNORE NULLS
extern const AggregateBody kNonNullBody;

} // namespace nexar::oracle::sqlfn
