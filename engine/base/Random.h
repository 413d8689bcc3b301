#pragma once
// The game's one source of randomness. Seeded from the clock in a normal run
// and from a fixed value in tests and scripted runs, so those repeat exactly.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static Random& getInstance();

    void seed(uint64_t value);
    // Uniform integer in [low, high], both ends included; low when high < low.
    int randomInt(int low, int high);
    // Uniform real in [0, 1).
    float random01();
    // Uniform real in [-1, 1), the usual "variance" factor.
    float randomMinus1To1();

private:
    std::mt19937_64 generator_{0x5eedULL};
};

} // namespace engine
