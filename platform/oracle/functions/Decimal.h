#pragma once

#include <cstdint>

namespace nexar::oracle::sqlfn {

// Oracle's NUMBER is decimal; SQLite's REAL is binary. These keep the answers decimal where a
// binary double would show: 0.1 + 0.2 is 0.3, a sum of weights is the sum worked out by hand.

// The value rounded to 15 significant digits, the precision every double holds exactly:
// 0.30000000000000004 becomes the double nearest 0.3. Whole values and those of 15 or more
// integer digits are returned as they are.
double roundSignificant(double v);

// A sum kept exact while every value has at most 15 significant digits: as a 128-bit integer
// scaled by a power of ten. Past that (or past the integer's range) it carries on in long double.
class DecimalSum {
public:
    void add(std::int64_t v);
    void add(double v);
    void remove(std::int64_t v);
    void remove(double v);
    // The sum as the double nearest its decimal value.
    double value() const;
    // Exact while every value added was an integer.
    bool isInteger() const { return !approximate_ && scale_ == 0; }
    std::int64_t integerValue() const { return static_cast<std::int64_t>(units_); }
    bool fitsInteger() const;
    // The mean of n values, rounded as Oracle prints it.
    double mean(std::int64_t n) const;

private:
    void addScaled(__int128 units, int scale);
    void addApproximate(long double v);

    // All zero is the empty sum: SQLite hands aggregates zeroed memory.
    __int128 units_ = 0; // the sum times 10^scale_
    int scale_ = 0;
    bool approximate_ = false;
    long double approx_ = 0; // the sum, once approximate_
};

} // namespace nexar::oracle::sqlfn
