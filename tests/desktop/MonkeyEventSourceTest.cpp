/*
 * Checks the stream of random events a seed produces: that it can be repeated, that its touches
 * are ones a phone could send, and that a fair part of them aim at the offered targets. Each
 * source is advanced by calling next(), so an event depends on the seed and on its place in the
 * stream. A small model of the touch rules replays the events and reports the first one broken.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "desktop/MonkeyEventSource.h"

using desktop::MonkeyEvent;
using desktop::MonkeyEventSource;
using Kind = MonkeyEvent::Kind;
using Type = MonkeyEvent::Input::Type;

namespace {

const engine::Size kWindow(540, 960);

// Replays events through the touch rules a phone keeps; the first broken
// rule is returned as text.
class TouchRules {
public:
    // Inputs are checked in order even within one frame, so finger 0 must come before finger 1
    // when both go down together. An empty result means the event kept every rule.
    std::string play(const MonkeyEvent& event)
    {
        for (size_t f = 0; f < event.frames.size(); ++f) {
            for (const auto& input : event.frames[f]) {
                std::string where = event.describe() + ", frame " + std::to_string(f) + ": ";
                if (input.type == Type::BackPressed || input.type == Type::BackReleased) {
                    if (!down_.empty())
                        return where + "back key while a finger is down";
                    continue;
                }
                // The far edges are outside: in a window 540 wide, x = 539.6 passes and 540 does
                // not.
                if (input.at.x < 0 || input.at.y < 0 || input.at.x >= kWindow.width || input.at.y >= kWindow.height)
                    return where + "outside the window";
                if (input.id != 0 && input.id != 1)
                    return where + "unknown finger";
                const bool isDown = down_.contains(input.id);
                if (input.type == Type::Down) {
                    if (isDown)
                        return where + "down twice";
                    if (input.id == 1 && !down_.contains(0))
                        return where + "second finger without the first";
                    down_.insert(input.id);
                } else {
                    if (!isDown)
                        return where + "move or up without a down";
                    if (input.type == Type::Up) {
                        if (input.id == 0 && down_.contains(1))
                            return where + "first finger up before the second";
                        down_.erase(input.id);
                    }
                }
            }
        }
        // Each event has to lift its own fingers, so the next one starts with none down and can be
        // judged by itself.
        if (!down_.empty())
            return event.describe() + ": a finger left down";
        return "";
    }

private:
    // Fingers now on the screen; it outlives a single call, so one object must follow one stream
    // from its start.
    std::set<int> down_;
};

} // namespace

TEST(MonkeyEventSourceTest, ASeedAlwaysStartsWithTheSameEvents)
{
    struct Expected {
        Kind kind;
        engine::Vec2 from;
        engine::Vec2 to;
        size_t frames;
    };
    // Seed 42 in a 540 x 960 window with nothing to aim at. If this table
    // changes, seeds printed by earlier runs no longer replay their findings.
    const std::vector<Expected> table = {
        {Kind::Tap, {464, 10}, {464, 10}, 2},
        {Kind::SecondFinger, {248, 736}, {397, 715}, 7},
        {Kind::Wait, {0, 0}, {0, 0}, 43},
        {Kind::Tap, {529, 551}, {529, 551}, 3},
        {Kind::SecondFinger, {465, 649}, {93, 812}, 12},
        {Kind::Drag, {196, 286}, {185, 234}, 22},
        {Kind::Wait, {0, 0}, {0, 0}, 22},
        {Kind::Wait, {0, 0}, {0, 0}, 38},
    };
    // One source serves the whole table, since row i is compared with the i-th event drawn from
    // it.
    MonkeyEventSource source(42, kWindow);
    for (size_t i = 0; i < table.size(); ++i) {
        MonkeyEvent event = source.next({});
        SCOPED_TRACE("event " + std::to_string(i) + ": " + event.describe());
        EXPECT_EQ(event.kind, table[i].kind);
        EXPECT_EQ(event.from, table[i].from);
        EXPECT_EQ(event.to, table[i].to);
        EXPECT_EQ(event.frames.size(), table[i].frames);
    }
}

TEST(MonkeyEventSourceTest, SameSeedAndTargetsGiveTheSameStreamAndOtherSeedsDiffer)
{
    const std::vector<engine::Vec2> targets = {{100, 200}, {400, 800}, {270, 480}};
    auto stream = [&](uint64_t seed) {
        MonkeyEventSource source(seed, kWindow);
        std::vector<std::string> described;
        // Every third call, starting with the first, offers no targets, so the comparison covers a
        // list that changes in mid-stream.
        for (int i = 0; i < 2000; ++i)
            described.push_back(source.next(i % 3 ? targets : std::vector<engine::Vec2>{}).describe());
        return described;
    };
    EXPECT_EQ(stream(7), stream(7));
    EXPECT_NE(stream(7), stream(8));
}

TEST(MonkeyEventSourceTest, EventsKeepTheTouchRulesInsideTheWindow)
{
    // Targets on and past the edges must be pulled into the window.
    const std::vector<std::vector<engine::Vec2>> targetSets = {
        {}, {{0, 0}, {539.6f, 959.7f}, {270, 480}}, {{-20, 5}, {600, 1000}}};
    for (uint64_t seed : {1ULL, 2ULL, 99ULL}) {
        for (const auto& targets : targetSets) {
            MonkeyEventSource source(seed, kWindow);
            TouchRules rules;
            std::map<Kind, int> kinds;
            for (int i = 0; i < 5000; ++i) {
                MonkeyEvent event = source.next(targets);
                ++kinds[event.kind];
                // An event without frames would pass the touch rules unnoticed, as there would be
                // nothing to replay.
                ASSERT_FALSE(event.frames.empty()) << event.describe();
                std::string broken = rules.play(event);
                // Stops at the first broken rule, because fingers left in the model would make
                // later events look wrong too.
                ASSERT_EQ(broken, "") << "seed " << seed;
            }
            EXPECT_EQ(kinds.size(), static_cast<size_t>(MonkeyEvent::kKindCount)) << "every kind turns up";
        }
    }
}

TEST(MonkeyEventSourceTest, AGoodShareOfTouchesLandOnTheTargets)
{
    const std::vector<engine::Vec2> targets = {{100, 200}, {400, 800}};
    MonkeyEventSource source(5, kWindow);
    int touches = 0;
    int aimed = 0;
    for (int i = 0; i < 3000; ++i) {
        MonkeyEvent event = source.next(targets);
        // Only taps and drags enter the share; waits, back keys and second fingers would blur it.
        if (event.kind != Kind::Tap && event.kind != Kind::Drag)
            continue;
        ++touches;
        const bool onTarget = event.from == targets[0] || event.from == targets[1];
        if (event.aimed) {
            ++aimed;
            // Checked one way only: an aimed touch must start exactly on a target, but an unaimed
            // one may land there by chance.
            EXPECT_TRUE(onTarget) << event.describe();
        }
    }
    // Of 1500 touches, more than 600 and fewer than 1200 must be aimed. The upper bound matters as
    // well, since it keeps room for touches away from the targets.
    EXPECT_GT(aimed, touches * 2 / 5);
    EXPECT_LT(aimed, touches * 4 / 5);

    // Nothing to aim at: nothing is aimed.
    MonkeyEventSource blind(5, kWindow);
    for (int i = 0; i < 500; ++i)
        EXPECT_FALSE(blind.next({}).aimed);
}
