#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "desktop/MonkeyDeadEndDetector.h"
#include "desktop/MonkeyHangDetector.h"

using desktop::MonkeyDeadEndDetector;
using desktop::MonkeyHangDetector;

TEST(MonkeyHangDetectorTest, TripsOnlyWhenAFrameOrTheStartUpRunsOverItsLimit)
{
    struct Case {
        const char* name;
        uint64_t frames; // heartbeat seen; 0: none yet
        double frameStartedAt;
        double now;
        bool hung;
    };
    // The life starts at t = 100 s; limits 2 s per frame, 60 s for start-up.
    const Case cases[] = {
        {"start-up within its limit", 0, 0, 159.0, false},
        {"start-up over its limit", 0, 0, 160.5, true},
        {"a frame at its limit", 5, 200.0, 202.0, false},
        {"a frame just over", 5, 200.0, 202.1, true},
        {"a slow start-up is not a slow frame", 1, 159.0, 160.5, false},
        {"a late frame count with an old time", 9, 150.0, 152.5, true},
    };
    for (const Case& c : cases) {
        MonkeyHangDetector detector({2.0, 60.0});
        detector.start(100.0);
        if (c.frames)
            detector.observe(c.frames, c.frameStartedAt);
        std::optional<std::string> finding = detector.check(c.now);
        EXPECT_EQ(finding.has_value(), c.hung) << c.name;
        if (finding && c.frames) {
            EXPECT_NE(finding->find("frame " + std::to_string(c.frames)), std::string::npos) << *finding;
        }
    }
}

TEST(MonkeyHangDetectorTest, ABeatResetsTheFrameClockAndStaleBeatsAreIgnored)
{
    MonkeyHangDetector detector({2.0, 60.0});
    detector.start(0);
    detector.observe(10, 5.0);
    EXPECT_TRUE(detector.check(7.5).has_value());
    detector.observe(11, 7.4);
    EXPECT_FALSE(detector.check(7.5).has_value());
    // An older heartbeat (fewer frames) must not move the clock back.
    detector.observe(3, 1.0);
    EXPECT_FALSE(detector.check(9.0).has_value());
    EXPECT_TRUE(detector.check(9.5).has_value());
}

TEST(MonkeyDeadEndDetectorTest, TripsOnceWhenAScenePassesEitherLimit)
{
    const MonkeyDeadEndDetector::Limits limits{100, 60.0};
    {
        SCOPED_TRACE("by events");
        MonkeyDeadEndDetector detector(limits, {});
        EXPECT_FALSE(detector.observe(4, 10, 1.0));
        EXPECT_FALSE(detector.observe(4, 109, 2.0));
        auto finding = detector.observe(4, 110, 3.0);
        ASSERT_TRUE(finding);
        EXPECT_NE(finding->find("scene 4 for 100 events"), std::string::npos) << *finding;
        EXPECT_FALSE(detector.observe(4, 500, 90.0)) << "reported once";
    }
    {
        SCOPED_TRACE("by game time");
        MonkeyDeadEndDetector detector(limits, {});
        EXPECT_FALSE(detector.observe(2, 0, 10.0));
        EXPECT_FALSE(detector.observe(2, 5, 69.9));
        EXPECT_TRUE(detector.observe(2, 6, 70.0));
    }
    {
        SCOPED_TRACE("a change of scene starts the count again");
        MonkeyDeadEndDetector detector(limits, {});
        EXPECT_FALSE(detector.observe(4, 0, 0));
        EXPECT_FALSE(detector.observe(5, 99, 59));
        EXPECT_FALSE(detector.observe(4, 150, 100));
        EXPECT_FALSE(detector.observe(4, 249, 159));
        EXPECT_TRUE(detector.observe(4, 250, 159));
    }
    {
        SCOPED_TRACE("a final scene never trips, the others still do");
        MonkeyDeadEndDetector detector(limits, {13});
        EXPECT_FALSE(detector.observe(13, 0, 0));
        EXPECT_FALSE(detector.observe(13, 100000, 100000));
        EXPECT_FALSE(detector.observe(12, 100000, 100000));
        EXPECT_TRUE(detector.observe(12, 100100, 100001));
    }
}
