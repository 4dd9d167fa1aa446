#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace nexar::sampledb {

// SplitMix64: the same seed gives the same sequence on every platform and library, which the
// standard distributions do not promise.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // lo .. hi, both included
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    double uniform(double lo, double hi) {
        return lo + (hi - lo) * (static_cast<double>(next() >> 11) / 9007199254740992.0);
    }
    bool chance(double p) { return uniform(0, 1) < p; }
    const QString& pick(const QStringList& list) { return list[below(list.size())]; }

private:
    std::uint64_t state_;
};

} // namespace nexar::sampledb
