/*
 * Feeds two detectors made-up clock readings and counts, so limits of a minute are tested without
 * waiting. The hang detector is told of a start and of heartbeats, then asked for a finding at a
 * given time; the dead-end detector answers on each observation. Both give an empty optional while
 * all is in time.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "desktop/MonkeyDeadEndDetector.h"
#include "desktop/MonkeyHangDetector.h"

using desktop::MonkeyDeadEndDetector;
using desktop::MonkeyHangDetector;

TEST(MonkeyHangDetectorTest, TripsOnlyWhenAFrameOrTheStartUpRunsOverItsLimit)
{
    // Clocks hold real time first, then processor time. In the slow start-up case the life is 60.5
    // s old, past the start-up limit, but a first frame has been seen, so only that frame's own
    // 1.5 s real and 0.5 s processor time count.
    struct Case {
        const char* name;
        uint64_t frames; // heartbeat seen; 0: none yet
        MonkeyHangDetector::Clocks frameStartedAt;
        MonkeyHangDetector::Clocks now;
        const char* finding; // null: in time
    };
    // The life starts at t = 100 s; limits 2 s of processor time or 60 s of
    // real time per frame, 60 s for start-up.
    const Case cases[] = {
        {"start-up within its limit", 0, {}, {159.0, 9.0}, nullptr},
        {"start-up over its limit", 0, {}, {160.5, 9.0}, "no first frame"},
        {"a frame at its processor limit", 5, {200.0, 10.0}, {202.0, 12.0}, nullptr},
        {"a busy frame just over", 5, {200.0, 10.0}, {202.1, 12.1}, "frame 5 has used 2.1 s of processor time"},
        // Every core taken by others: 30 s of waiting for 0.5 s of work.
        {"a frame on a loaded machine", 5, {200.0, 10.0}, {230.0, 10.5}, nullptr},
        {"a frame blocked for a minute", 5, {200.0, 10.0}, {260.5, 10.0}, "frame 5 has run for 60.5 s of real time"},
        {"a slow start-up is not a slow frame", 1, {159.0, 30.0}, {160.5, 30.5}, nullptr},
        {"a late frame count with an old time", 9, {150.0, 3.0}, {152.5, 5.5}, "frame 9 has used"},
    };
    for (const Case& c : cases) {
        MonkeyHangDetector detector({2.0, 60.0, 60.0});
        detector.start(100.0);
        // Without a heartbeat the detector has only the time given to start() to measure from,
        // which is what the start-up cases need.
        if (c.frames)
            detector.observe(c.frames, c.frameStartedAt);
        std::optional<std::string> finding = detector.check(c.now);
        EXPECT_EQ(finding.has_value(), c.finding != nullptr) << c.name;
        if (finding && c.finding) {
            EXPECT_NE(finding->find(c.finding), std::string::npos) << c.name << ": " << *finding;
        }
    }
}

TEST(MonkeyHangDetectorTest, ABeatResetsTheFrameClockAndStaleBeatsAreIgnored)
{
    MonkeyHangDetector detector({2.0, 60.0, 60.0});
    detector.start(0);
    detector.observe(10, {5.0, 5.0});
    EXPECT_TRUE(detector.check({7.5, 7.5}).has_value());
    detector.observe(11, {7.4, 7.4});
    EXPECT_FALSE(detector.check({7.5, 7.5}).has_value());
    // An older heartbeat (fewer frames) must not move the clock back.
    detector.observe(3, {1.0, 1.0});
    // Measured from frame 11 this is 1.6 s, within the limit; had the stale beat been taken, it
    // would be 8 s and trip.
    EXPECT_FALSE(detector.check({9.0, 9.0}).has_value());
    EXPECT_TRUE(detector.check({9.5, 9.5}).has_value());
}

TEST(MonkeyDeadEndDetectorTest, TripsOnceWhenAScenePassesEitherLimit)
{
    const MonkeyDeadEndDetector::Limits limits{100, 60.0};
    {
        SCOPED_TRACE("by events");
        MonkeyDeadEndDetector detector(limits, {});
        EXPECT_FALSE(detector.observe(4, 10, 1.0));
        EXPECT_FALSE(detector.observe(4, 109, 2.0));
        // The first observation sets the base at 10 events, so 109 makes 99 and 110 makes 100.
        // Reaching the limit is enough here, while the hang detector lets a frame at exactly 2 s
        // pass.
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
        // Coming back to scene 4 does not resume its first visit, which would now stand at 150
        // events and 100 s. The new base is 150, so 249 is still in time and 250 trips.
        EXPECT_FALSE(detector.observe(4, 150, 100));
        EXPECT_FALSE(detector.observe(4, 249, 159));
        EXPECT_TRUE(detector.observe(4, 250, 159));
    }
    {
        SCOPED_TRACE("a final scene never trips, the others still do");
        MonkeyDeadEndDetector detector(limits, {13});
        EXPECT_FALSE(detector.observe(13, 0, 0));
        EXPECT_FALSE(detector.observe(13, 100000, 100000));
        // Scene 12 is first seen here, so the large totals run up in scene 13 are not charged to
        // it.
        EXPECT_FALSE(detector.observe(12, 100000, 100000));
        EXPECT_TRUE(detector.observe(12, 100100, 100001));
    }
}
