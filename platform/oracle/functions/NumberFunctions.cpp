#include "platform/oracle/functions/Arguments.h"
#include "platform/oracle/functions/Decimal.h"
#include "platform/oracle/functions/Scalars.h"

#include "platform/oracle/Errors.h"
#include "platform/oracle/functions/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace nexar::oracle::sqlfn {

void toNumber(sqlite3_context* ctx, int argc, Args argv) {
    if (argc == 1 || isNumber(argv[0]))
        return resultNumber(ctx, numArg(argv[0]));
    const std::optional<QString> s = textArg(argv[0]);
    const std::optional<QString> format = formatArg(ctx, argv, 1);
    if (!s || !format || (argc > 2 && sqlite3_value_type(argv[2]) == SQLITE_NULL))
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, parseNumber(*s, *format, numericArg(ctx, argc, argv, 2)));
}

void divide(sqlite3_context* ctx, int, Args argv) {
    const auto a = numArg(argv[0]);
    const auto b = numArg(argv[1]);
    if (!a || !b)
        return sqlite3_result_null(ctx);
    if (*b == 0)
        raiseOra(1476, QStringLiteral("divisor is equal to zero"));
    sqlite3_result_double(ctx, roundSignificant(*a / *b));
}

static double scaled(double v, double n, bool round) {
    const double p = std::pow(10.0, n);
    const double x = v * p;
    // decimal values such as 2.675 are stored a hair below; Oracle computes in decimal. The nudge
    // stays far below the digits kept: 1E-9 of x moved 1.0322580645 up at 8 places.
    const double nudge = std::copysign(1e-12 * std::max(1.0, std::fabs(x)), x);
    return (round ? std::round(x + nudge) : std::trunc(x + nudge)) / p;
}

// A value for a NUMBER(p, s) column: rounded to s places, and refused when it then needs more
// than p digits.
void fitNumber(sqlite3_context* ctx, int, Args argv) {
    const auto v = numArg(argv[0]);
    const auto precision = numArg(argv[1]);
    const auto scale = numArg(argv[2]);
    if (!v || !precision || !scale)
        return sqlite3_result_null(ctx);
    const double r = scaled(*v, *scale, true);
    if (std::fabs(r) >= std::pow(10.0, *precision - *scale))
        raiseOra(1438, QStringLiteral("value larger than specified precision allowed for this "
                                      "column"));
    sqlite3_result_double(ctx, r);
}

// SQRT, LN, LOG, EXP and REMAINDER: ORA-01428 for an argument outside the function's domain
void squareRoot(sqlite3_context* ctx, int, Args argv) {
    const auto v = numArg(argv[0]);
    if (v && *v < 0)
        raiseOutOfRange(*v);
    resultNumber(ctx, v ? std::optional(roundSignificant(std::sqrt(*v))) : std::nullopt);
}

void naturalLog(sqlite3_context* ctx, int, Args argv) {
    const auto v = numArg(argv[0]);
    if (v && *v <= 0)
        raiseOutOfRange(*v);
    resultNumber(ctx, v ? std::optional(roundSignificant(std::log(*v))) : std::nullopt);
}

// LOG(base, n)
void logarithm(sqlite3_context* ctx, int, Args argv) {
    const auto base = numArg(argv[0]);
    const auto v = numArg(argv[1]);
    if (!base || !v)
        return sqlite3_result_null(ctx);
    if (*base <= 0 || *base == 1)
        raiseOutOfRange(*base);
    if (*v <= 0)
        raiseOutOfRange(*v);
    resultNumber(ctx, roundSignificant(std::log(*v) / std::log(*base)));
}

void exponential(sqlite3_context* ctx, int, Args argv) {
    const auto v = numArg(argv[0]);
    if (!v)
        return sqlite3_result_null(ctx);
    const double r = std::exp(*v);
    if (!std::isfinite(r))
        raiseOra(1426, QStringLiteral("numeric overflow"));
    resultNumber(ctx, roundSignificant(r));
}

// REMAINDER(n2, n1): n2 less n1 times the integer nearest n2/n1, the even one on a tie
void remainder(sqlite3_context* ctx, int, Args argv) {
    const auto n2 = numArg(argv[0]);
    const auto n1 = numArg(argv[1]);
    if (!n2 || !n1)
        return sqlite3_result_null(ctx);
    if (*n1 == 0)
        raiseOra(1476, QStringLiteral("divisor is equal to zero"));
    const double q = roundSignificant(*n2 / *n1);
    const double n = std::nearbyint(q); // the default rounding mode rounds a tie to even
    resultNumber(ctx, roundSignificant(*n2 - *n1 * n));
}

void truncNumber(sqlite3_context* ctx, int argc, Args argv) {
    const auto v = numArg(argv[0]);
    const auto n = argc > 1 ? numArg(argv[1]) : std::optional<double>(0);
    if (!v || !n)
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, scaled(*v, std::trunc(*n), false));
}

void roundNumber(sqlite3_context* ctx, int argc, Args argv) {
    const auto v = numArg(argv[0]);
    const auto n = argc > 1 ? numArg(argv[1]) : std::optional<double>(0);
    if (!v || !n)
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, scaled(*v, std::trunc(*n), true));
}

template <double (*F)(double)> static void unaryMath(sqlite3_context* ctx, int, Args argv) {
    const auto v = numArg(argv[0]);
    resultNumber(ctx, v ? std::optional<double>(F(*v)) : std::nullopt);
}
static double signOf(double v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}
static double absOf(double v) {
    return std::fabs(v);
}
static double ceilOf(double v) {
    return std::ceil(v);
}
static double floorOf(double v) {
    return std::floor(v);
}

void mod(sqlite3_context* ctx, int, Args argv) {
    const auto a = numArg(argv[0]);
    const auto b = numArg(argv[1]);
    if (!a || !b)
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, *b == 0 ? *a : *a - *b * std::trunc(*a / *b));
}

void abs(sqlite3_context* ctx, int argc, Args argv) {
    unaryMath<absOf>(ctx, argc, argv);
}
void sign(sqlite3_context* ctx, int argc, Args argv) {
    unaryMath<signOf>(ctx, argc, argv);
}
void ceil(sqlite3_context* ctx, int argc, Args argv) {
    unaryMath<ceilOf>(ctx, argc, argv);
}
void floor(sqlite3_context* ctx, int argc, Args argv) {
    unaryMath<floorOf>(ctx, argc, argv);
}

void power(sqlite3_context* ctx, int, Args argv) {
    const std::optional<double> m = numArg(argv[0]);
    const std::optional<double> n = numArg(argv[1]);
    if (!m || !n)
        return sqlite3_result_null(ctx);
    // Oracle: a negative base takes whole exponents only; zero no negative one
    if ((*m < 0 && *n != std::trunc(*n)) || (*m == 0 && *n < 0))
        raiseOutOfRange(*m);
    const double v = std::pow(*m, *n);
    // past Oracle's NUMBER, whose largest value is just under 1E126
    if (!(std::fabs(v) < 1e126))
        raiseOra(1426, QStringLiteral("numeric overflow"));
    sqlite3_result_double(ctx, v);
}

} // namespace nexar::oracle::sqlfn
