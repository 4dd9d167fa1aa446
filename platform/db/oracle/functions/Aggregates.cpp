#include "platform/db/oracle/Errors.h"
#include "platform/db/oracle/functions/Decimal.h"
#include "platform/db/oracle/functions/Exact.h"
#include "platform/db/oracle/functions/Guard.h"

#include <sqlite3.h>

namespace nexar::db::oracle::sqlfn {

namespace {

struct SumState {
    DecimalSum sum;
    sqlite3_int64 count;
};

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
    if (s->sum.isInteger() && s->sum.fitsInteger())
        return sqlite3_result_int64(ctx, s->sum.integerValue());
    sqlite3_result_double(ctx, s->sum.value());
}

void avgValue(sqlite3_context* ctx) {
    const SumState* s = sumState(ctx, false);
    if (!s || s->count == 0)
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, s->sum.mean(s->count));
}

struct SingleState {
    sqlite3_value* value;
    bool seen;
};

void singleStep(sqlite3_context* ctx, int, Args argv) {
    auto* s = static_cast<SingleState*>(sqlite3_aggregate_context(ctx, sizeof(SingleState)));
    if (!s)
        return sqlite3_result_error_nomem(ctx);
    if (s->seen)
        raiseOra(1427, QStringLiteral("single-row subquery returns more than one row"));
    s->seen = true;
    s->value = sqlite3_value_dup(argv[0]);
}

void singleFinal(sqlite3_context* ctx) {
    auto* s = static_cast<SingleState*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->value)
        return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, s->value);
    sqlite3_value_free(s->value);
    s->value = nullptr;
}

} // namespace

const AggregateBody kSumBody{guarded<sumStep<false>>, sumValue, sumValue, guarded<sumStep<true>>};
const AggregateBody kAvgBody{guarded<sumStep<false>>, avgValue, avgValue, guarded<sumStep<true>>};
const AggregateBody kSingleBody{guarded<singleStep>, singleFinal, nullptr, nullptr};

} // namespace nexar::db::oracle::sqlfn
