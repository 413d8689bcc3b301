#pragma once
// Strokes of a finger holding the knife on the real cutting board, played
// through the touch dispatcher one move per frame as a phone delivers them.
//
// A stroke is described where the blade goes: along a hint line from a
// little before its first checkpoint to a little past its last one, as a
// fraction of that run, optionally off to one side. The finger is placed
// where it has to be for the blade to be there with the knife's copy at
// rest, as a child aims by eye; while the copy still pops up after the
// pick-up, the blade really lies a little further out, as it does on a
// phone.
#include <cmath>
#include <functional>

#include "app/KeloScreenManager.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "steps/sauce/MakeSauceCutView.h"
#include "tests/steps/noodle/NoodleStepFixture.h"

namespace saucetest {

// The kinds of stroke a child makes.
struct Stroke {
    const char* label;
    // Seconds from the first to the last move; 0 for a single jump.
    double seconds;
    // From where to where along the run (0 before the first checkpoint,
    // 1 past the last); backwards when from > to.
    double from = 0;
    double to = 1;
    // Design units beside the line at the start, and how far the stroke has
    // drifted off at its end (a straight drift from halfway on).
    double beside = 0;
    double driftFromHalfway = 0;
    // A hand's wobble across the line: amplitude in design units.
    double wobble = 0;
    // Slow at both ends and quick in the middle, as a swipe is.
    bool eased = false;
    // Frames held still after the pick-up before the stroke starts.
    int settleFrames = 30;
};

class SauceCutFixture : public noodletest::NoodleStepFixture {
protected:
    // Beyond each end of the run of checkpoints the stroke starts and ends.
    static constexpr double kRunMargin = 40;

    void SetUp() override
    {
        NoodleStepFixture::SetUp();
        // The real board, not hand-written stand-ins: the strokes test its
        // layout as much as the view.
        engine::FileUtils::getInstance().setSearchPaths({"common", "sound", "particle"});
        catchUnclaimedTouches();
    }

    static float designScale() { return KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024); }

    // A point at fraction t of the run along line, `beside` design units to
    // the right of the direction of cutting, in window points.
    static engine::Vec2 alongLine(engine::Node* line, double t, double beside)
    {
        const auto& checks = line->getChildren();
        const engine::Vec2 first = worldCentre(checks.front());
        const engine::Vec2 last = worldCentre(checks.back());
        engine::Vec2 dir = last - first;
        const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        dir = {dir.x / length, dir.y / length};
        const engine::Vec2 right{dir.y, -dir.x};
        const float margin = static_cast<float>(kRunMargin) * designScale();
        const float at = static_cast<float>(-margin + t * (length + 2 * margin));
        const float off = static_cast<float>(beside) * designScale();
        return {first.x + dir.x * at + right.x * off, first.y + dir.y * at + right.y * off};
    }

    // Where the finger goes for the blade to be at blade, the copy at rest.
    engine::Vec2 fingerFor(const engine::Vec2& blade) const
    {
        engine::Sprite* copy = view()->getDropingView();
        const float half = copy ? copy->getContentSize().width * 0.5f * designScale() : 0;
        const float halfH = copy ? copy->getContentSize().height * 0.5f * designScale() : 0;
        return {blade.x + half, blade.y - halfH};
    }

    // Picks up the knife, plays the stroke over line and lets go.
    void play(engine::Node* line, const Stroke& stroke)
    {
        touchDown(worldCentre(knife()));
        advanceFrames(stroke.settleFrames);
        const int moves = std::max(1, static_cast<int>(std::lround(stroke.seconds * 60)));
        auto bladeAt = [&](int i) {
            double u = static_cast<double>(i) / moves;
            if (stroke.eased)
                u = 0.5 - 0.5 * std::cos(u * 3.14159265358979);
            const double t = stroke.from + (stroke.to - stroke.from) * u;
            double side = stroke.beside + stroke.wobble * std::sin(u * 3.14159265358979 * 5);
            if (u > 0.5)
                side += stroke.driftFromHalfway * (u - 0.5) * 2;
            return alongLine(line, t, side);
        };
        // The knife is brought to the start of the line first.
        touchMove(fingerFor(bladeAt(0)));
        for (int i = 1; i <= moves; ++i) {
            advanceFrames(1);
            touchMove(fingerFor(bladeAt(i)));
        }
        touchUp(fingerFor(bladeAt(moves)));
        advanceFrames(1);
    }

    static int passed(engine::Node* line)
    {
        int count = 0;
        for (engine::Node* check : line->getChildren())
            count += check->getOpacity() == 255 ? 1 : 0;
        return count;
    }

    virtual MakeSauceCutView* view() const = 0;
    engine::Node* board(const char* name) const { return view()->getUINode()->getChildByName(name); }
    engine::Node* knife() const { return board("dao"); }
    engine::Node* vegetablePart(const char* vegetable, const char* name) const
    {
        return board(vegetable)->getChildByName(name);
    }
};

} // namespace saucetest
