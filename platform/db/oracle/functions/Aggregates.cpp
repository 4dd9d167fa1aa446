/*
 * Aggregate callbacks for exact SUM and AVG, for a single-row subquery's value, and for the n-th
 * non-null value of a window frame. Each callback finds its per-group state through
 * sqlite3_aggregate_context; a step or inverse call creates it, while the value and final calls
 * only look it up. SUM and AVG share one state and one step template, which adds a value or, for a
 * moving window, removes one. The non-null state owns duplicated values in a heap deque: step
 * appends, inverse drops the oldest, and final answers the value before freeing them all.
 */
#include "platform/db/oracle/Errors.h"
#include "platform/db/oracle/functions/Decimal.h"
#include "platform/db/oracle/functions/Exact.h"
#include "platform/db/oracle/functions/Guard.h"

#include <algorithm>
#include <deque>
#include <sqlite3.h>

namespace nexar::db::oracle::sqlfn {

namespace {

// Per-group running sum and the number of non-null values now in it; removals lower the count, so
// zero means an empty frame.
struct SumState {
    DecimalSum sum;
    sqlite3_int64 count;
};

// With create false the size is 0, so SQLite answers null when no step ever ran, and the callers
// treat that as an empty group.
SumState* sumState(sqlite3_context* ctx, bool create) {
    return static_cast<SumState*>(sqlite3_aggregate_context(ctx, create ? sizeof(SumState) : 0));
}

// One value in (or, for a moving window, out); NULLs do not count.
template <bool Remove> void sumStep(sqlite3_context* ctx, int, Args argv) {
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL)
        return;
    SumState* s = sumState(ctx, true);
    if (!s)
        return sqlite3_result_error_nomem(ctx);
    // Integers go in as int64 so that they stay exact; any other type goes through numArg, and a
    // value it cannot read is skipped and not counted.
    if (type == SQLITE_INTEGER) {
        const std::int64_t v = sqlite3_value_int64(argv[0]);
        Remove ? s->sum.remove(v) : s->sum.add(v);
    } else {
        const auto v = numArg(argv[0]);
        if (!v)
            return;
        Remove ? s->sum.remove(*v) : s->sum.add(*v);
    }
    s->count += Remove ? -1 : 1;
}

void sumValue(sqlite3_context* ctx) {
    const SumState* s = sumState(ctx, false);
    if (!s || s->count == 0)
        return sqlite3_result_null(ctx);
    // Integral sums that fit in int64 come back as integers, so SUM of integers stays an integer;
    // anything else comes back as a double.
    if (s->sum.isInteger() && s->sum.fitsInteger())
        return sqlite3_result_int64(ctx, s->sum.integerValue());
    sqlite3_result_double(ctx, s->sum.value());
}

void avgValue(sqlite3_context* ctx) {
    const SumState* s = sumState(ctx, false);
    if (!s || s->count == 0)
        return sqlite3_result_null(ctx);
    // The mean is taken over the count of non-null values, not over the rows of the group.
    sqlite3_result_double(ctx, s->sum.mean(s->count));
}

struct SingleState {
    // Owned duplicate of the one value seen; singleFinal frees it.
    sqlite3_value* value;
    bool seen;
};

void singleStep(sqlite3_context* ctx, int, Args argv) {
    auto* s = static_cast<SingleState*>(sqlite3_aggregate_context(ctx, sizeof(SingleState)));
    if (!s)
        return sqlite3_result_error_nomem(ctx);
    // A second row raises ORA-01427 before the first value could be overwritten.
    if (s->seen)
        raiseOra(1427, QStringLiteral("single-row subquery returns more than one row"));
    s->seen = true;
    s->value = sqlite3_value_dup(argv[0]);
}

void singleFinal(sqlite3_context* ctx) {
    auto* s = static_cast<SingleState*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->value)
        return sqlite3_result_null(ctx);
    // sqlite3_result_value copies the value, so freeing it right after is in order.
    sqlite3_result_value(ctx, s->value);
    sqlite3_value_free(s->value);
    s->value = nullptr;
}

// FIRST_VALUE, LAST_VALUE, LAG and LEAD with IGNORE NULLS: the non-null values of the frame in
// order, as rows enter at the back and leave at the front.
struct NonNullState {
    // Held as a pointer because SQLite hands out raw zeroed memory that cannot hold a constructed
    // deque; it is created on the first step and deleted in final.
    std::deque<sqlite3_value*>* values;
    int n;
    bool fromEnd;
};

NonNullState* nonNullState(sqlite3_context* ctx, bool create) {
    return static_cast<NonNullState*>(
        sqlite3_aggregate_context(ctx, create ? sizeof(NonNullState) : 0));
}

// (value, n, from the end): the n-th non-null value of the frame, from its start or its end
void nonNullStep(sqlite3_context* ctx, int, Args argv) {
    NonNullState* s = nonNullState(ctx, true);
    if (!s)
        return sqlite3_result_error_nomem(ctx);
    if (!s->values)
        s->values = new std::deque<sqlite3_value*>();
    // Both settings are read again on every row; an n below 1 is taken as 1.
    s->n = std::max(1, sqlite3_value_int(argv[1]));
    s->fromEnd = sqlite3_value_int(argv[2]) != 0;
    // NULLs are never stored, so the deque holds only the frame's non-null values, oldest first.
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        s->values->push_back(sqlite3_value_dup(argv[0]));
}

void nonNullInverse(sqlite3_context* ctx, int, Args argv) {
    NonNullState* s = nonNullState(ctx, false);
    if (!s || !s->values || s->values->empty() || sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    sqlite3_value_free(s->values->front());
    s->values->pop_front();
}

void nonNullValue(sqlite3_context* ctx) {
    const NonNullState* s = nonNullState(ctx, false);
    if (!s || !s->values || static_cast<int>(s->values->size()) < s->n)
        return sqlite3_result_null(ctx);
    // With 5 values and n = 2, from the end gives index 3 (second to last) and from the start
    // gives index 1.
    const std::size_t i = s->fromEnd ? s->values->size() - static_cast<std::size_t>(s->n)
                                     : static_cast<std::size_t>(s->n - 1);
    sqlite3_result_value(ctx, (*s->values)[i]);
}

void nonNullFinal(sqlite3_context* ctx) {
    // The answer is produced before the values are freed, because it reads from the deque.
    nonNullValue(ctx);
    NonNullState* s = nonNullState(ctx, false);
    if (!s || !s->values)
        return;
    for (sqlite3_value* v : *s->values)
        sqlite3_value_free(v);
    delete s->values;
    s->values = nullptr;
}

} // namespace

// Both the running value and the final value use the same kind of callback, so these bodies can
// also serve as window functions with an inverse step.
const AggregateBody kNonNullBody{guarded<nonNullStep>, nonNullFinal, nonNullValue,
                                 guarded<nonNullInverse>};
const AggregateBody kSumBody{guarded<sumStep<false>>, sumValue, sumValue, guarded<sumStep<true>>};
const AggregateBody kAvgBody{guarded<sumStep<false>>, avgValue, avgValue, guarded<sumStep<true>>};
const AggregateBody kSingleBody{guarded<singleStep>, singleFinal, nullptr, nullptr};

} // namespace nexar::db::oracle::sqlfn
