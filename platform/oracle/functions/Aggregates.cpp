/*
 * Supplies the step, final, value and inverse callbacks behind Oracle aggregates and window
 * functions: SUM and AVG, the single-row subquery check, the IGNORE NULLS value functions, the
 * variance family with MEDIAN, and PERCENTILE_CONT/DISC. Each step keeps its state in
 * sqlite3_aggregate_context memory, which SQLite zero-fills and which is never constructed. States
 * that need containers therefore hold a heap pointer there, create it on the first step and free
 * it in the final callback. The value callbacks answer for a moving frame, and the inverse
 * callbacks take leaving rows out again.
 */
#include "platform/oracle/Errors.h"
#include "platform/oracle/functions/Decimal.h"
#include "platform/oracle/functions/Exact.h"
#include "platform/oracle/functions/GuardedCall.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace nexar::oracle::sqlfn {

namespace {

// This state is never constructed, only zero-filled by sqlite3_aggregate_context, so count starts
// at 0.
struct SumState {
    DecimalSum sum;
    sqlite3_int64 count;
};

// With create false, the existing state is returned without allocating; it is null when no row has
// reached step.
SumState* sumState(sqlite3_context* ctx, bool create) {
    return static_cast<SumState*>(sqlite3_aggregate_context(ctx, create ? sizeof(SumState) : 0));
}

// One value in (or, for a moving window, out); NULLs do not count.
template <bool Remove> void sumStep(sqlite3_context* ctx, int, Args argv) {
    // A NULL returns before the state is created, so a group of only NULLs ends without state and
    // sumValue gives NULL.
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL)
        return;
    SumState* s = sumState(ctx, true);
    if (!s)
        return sqlite3_result_error_nomem(ctx);
    // Integers enter the sum as int64 and other types go through numArg. A value numArg cannot
    // read is skipped without counting.
    if (type == SQLITE_INTEGER) {
        const std::int64_t v = sqlite3_value_int64(argv[0]);
        Remove ? s->sum.remove(v) : s->sum.add(v);
    } else {
        const auto v = numArg(argv[0]);
        if (!v)
            return;
        Remove ? s->sum.remove(*v) : s->sum.add(*v);
    }
    // A row leaving the frame lowers the count, and a count of 0 makes the value NULL again.
    s->count += Remove ? -1 : 1;
}

void sumValue(sqlite3_context* ctx) {
    const SumState* s = sumState(ctx, false);
    if (!s || s->count == 0)
        return sqlite3_result_null(ctx);
    // 2 + 3 gives INTEGER 5 when the sum reports an integer that fits; 2 + 0.5 gives REAL 2.5.
    if (s->sum.isInteger() && s->sum.fitsInteger())
        return sqlite3_result_int64(ctx, s->sum.integerValue());
    sqlite3_result_double(ctx, s->sum.value());
}

void avgValue(sqlite3_context* ctx) {
    const SumState* s = sumState(ctx, false);
    if (!s || s->count == 0)
        return sqlite3_result_null(ctx);
    // The mean divides the exact sum by the count of non-NULL rows.
    sqlite3_result_double(ctx, s->sum.mean(s->count));
}

// Zero-filled at first: no value and not seen.
struct SingleState {
    sqlite3_value* value;
    bool seen;
};

void singleStep(sqlite3_context* ctx, int, Args argv) {
    auto* s = static_cast<SingleState*>(sqlite3_aggregate_context(ctx, sizeof(SingleState)));
    if (!s)
        return sqlite3_result_error_nomem(ctx);
    // A second row raises ORA-01427. The first value is kept with sqlite3_value_dup because argv
    // is only valid during the call.
    if (s->seen)
        raiseOra(1427, QStringLiteral("single-row subquery returns more than one row"));
    s->seen = true;
    s->value = sqlite3_value_dup(argv[0]);
}

void singleFinal(sqlite3_context* ctx) {
    auto* s = static_cast<SingleState*>(sqlite3_aggregate_context(ctx, 0));
    // With no row the result is NULL. Otherwise the copy is returned and then freed, and the
    // pointer is cleared so a second final call cannot free it twice.
    if (!s || !s->value)
        return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, s->value);
    sqlite3_value_free(s->value);
    s->value = nullptr;
}

// FIRST_VALUE, LAST_VALUE, LAG and LEAD with IGNORE NULLS: the non-null values of the frame in
// order, as rows enter at the back and leave at the front.
struct NonNullState {
    // This is a pointer because the context memory is raw. The deque is created on the first step
    // and deleted in nonNullFinal.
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
    // n and fromEnd are read again on every row. An n below 1 is taken as 1.
    s->n = std::max(1, sqlite3_value_int(argv[1]));
    s->fromEnd = sqlite3_value_int(argv[2]) != 0;
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        s->values->push_back(sqlite3_value_dup(argv[0]));
}

void nonNullInverse(sqlite3_context* ctx, int, Args argv) {
    NonNullState* s = nonNullState(ctx, false);
    // The front is dropped only when the leaving value is non-NULL, matching step, which pushed
    // only non-NULLs. Rows leave oldest first.
    if (!s || !s->values || s->values->empty() || sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    sqlite3_value_free(s->values->front());
    s->values->pop_front();
}

void nonNullValue(sqlite3_context* ctx) {
    const NonNullState* s = nonNullState(ctx, false);
    if (!s || !s->values || static_cast<int>(s->values->size()) < s->n)
        return sqlite3_result_null(ctx);
    // With values [a,b,c] and n 1, counting from the start gives index 0 (a) and from the end
    // gives index 3-1=2 (c). With fewer than n values the result is NULL.
    const std::size_t i = s->fromEnd ? s->values->size() - static_cast<std::size_t>(s->n)
                                     : static_cast<std::size_t>(s->n - 1);
    sqlite3_result_value(ctx, (*s->values)[i]);
}

void nonNullFinal(sqlite3_context* ctx) {
    // sqlite3_result_value copies the value, so the values can be freed after the result is set.
    nonNullValue(ctx);
    NonNullState* s = nonNullState(ctx, false);
    if (!s || !s->values)
        return;
    for (sqlite3_value* v : *s->values)
        sqlite3_value_free(v);
    delete s->values;
    s->values = nullptr;
}

// VARIANCE, STDDEV and their _SAMP and _POP forms, MEDIAN: the frame's numbers, oldest first.
using Numbers = std::deque<double>;

// Holds a Numbers pointer for the same reason: the context is raw zeroed memory.
Numbers** numbersSlot(sqlite3_context* ctx, bool create) {
    return static_cast<Numbers**>(sqlite3_aggregate_context(ctx, create ? sizeof(Numbers*) : 0));
}

// NULL or unreadable arguments are skipped both entering and leaving. The inverse removes the
// oldest number rather than looking for the leaving value.
template <bool Remove> void numbersStep(sqlite3_context* ctx, int, Args argv) {
    const auto v = numArg(argv[0]);
    if (!v)
        return;
    Numbers** slot = numbersSlot(ctx, true);
    if (!slot)
        return sqlite3_result_error_nomem(ctx);
    if (!*slot)
        *slot = new Numbers();
    if (!Remove)
        (*slot)->push_back(*v);
    else if (!(*slot)->empty())
        (*slot)->pop_front();
}

// V: VARIANCE (0 for one row), S: VAR_SAMP, P: VAR_POP; D, T, Q: their square roots; M: MEDIAN
template <char Kind> void numbersValue(sqlite3_context* ctx) {
    Numbers** slot = numbersSlot(ctx, false);
    const Numbers empty;
    const Numbers& n = slot && *slot ? **slot : empty;
    const std::size_t count = n.size();
    // MEDIAN of [1,3,2,8] sorts to [1,2,3,8]; with an even count it averages the middle pair,
    // (2+3)/2 = 2.5.
    if (Kind == 'M') {
        if (count == 0)
            return sqlite3_result_null(ctx);
        std::vector<double> sorted(n.begin(), n.end());
        std::sort(sorted.begin(), sorted.end());
        const double m =
            count % 2 ? sorted[count / 2] : (sorted[count / 2 - 1] + sorted[count / 2]) / 2;
        return sqlite3_result_double(ctx, roundSignificant(m));
    }
    // VARIANCE and STDDEV divide by n-1 like the _SAMP forms. For one row the divisor is 0, which
    // the check below turns into 0, while _SAMP returns NULL.
    const bool sample = Kind == 'V' || Kind == 'S' || Kind == 'D' || Kind == 'T';
    if (count == 0 || (count == 1 && (Kind == 'S' || Kind == 'T')))
        return sqlite3_result_null(ctx);
    double mean = 0;
    for (double v : n)
        mean += v;
    mean /= static_cast<double>(count);
    double squares = 0;
    for (double v : n)
        squares += (v - mean) * (v - mean);
    // For [2,4] the mean is 3 and the squares sum to 2: the sample variance is 2/1 = 2 and the
    // population variance is 2/2 = 1.
    const double divisor = static_cast<double>(sample ? count - 1 : count);
    double variance = divisor > 0 ? squares / divisor : 0;
    if (Kind == 'D' || Kind == 'T' || Kind == 'Q')
        variance = std::sqrt(variance);
    sqlite3_result_double(ctx, roundSignificant(variance));
}

template <char Kind> void numbersFinal(sqlite3_context* ctx) {
    numbersValue<Kind>(ctx);
    if (Numbers** slot = numbersSlot(ctx, false); slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
}

// The inverse is the same step with Remove set, so all seven functions can run over moving window
// frames.
template <char Kind> constexpr AggregateBody numbersBody() {
    return {guarded<numbersStep<false>>, numbersFinal<Kind>, numbersValue<Kind>,
            guarded<numbersStep<true>>};
}

// PERCENTILE_CONT / PERCENTILE_DISC (value, p, descending): the frame's numbers and the
// percentile, which must lie in 0..1 (ORA-30493).
struct Percentile {
    Numbers values;
    double p = 0;
    bool descending = false;
};

Percentile** percentileSlot(sqlite3_context* ctx, bool create) {
    return static_cast<Percentile**>(
        sqlite3_aggregate_context(ctx, create ? sizeof(Percentile*) : 0));
}

// p is checked on every row, even when the value is NULL, and raises ORA-30493 outside 0..1. The p
// and direction of the latest row are kept.
template <bool Remove> void percentileStep(sqlite3_context* ctx, int, Args argv) {
    const auto p = numArg(argv[1]);
    if (!p || *p < 0 || *p > 1)
        raiseOra(30493, QStringLiteral("The percentile value should be a number between 0 and 1."));
    const auto v = numArg(argv[0]);
    Percentile** slot = percentileSlot(ctx, true);
    if (!slot)
        return sqlite3_result_error_nomem(ctx);
    if (!*slot)
        *slot = new Percentile();
    (*slot)->p = *p;
    (*slot)->descending = sqlite3_value_int(argv[2]) != 0;
    // A NULL value still creates the state but adds no number.
    if (!v)
        return;
    if (!Remove)
        (*slot)->values.push_back(*v);
    else if (!(*slot)->values.empty())
        (*slot)->values.pop_front();
}

// C: the value at row 1 + p (n - 1), between its neighbours; D: the first whose cumulative
// share reaches p
template <char Kind> void percentileValue(sqlite3_context* ctx) {
    Percentile** slot = percentileSlot(ctx, false);
    if (!slot || !*slot || (*slot)->values.empty())
        return sqlite3_result_null(ctx);
    const Percentile& s = **slot;
    std::vector<double> sorted(s.values.begin(), s.values.end());
    if (s.descending)
        std::sort(sorted.begin(), sorted.end(), std::greater<double>());
    else
        std::sort(sorted.begin(), sorted.end());
    const double n = static_cast<double>(sorted.size());
    if (Kind == 'D') {
        // DISC with 4 values and p 0.5 takes ceil(2) = 2, the second sorted value. With p 0,
        // max(1, 0) picks the first.
        const double at = std::max(1.0, std::ceil(s.p * n));
        return sqlite3_result_double(ctx, sorted[static_cast<std::size_t>(at) - 1]);
    }
    // CONT with 5 values and p 0.3 gives row 2.2, which is 0.8 of the second value plus 0.2 of the
    // third.
    const double row = 1 + s.p * (n - 1);
    const double below = std::floor(row), above = std::ceil(row);
    const double low = sorted[static_cast<std::size_t>(below) - 1];
    const double high = sorted[static_cast<std::size_t>(above) - 1];
    const double v = below == above ? low : (above - row) * low + (row - below) * high;
    sqlite3_result_double(ctx, roundSignificant(v));
}

template <char Kind> void percentileFinal(sqlite3_context* ctx) {
    // The result is set before the state is deleted, and the slot is cleared so the memory is not
    // freed twice.
    percentileValue<Kind>(ctx);
    if (Percentile** slot = percentileSlot(ctx, false); slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
}

} // namespace

// Both percentile forms share the step and inverse and differ only in how the value is picked.
const AggregateBody kPercentileContBody{guarded<percentileStep<false>>, percentileFinal<'C'>,
                                        percentileValue<'C'>, guarded<percentileStep<true>>};
const AggregateBody kPercentileDiscBody{guarded<percentileStep<false>>, percentileFinal<'D'>,
                                        percentileValue<'D'>, guarded<percentileStep<true>>};

const AggregateBody kVarianceBody = numbersBody<'V'>();
const AggregateBody kVarSampBody = numbersBody<'S'>();
const AggregateBody kVarPopBody = numbersBody<'P'>();
const AggregateBody kStddevBody = numbersBody<'D'>();
const AggregateBody kStddevSampBody = numbersBody<'T'>();
const AggregateBody kStddevPopBody = numbersBody<'Q'>();
const AggregateBody kMedianBody = numbersBody<'M'>();

const AggregateBody kNonNullBody{guarded<nonNullStep>, nonNullFinal, nonNullValue,
                                 guarded<nonNullInverse>};
// SUM and AVG use one callback for both final and value, because their state holds no heap memory
// to free.
const AggregateBody kSumBody{guarded<sumStep<false>>, sumValue, sumValue, guarded<sumStep<true>>};
const AggregateBody kAvgBody{guarded<sumStep<false>>, avgValue, avgValue, guarded<sumStep<true>>};
// ORA-01427 checking needs only step and final, so this body leaves the two slots the other bodies
// fill with value and inverse callbacks empty.
const AggregateBody kSingleBody{guarded<singleStep>, singleFinal, nullptr, nullptr};

} // namespace nexar::oracle::sqlfn
