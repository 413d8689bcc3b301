#pragma once
// A small seeded generator (xorshift64*), so that scattered decorations,
// noise in sounds and confetti look the same on every run.
#include <cstdint>

namespace assetgen {

class Rng {
public:
    explicit Rng(std::uint64_t seed);

    std::uint64_t next();
    // Uniform in [0, 1).
    double unit();
    // Uniform in [lo, hi).
    double range(double lo, double hi);
    // Uniform integer in [lo, hi], both inclusive.
    int between(int lo, int hi);

private:
    std::uint64_t state_;
};

} // namespace assetgen
