/*
 * Implements roundSignificant and DecimalSum, a running sum kept exact as a 128-bit integer count
 * of units at a decimal scale. Each added double is turned into units and scale by decimalOf;
 * addScaled then raises the smaller scale to the larger before adding. A value with no short
 * decimal form, or a sum nearing kUnitsLimit, switches the sum to long double through
 * addApproximate, and from then on every add and remove goes to approx_ without returning to the
 * exact form. value() and mean() turn either form back into a double.
 */
#include "platform/oracle/functions/Decimal.h"

#include <cmath>
#include <limits>

namespace nexar::oracle::sqlfn {

namespace {

// The index into kPow10 is the scale, so kPow10[k] is exactly 10^k for every scale decimalOf can
// produce.
constexpr int kMaxScale = 22; // the powers of ten a double holds exactly
constexpr double kPow10[kMaxScale + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Bounds both decimalOf's scaled values and the magnitudes roundSignificant rounds.
constexpr double kSignificant = 1e15; // 15 significant digits
// Headroom below the 128-bit range for one more scaled value.
constexpr __int128 kUnitsLimit =
    static_cast<__int128>(1000000000000000000LL) * 1000000000000000000LL;

// Called with at most 22, and 10^22 fits easily in 128 bits.
__int128 pow10i(int n) {
    __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

__int128 magnitude(__int128 v) {
    return v < 0 ? -v : v;
}

// The decimal of at most 15 significant digits whose nearest double is v, as units * 10^-scale.
bool decimalOf(double v, __int128& units, int& scale) {
    // Tries scales from the smallest up and stops at the first exact one: for 0.1, k = 0 gives 0,
    // which is not 0.1, and k = 1 gives 1 / 10 == 0.1, so units 1 and scale 1.
    for (int k = 0; k <= kMaxScale; ++k) {
        const double x = v * kPow10[k];
        // Written as a negated less-than so NaN and infinities also return false and the caller
        // adds approximately.
        if (!(std::fabs(x) < kSignificant))
            return false;
        const double r = std::nearbyint(x);
        if (r / kPow10[k] == v) {
            // r is below 1e15 here, so it fits an int64 exactly.
            units = static_cast<__int128>(static_cast<std::int64_t>(r));
            scale = k;
            return true;
        }
    }
    return false;
}

} // namespace

double roundSignificant(double v) {
    const double a = std::fabs(v);
    // Zero, whole values, NaN (every comparison false), infinities and magnitudes of 1e15 or more
    // come back unchanged.
    if (!(a < kSignificant) || a == 0 || v == std::trunc(v))
        return v;
    // Keeps 15 significant digits: for 0.30000000000000004, log10 is about -0.52, floor -1, so 15
    // decimals and the result is the double nearest 0.3; for 123.456 it keeps 12 decimals.
    const int decimals = 14 - static_cast<int>(std::floor(std::log10(a)));
    if (decimals <= kMaxScale)
        return std::nearbyint(v * kPow10[decimals]) / kPow10[decimals];
    // Magnitudes below about 1e-8 need more than 22 decimals, beyond the exact table, so the power
    // comes from std::pow.
    const double p = std::pow(10.0, decimals);
    return std::nearbyint(v * p) / p;
}

// Aligns the two scales to the larger: a sum of 1.5 (15 at scale 1) plus 0.25 (25 at scale 2)
// becomes 150 + 25 = 175 at scale 2.
void DecimalSum::addScaled(__int128 units, int scale) {
    if (scale > scale_) {
        const __int128 p = pow10i(scale - scale_);
        // The check comes before the multiplication so units_ * p cannot overflow; if it would
        // pass the limit, this value goes in approximately and addApproximate converts the exact
        // sum first.
        if (magnitude(units_) >= kUnitsLimit / p)
            return addApproximate(static_cast<long double>(units) / pow10i(scale));
        units_ *= p;
        scale_ = scale;
    } else if (scale < scale_) {
        const __int128 p = pow10i(scale_ - scale);
        if (magnitude(units) >= kUnitsLimit / p)
            return addApproximate(static_cast<long double>(units) / pow10i(scale));
        units *= p;
    }
    units_ += units;
    // A sum that reaches the limit after adding switches to approximate; units_ stays as it was
    // but value() no longer reads it.
    if (magnitude(units_) >= kUnitsLimit) {
        // keep what was added, carry on approximately
        approx_ = static_cast<long double>(units_) / pow10i(scale_);
        approximate_ = true;
    }
}

void DecimalSum::addApproximate(long double v) {
    if (!approximate_) {
        // The exact sum so far is converted first, so nothing already added is lost in the switch.
        approx_ = static_cast<long double>(units_) / static_cast<long double>(pow10i(scale_));
        approximate_ = true;
    }
    approx_ += v;
}

void DecimalSum::add(std::int64_t v) {
    if (approximate_)
        return addApproximate(static_cast<long double>(v));
    addScaled(v, 0);
}

void DecimalSum::add(double v) {
    if (approximate_)
        return addApproximate(v);
    __int128 units = 0;
    int scale = 0;
    // 1e36 is below the 128-bit range of about 1.7e38, so the cast of such a whole double is
    // exact.
    if (v == std::trunc(v) && std::fabs(v) < 1e36) // whole doubles are exact integers
        return addScaled(static_cast<__int128>(v), 0);
    if (!decimalOf(v, units, scale))
        return addApproximate(v);
    addScaled(units, scale);
}

void DecimalSum::remove(std::int64_t v) {
    if (approximate_)
        return addApproximate(-static_cast<long double>(v));
    addScaled(-static_cast<__int128>(v), 0);
}

void DecimalSum::remove(double v) {
    // Negating a double is exact, so removing takes the same path as adding.
    add(-v);
}

bool DecimalSum::fitsInteger() const {
    return units_ >= std::numeric_limits<std::int64_t>::min() &&
           units_ <= std::numeric_limits<std::int64_t>::max();
}

double DecimalSum::value() const {
    // The long double sum is rounded to 15 significant digits so its binary noise does not show.
    if (approximate_)
        return roundSignificant(static_cast<double>(approx_));
    // below 2^53 both parts are exact doubles and one division rounds correctly
    if (magnitude(units_) < (static_cast<__int128>(1) << 53) && scale_ <= kMaxScale)
        return static_cast<double>(units_) / kPow10[scale_];
    return static_cast<double>(static_cast<long double>(units_) /
                               static_cast<long double>(pow10i(scale_)));
}

double DecimalSum::mean(std::int64_t n) const {
    if (approximate_)
        return roundSignificant(static_cast<double>(approx_ / n));
    // Scale and count are divided out in one long double step: 175 at scale 2 over 2 values is 175
    // / 200 = 0.875.
    const long double scaled = static_cast<long double>(pow10i(scale_)) * n;
    return roundSignificant(static_cast<double>(static_cast<long double>(units_) / scaled));
}

} // namespace nexar::oracle::sqlfn
