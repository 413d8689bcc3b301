/*
 * Advances one 64-bit state with shifts and xors, and derives fractions and bounded integers from
 * it.
 */
#include "tools/assetgen/Rng.h"

namespace assetgen {

// Zero would stay zero through every shift and xor, so a zero seed is swapped for a fixed
// constant.
Rng::Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}

std::uint64_t Rng::next()
{
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

double Rng::unit()
{
    return static_cast<double>(next() >> 11) / 9007199254740992.0;
}

double Rng::range(double lo, double hi)
{
    return lo + (hi - lo) * unit();
}

int Rng::between(int lo, int hi)
{
    if (hi <= lo) {
        return lo;
    }
    return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
}

} // namespace assetgen
