// The monkey's purposeful gestures: found in the real make-dough scene and
// played into it, they do the step; and the rules that find them, on small
// scenes built by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/MonkeyEventSource.h"
#include "desktop/MonkeyGestureFinder.h"
#include "engine/base/Rect.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloHeadManager.h"
#include "steps/noodle/MakeDoughView.h"
#include "steps/sauce/MakeSauceCutView.h"
#include "steps/sauce/MakeSauceView.h"
#include "tests/app/FlowTestSupport.h"
#include "tests/support/EngineTestFixture.h"

using desktop::MonkeyEvent;
using desktop::MonkeyEventSource;
using desktop::MonkeyGestureFinder;
using Gesture = MonkeyGestureFinder::Gesture;

namespace {

engine::Rect worldBox(const engine::Node* node)
{
    const engine::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
}

bool within(const engine::Vec2& p, const engine::Node* node)
{
    const engine::Rect box = worldBox(node);
    return p.x >= box.origin.x && p.y >= box.origin.y && p.x <= box.origin.x + box.size.width &&
           p.y <= box.origin.y + box.size.height;
}

std::vector<Gesture> named(const std::vector<Gesture>& gestures, const std::string& what)
{
    std::vector<Gesture> found;
    for (const Gesture& gesture : gestures)
        if (gesture.what == what)
            found.push_back(gesture);
    return found;
}

class MonkeyGestureFinderGameTest : public flowtest::FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        launch(true);
        screen()->changeScene(firstScene(), false);
    }

    virtual CURRENTSCENE firstScene() const { return SCENE_MAKE_DOUGH; }

    // Runs frames with the finder watching, as a monkey life does.
    void watch(double seconds)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            finder_.observe(director().getRunningScene(), static_cast<int>(current()));
            advanceFrames(1);
        }
    }

    std::vector<Gesture> gestures()
    {
        return finder_.find(director().getRunningScene(), {kWinWidth, kWinHeight});
    }

    // Plays event into the game frame by frame.
    void play(const MonkeyEvent& event)
    {
        for (const auto& frame : event.frames) {
            for (const auto& input : frame) {
                using Type = MonkeyEvent::Input::Type;
                if (input.type == Type::Down)
                    touchDown(input.at, input.id);
                else if (input.type == Type::Move)
                    touchMove(input.at, input.id);
                else if (input.type == Type::Up)
                    touchUp(input.at, input.id);
            }
            finder_.observe(director().getRunningScene(), static_cast<int>(current()));
            advanceFrames(1);
        }
    }

    // The first purposeful event the source makes of these gestures.
    static MonkeyEvent purposeful(MonkeyEventSource& source, const std::vector<Gesture>& offered)
    {
        for (int i = 0; i < 100; ++i) {
            MonkeyEvent event = source.next({}, offered);
            if (event.purposeful)
                return event;
        }
        ADD_FAILURE() << "no purposeful event in 100";
        return {};
    }

    MakeDoughView* view() const { return childOf<MakeDoughView>(mainLayer()); }
    engine::Node* part(const std::string& name) const { return view()->getUINode()->getChildByName(name); }
    engine::Node* bowl() const { return part("wan")->getChildByName("wan"); }

    MonkeyGestureFinder finder_;
};

} // namespace

TEST_F(MonkeyGestureFinderGameTest, FollowsTheGuideHandFromTheFlourToTheBowlAndPoursIt)
{
    ASSERT_NE(view(), nullptr);
    // Before the hand has been watched for a whole glide its end is not
    // trusted; the flour's namesake, the bowl's flour layer, is a target
    // from the start.
    watch(MakeDoughView::kStartDelay + 0.5);
    EXPECT_TRUE(named(gestures(), "hint drag").empty());
    const auto namesakes = named(gestures(), "namesake mianfen");
    ASSERT_EQ(namesakes.size(), 1u);
    EXPECT_TRUE(within(namesakes[0].path[0], part("mianfen")));
    EXPECT_TRUE(within(namesakes[0].path[1], bowl()));

    watch(2.0);
    const auto hints = named(gestures(), "hint drag");
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_TRUE(within(hints[0].path[0], part("mianfen")));
    EXPECT_TRUE(within(hints[0].path[1], bowl()));

    // Played, the drag puts the flour over the bowl; then the tapping hand
    // on the held flour is the gesture to make, and it pours.
    MonkeyEventSource source(7, {kWinWidth, kWinHeight});
    play(purposeful(source, hints));
    EXPECT_TRUE(part("mianfen_wan")->isVisible());
    watch(0.5);
    const auto taps = named(gestures(), "hint tap");
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_TRUE(within(taps[0].path[0], part("mianfen_wan")));
    play(purposeful(source, taps));
    EXPECT_FALSE(part("mianfen_wan")->isVisible());
    watch(3);
    EXPECT_EQ(view()->getStep(), MAKE_DOUGH_SUDA);
}

TEST_F(MonkeyGestureFinderGameTest, OffersNextOnceTheDoughIsMadeAndNothingThatLeavesTheGame)
{
    ASSERT_NE(view(), nullptr);
    watch(MakeDoughView::kStartDelay + 0.1);
    for (const Gesture& gesture : gestures())
        EXPECT_NE(gesture.what, "next");
    // Whatever is offered never lands on the gear or its panel.
    const engine::Rect gear = worldBox(bar()->getGearButton());
    for (const Gesture& gesture : gestures())
        for (const engine::Vec2& p : gesture.path)
            EXPECT_FALSE(gear.containsPoint(p)) << gesture.what;

    view()->changeStep(MAKE_DOUGH_END);
    watch(1);
    const auto next = named(gestures(), "next");
    ASSERT_EQ(next.size(), 1u);
    MonkeyEventSource source(3, {kWinWidth, kWinHeight});
    play(purposeful(source, next));
    watch(3);
    EXPECT_EQ(current(), SCENE_SELECT_NOODLE);
}

TEST_F(MonkeyGestureFinderGameTest, FoldsTheOpenPanelInsteadOfPressingHome)
{
    watch(1);
    tap(bar()->getGearButton());
    watch(1);
    const auto fold = named(gestures(), "fold the panel");
    ASSERT_EQ(fold.size(), 1u);
    MonkeyEventSource source(5, {kWinWidth, kWinHeight});
    play(purposeful(source, fold));
    watch(1);
    EXPECT_FALSE(bar()->getHomeButton()->isVisible());
    EXPECT_EQ(current(), SCENE_MAKE_DOUGH);
    EXPECT_TRUE(named(gestures(), "fold the panel").empty());
}

TEST_F(MonkeyGestureFinderGameTest, WhileTheExitDialogIsUpOnlyItsCloseButtonIsOfferedOnceItStandsStill)
{
    watch(MakeDoughView::kStartDelay + 2.5);
    ASSERT_FALSE(gestures().empty());
    back();
    // Sliding in it takes no touches: a tap would land on the scene.
    watch(0.1);
    auto offered = gestures();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].what, "the overlay to settle");
    watch(1);
    offered = gestures();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].what, "close the overlay");
    // Asked again at once, the close is not offered twice in a row: the
    // first may still be on its way.
    EXPECT_EQ(gestures()[0].what, "the overlay to settle");
    MonkeyEventSource source(11, {kWinWidth, kWinHeight});
    play(purposeful(source, offered));
    // Sliding away, it is waited for, never tapped through.
    watch(0.1);
    offered = gestures();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].what, "the overlay to settle");
    const MonkeyEvent pause = purposeful(source, offered);
    EXPECT_EQ(pause.kind, MonkeyEvent::Kind::Wait);
    for (const auto& frame : pause.frames)
        EXPECT_TRUE(frame.empty());
    watch(1);
    EXPECT_EQ(current(), SCENE_MAKE_DOUGH);
    for (const Gesture& gesture : gestures())
        EXPECT_EQ(gesture.what.find("overlay"), std::string::npos) << gesture.what;
}

namespace {

// The cutting board of the sauce scene: the knife cuts with the upper left
// corner of the picture the finger drags, not under the finger.
class MonkeyGestureFinderCuttingTest : public MonkeyGestureFinderGameTest {
protected:
    CURRENTSCENE firstScene() const override { return SCENE_MAKE_SAUCE; }

    MakeSauceCutView* cutView() const
    {
        auto* sauce = childOf<MakeSauceView>(mainLayer());
        return sauce ? dynamic_cast<MakeSauceCutView*>(sauce->getChildByName(MakeSauceView::kCutViewName)) : nullptr;
    }
    std::string vegetable() const
    {
        engine::Node* on = cutView() ? cutView()->getCurrentVegetable() : nullptr;
        return on ? on->getName() : std::string();
    }
};

} // namespace

TEST_F(MonkeyGestureFinderCuttingTest, RubsTheKnifesCornerAlongTheHintLinesUntilBothTomatoesAreCut)
{
    ASSERT_NE(cutView(), nullptr);
    MonkeyEventSource source(13, {kWinWidth, kWinHeight});
    // Only the finder's gestures, one after the other, as a monkey life
    // whose random half never lands.
    int events = 0;
    for (; events < 120 && vegetable() != "yangcongce"; ++events) {
        const auto offered = gestures();
        if (offered.empty()) {
            watch(0.25);
            continue;
        }
        play(purposeful(source, offered));
        watch(0.1);
    }
    EXPECT_EQ(vegetable(), "yangcongce") << "after " << events << " events";
    // The corner that cut was learnt: the finger sits half the dragged
    // knife's size right of and below the blade.
    ASSERT_TRUE(finder_.knowsWorkingPoint());
    const engine::Vec2 offset = finder_.workingPointOffset();
    EXPECT_GT(offset.x, 0);
    EXPECT_LT(offset.y, 0);
}

namespace {

class MonkeyGestureFinderTest : public testsupport::EngineTestFixture {
protected:
    engine::Sprite* add(engine::Node* parent, const std::string& name, float x, float y, float w, float h,
                        uint8_t opacity = 255)
    {
        engine::Sprite* node = engine::Sprite::create();
        node->setName(name);
        node->setAnchorPoint({0.5f, 0.5f});
        node->setContentSize({w, h});
        node->setPosition(x, y);
        node->setOpacity(opacity);
        parent->addChild(node);
        return node;
    }
    std::vector<Gesture> find(MonkeyGestureFinder& finder) const
    {
        return finder.find(scene(), {kWinWidth, kWinHeight});
    }
};

} // namespace

TEST_F(MonkeyGestureFinderTest, NamesakesGoFromTheBrighterToTheDimmer)
{
    engine::Node* shelf = add(scene(), "shelf", 540, 300, 1000, 200);
    engine::Node* tray = add(scene(), "tray", 540, 1200, 1000, 400);
    add(shelf, "oil", 100, 100, 100, 100);
    add(tray, "oil", 700, 200, 100, 100, 100);       // its outline, dimmed
    add(shelf, "salt", 300, 100, 100, 100);
    add(tray, "salt", 300, 200, 100, 100, 1);        // a spot still to do
    add(shelf, "yingzi", 500, 100, 100, 100);        // shadows are no namesakes
    add(tray, "yingzi", 500, 200, 100, 100, 100);
    add(shelf, "egg", 700, 100, 100, 100);           // two of a row, one parent
    add(shelf, "egg", 900, 100, 100, 100, 100);

    MonkeyGestureFinder finder;
    std::vector<std::string> found;
    for (const Gesture& gesture : find(finder))
        if (gesture.what.rfind("namesake", 0) == 0) {
            char text[96];
            std::snprintf(text, sizeof text, "%s (%.0f, %.0f) -> (%.0f, %.0f)", gesture.what.c_str(),
                          gesture.path[0].x, gesture.path[0].y, gesture.path[1].x, gesture.path[1].y);
            found.push_back(text);
        }
    // Shelf at (40, 200), tray at (40, 1000): their children's centres.
    const std::vector<std::string> expected = {"namesake oil (140, 300) -> (740, 1200)",
                                               "namesake salt (340, 300) -> (340, 1200)"};
    EXPECT_EQ(found, expected);
}

TEST_F(MonkeyGestureFinderTest, RubsALineOfCheckpointsInOrderWithTheToolTheHandShowed)
{
    // A knife, and a line of five checkpoints, two passed already.
    engine::Node* knife = add(scene(), "knife", 900, 400, 120, 80);
    engine::Node* line = add(scene(), "line", 400, 1000, 40, 500);
    const uint8_t states[] = {255, 255, 1, 1, 1};
    for (int i = 0; i < 5; ++i)
        add(line, "dot", 20, 480 - 110 * static_cast<float>(i), 16, 16, states[i]);
    // Lines that are no rubs: all passed; hidden (opacity 0); dots that
    // are layers of a picture rather than dots.
    engine::Node* done = add(scene(), "done", 600, 1000, 40, 500);
    engine::Node* hidden = add(scene(), "hidden", 700, 1000, 40, 500, 0);
    engine::Node* bowl = add(scene(), "bowl", 540, 1600, 300, 200);
    for (int i = 0; i < 3; ++i) {
        add(done, "dot", 20, 100 + 100 * static_cast<float>(i), 16, 16);
        add(hidden, "dot", 20, 100 + 100 * static_cast<float>(i), 16, 16, 1);
        add(bowl, "layer", 150, 100, 280, 180, 1);
    }

    MonkeyGestureFinder finder;
    // Without a tool shown by a hand there is nothing to rub with.
    EXPECT_TRUE(named(find(finder), "rub line").empty());

    // A gliding hand from the knife to the line on an effect layer of its
    // own, watched for a whole glide.
    engine::Node* effects = engine::Node::create();
    scene()->addChild(effects);
    engine::Sprite* hand = add(effects, KeloHeadManager::kMoveHeadName, 900, 400, 90, 90);
    for (int frame = 0; frame <= MonkeyGestureFinder::kGlideFramesToTrust; ++frame) {
        const float t = std::min(1.0f, static_cast<float>(frame) / 60.0f);
        hand->setPosition(900 + (400 - 900) * t, 400 + (1000 - 400) * t);
        finder.observe(scene(), 9);
    }
    hand->removeFromParent();
    finder.observe(scene(), 9);

    const auto rubs = named(find(finder), "rub line");
    ASSERT_EQ(rubs.size(), 1u);
    // Before any drag, the dragged picture is taken to be the knife's
    // size: the finger goes where its centre or a corner passes the dots.
    const std::vector<engine::Vec2> offsets = {{0, 0}, {60, 40}, {-60, 40}, {60, -40}, {-60, -40}};
    EXPECT_EQ(rubs[0].fingerOffsets, offsets);
    std::vector<engine::Vec2> expected = {worldBox(knife).origin + engine::Vec2(60, 40)};
    for (engine::Node* dot : line->getChildren())
        expected.push_back(worldBox(dot).origin + engine::Vec2(8, 8));
    EXPECT_EQ(rubs[0].path, expected);
    for (const Gesture& gesture : find(finder)) {
        EXPECT_EQ(gesture.what.find("rub done"), std::string::npos);
        EXPECT_EQ(gesture.what.find("rub hidden"), std::string::npos);
        EXPECT_EQ(gesture.what.find("rub bowl"), std::string::npos);
        // The checkpoints are rubbed, never dropped on.
        if (gesture.kind == Gesture::Kind::Drag) {
            for (engine::Node* dot : line->getChildren())
                EXPECT_FALSE(within(gesture.path[1], dot)) << gesture.what;
        }
    }

    // Played, every move of the finger is short enough to pass each
    // checkpoint on the way, and it ends lifted.
    MonkeyEventSource source(21, {kWinWidth, kWinHeight});
    for (int i = 0; i < 20; ++i) {
        MonkeyEvent event = source.next({}, rubs);
        if (!event.purposeful)
            continue;
        std::vector<engine::Vec2> moves;
        for (const auto& frame : event.frames)
            for (const auto& input : frame)
                if (input.type == MonkeyEvent::Input::Type::Move)
                    moves.push_back(input.at);
        ASSERT_GT(moves.size(), 10u);
        for (size_t m = 1; m < moves.size(); ++m)
            EXPECT_LE((moves[m] - moves[m - 1]).length(), 16.0f) << event.describe();
        EXPECT_EQ(event.frames.back().back().type, MonkeyEvent::Input::Type::Up);
    }

    // A tool used up (opacity 0) is no longer worked with; back, it is.
    knife->setOpacity(0);
    EXPECT_TRUE(named(find(finder), "rub line").empty());
    EXPECT_TRUE(named(find(finder), "hint drag").empty());
    knife->setOpacity(255);
    EXPECT_EQ(named(find(finder), "hint drag").size(), 1u);
    // A new scene forgets the tool.
    finder.observe(scene(), 10);
    EXPECT_TRUE(named(find(finder), "rub line").empty());
}

TEST_F(MonkeyGestureFinderTest, AToolTakenBeforeItsGlideWasWatchedIsStillRubbedWith)
{
    // The child (or the monkey) picks up the knife the moment its hand
    // shows: the hand goes and never comes back for this vegetable.
    engine::Node* knife = add(scene(), "knife", 900, 400, 120, 80);
    engine::Node* line = add(scene(), "line", 400, 1000, 40, 500);
    for (int i = 0; i < 3; ++i)
        add(line, "dot", 20, 100 + 150 * static_cast<float>(i), 16, 16, 1);
    engine::Node* effects = engine::Node::create();
    scene()->addChild(effects);
    engine::Sprite* hand = add(effects, KeloHeadManager::kMoveHeadName, 900, 400, 90, 90);
    MonkeyGestureFinder finder;
    for (int frame = 0; frame < 5; ++frame)
        finder.observe(scene(), 9);
    hand->removeFromParent();
    finder.observe(scene(), 9);

    const auto rubs = named(find(finder), "rub line");
    ASSERT_EQ(rubs.size(), 1u);
    EXPECT_TRUE(within(rubs[0].path[0], knife));
    // Where its glide went was not seen: no drag along it.
    EXPECT_TRUE(named(find(finder), "hint drag").empty());
}

TEST(MonkeyEventSourceGestureTest, TheSameSeedMakesTheSameEventsAndNoGesturesChangeNothing)
{
    Gesture tap;
    tap.path = {{100, 100}};
    tap.what = "a";
    Gesture drag;
    drag.kind = Gesture::Kind::Drag;
    drag.path = {{100, 100}, {500, 900}};
    drag.weight = 3;
    drag.what = "b";
    Gesture scrub = drag;
    scrub.kind = Gesture::Kind::Scrub;
    scrub.what = "c";
    const std::vector<Gesture> offered = {tap, drag, scrub};

    MonkeyEventSource one(99, {1080, 1920});
    MonkeyEventSource two(99, {1080, 1920});
    MonkeyEventSource plain(99, {1080, 1920});
    MonkeyEventSource alsoPlain(99, {1080, 1920});
    int purposeful = 0;
    for (int i = 0; i < 300; ++i) {
        const MonkeyEvent a = one.next({{50, 50}}, offered);
        const MonkeyEvent b = two.next({{50, 50}}, offered);
        EXPECT_EQ(a.describe(), b.describe());
        purposeful += a.purposeful ? 1 : 0;
        EXPECT_EQ(plain.next({{50, 50}}).describe(), alsoPlain.next({{50, 50}}, {}).describe());
    }
    // About half, as the source promises.
    EXPECT_GT(purposeful, 100);
    EXPECT_LT(purposeful, 200);
}
