/*
 * Implements +, - and * over SQLite values: when both operands are stored as integers the result
 * comes from the overflow-checked builtins and stays an integer. Otherwise, or on overflow, both
 * are read as numbers, combined as doubles and rounded to 15 significant digits; a NULL or
 * unreadable operand gives NULL.
 */
#include "platform/oracle/functions/Decimal.h"
#include "platform/oracle/functions/Exact.h"

#include <sqlite3.h>

namespace nexar::oracle::sqlfn {

namespace {

enum class Op { Add, Subtract, Multiply };

template <Op O> bool integerResult(sqlite3_int64 a, sqlite3_int64 b, sqlite3_int64& r) {
    if constexpr (O == Op::Add)
        return !__builtin_add_overflow(a, b, &r);
    else if constexpr (O == Op::Subtract)
        return !__builtin_sub_overflow(a, b, &r);
    else
        return !__builtin_mul_overflow(a, b, &r);
}

template <Op O> void arithmetic(sqlite3_context* ctx, Args argv) {
    // Only values stored as INTEGER take this path; numeric text goes through numArg and the
    // double path.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER &&
        sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        sqlite3_int64 r = 0;
        // On overflow the call falls through to doubles, so INT64_MAX + 1 comes back as a REAL
        // near 9.22e18.
        if (integerResult<O>(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), r))
            return sqlite3_result_int64(ctx, r);
    }
    const auto a = numArg(argv[0]);
    const auto b = numArg(argv[1]);
    if (!a || !b)
        return sqlite3_result_null(ctx);
    const double r = O == Op::Add ? *a + *b : (O == Op::Subtract ? *a - *b : *a * *b);
    sqlite3_result_double(ctx, roundSignificant(r));
}

} // namespace

void add(sqlite3_context* ctx, int, Args argv) {
    arithmetic<Op::Add>(ctx, argv);
}

void subtract(sqlite3_context* ctx, int, Args argv) {
    arithmetic<Op::Subtract>(ctx, argv);
}

void multiply(sqlite3_context* ctx, int, Args argv) {
    arithmetic<Op::Multiply>(ctx, argv);
}

} // namespace nexar::oracle::sqlfn
