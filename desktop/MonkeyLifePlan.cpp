#include "desktop/MonkeyLifePlan.h"

#include <random>

namespace desktop {

MonkeyLifePlan MonkeyLifePlan::fromSeed(uint64_t lifeSeed)
{
    // A stream of its own, apart from the life's events (which use the seed
    // as it is), so a change here does not change what the monkey does.
    std::mt19937_64 random(lifeSeed ^ 0x6c696665706c616eULL);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> scene(kFirstHeadStartScene, kLastHeadStartScene);
    MonkeyLifePlan plan;
    plan.consentGiven = percent(random) < 50;
    if (percent(random) < kHeadStartPercent)
        plan.headStartScene = scene(random);
    plan.dishSeed = random();
    return plan;
}

} // namespace desktop
