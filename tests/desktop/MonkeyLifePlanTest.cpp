#include <gtest/gtest.h>

#include <map>

#include "desktop/MonkeyLifePlan.h"
#include "desktop/MonkeySupervisor.h"

using desktop::MonkeyLifePlan;

TEST(MonkeyLifePlanTest, LivesOfOneRunBeginInEveryWayTheirSeedsDraw)
{
    // The lives of a run, as the supervisor seeds them: every head-start
    // scene is drawn, in about the share meant, and the consent both ways,
    // with no tie between the two draws.
    constexpr int kLives = 2000;
    std::map<int, int> headStarts;
    int consent = 0;
    int consentAmongHeadStarts = 0;
    for (int life = 0; life < kLives; ++life) {
        const uint64_t seed = desktop::MonkeySupervisor::lifeSeed(7, life);
        const MonkeyLifePlan plan = MonkeyLifePlan::fromSeed(seed);
        const MonkeyLifePlan again = MonkeyLifePlan::fromSeed(seed);
        ASSERT_EQ(plan.consentGiven, again.consentGiven);
        ASSERT_EQ(plan.headStartScene, again.headStartScene);
        ASSERT_EQ(plan.dishSeed, again.dishSeed);
        consent += plan.consentGiven;
        if (plan.headStartScene) {
            ++headStarts[*plan.headStartScene];
            consentAmongHeadStarts += plan.consentGiven;
        }
    }
    int withHeadStart = 0;
    for (int scene = MonkeyLifePlan::kFirstHeadStartScene; scene <= MonkeyLifePlan::kLastHeadStartScene; ++scene) {
        EXPECT_GT(headStarts[scene], 100) << "scene " << scene;
        withHeadStart += headStarts[scene];
    }
    EXPECT_EQ(headStarts.size(), 5u) << "no scene outside 9 to 13";
    EXPECT_NEAR(withHeadStart, kLives * MonkeyLifePlan::kHeadStartPercent / 100, kLives / 20);
    EXPECT_NEAR(consent, kLives / 2, kLives / 20);
    EXPECT_NEAR(consentAmongHeadStarts, withHeadStart / 2, withHeadStart / 10);
}
