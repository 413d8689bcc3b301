/*
 * Draws integers and floats from one shared 64-bit generator, so each draw shifts the results of
 * later ones.
 */
#include "engine/base/Random.h"

namespace engine {

Random& Random::getInstance()
{
    static Random instance;
    return instance;
}

void Random::seed(uint64_t value)
{
    generator_.seed(value);
}

int Random::randomInt(int low, int high)
{
    if (high <= low)
        return low;
    // Plain modulo-free mapping: uniform_int_distribution's output differs
    // between standard libraries, ours must not.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
    // Values past the last whole multiple of span are redrawn, as they would favour low results.
    // For 1..6, span is 6 and limit is UINT64_MAX - 3.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t value;
    do {
        value = generator_();
    } while (value >= limit);
    return static_cast<int>(low + static_cast<int64_t>(value % span));
}

float Random::random01()
{
    // The top 24 bits fit a float exactly, so the result never rounds up to 1.
    return static_cast<float>((generator_() >> 40) * (1.0 / 16777216.0));
}

float Random::randomMinus1To1()
{
    return random01() * 2.0f - 1.0f;
}

} // namespace engine
