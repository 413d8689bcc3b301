/*
 * Drives the noodle-cutting step through simulated touches and frames, from the rolling pin
 * sliding in to Next appearing. The fixture writes a small scene file, and each test then opens
 * the view for kind 5 or 6 and works through as much of the step as it needs. The order is fixed
 * by the view: the dough must be rolled flat before a mould arrives, each spot must be pressed,
 * and pinching the spots comes last. Helpers such as rollFlat() and pressOn() play one stage each
 * and wait out its animation, so a test can start from a later stage. Checks read node state,
 * sound counts and the count of touches nobody took.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/KeloData.h"
#include "engine/scene/Sprite.h"
#include "interaction/DragonBonesView.h"
#include "steps/noodle/Make56NoodleView.h"
#include "tests/steps/noodle/NoodleStepFixture.h"

namespace {

// Two spots of each kind, far apart above the board; the pin and the
// moulds below it. The board holds the small area the pin works first
// ("mian1", in its middle) inside the whole area ("mian2").
class Make56NoodleViewTest : public noodletest::NoodleStepFixture {
protected:
    void SetUp() override
    {
        NoodleStepFixture::SetUp();
        // The two pictures differ in size so that a test can tell from a pressed mould's content
        // size which one was loaded: kind 6 must give 80 by 50.
        content_.writePicture("1/moju1_1.png", 70, 70, kPictureColour);
        content_.writePicture("1/moju2_01.png", 80, 50, kPictureColour);
        // The small area starts at (70, 40) and measures 100 by 80, so its middle is (120, 80),
        // the very place of the dough ball and the middle of the 240 by 160 whole area.
        const std::string board =
            R"(, "children": [)" + sprite("roumian", 120, 80) +
            R"(, {"type": "Node", "name": "miantuan", "contentSize": [240, 160]},
                 {"type": "Node", "name": "mian1", "position": [70, 40], "contentSize": [100, 80]},
                 {"type": "Node", "name": "mian2", "contentSize": [240, 160]}])";
        std::string scene = sprite("taizi", 340, 600, -1, "bowl.png", board);
        // Both kinds get a full set of pieces at the same places, so a test of one kind can also
        // check that the other kind's pieces stay untouched.
        for (int kind = 5; kind <= 6; ++kind) {
            std::string noodles = R"({"type": "Node", "name": "miantuan", "position": [340, 850], "visible": false})";
            // The spot and its noodles share a place and a tag and differ in name, while the two
            // spots share a name and differ in tag. Finding one piece therefore takes both, as
            // tagged() does.
            for (int tag = 1; tag <= 2; ++tag)
                noodles += "," + sprite("mian", spotX(tag), kSpotY, tag) + "," + sprite("miantiao", spotX(tag), kSpotY, tag);
            scene += "," + group("mian" + std::to_string(kind), 0, 0, noodles);
        }
        std::string hints;
        std::string pinches;
        for (int tag = 1; tag <= 2; ++tag) {
            // The comma goes before the second entry but not the first, because the text becomes
            // the inside of a JSON list.
            hints += std::string(tag > 1 ? "," : "") + sprite("tishi", spotX(tag), kSpotY, tag);
            pinches += std::string(tag > 1 ? "," : "") + sprite("nietishi", spotX(tag), kSpotY, tag);
        }
        scene += "," + group("tishi", 0, 0, hints) + "," + group("nietishi", 0, 0, pinches);
        // The two moulds lie at the same shelf place, so tests tell them apart by visibility and
        // opacity, not by position.
        scene += "," + sprite("ganmianzhang", 100, 150) + "," + sprite("moju5", 580, 150) + "," + sprite("moju6", 580, 150);
        writeScene("2_56.csb", scene);
        writeBackground("2_56_bj.csb");
        catchUnclaimedTouches();
    }

    static constexpr float kSpotY = 850;
    // The spots lie 190 to either side of x = 340, where the leftover dough sits.
    static float spotX(int tag) { return tag == 1 ? 150.0f : 530.0f; }

    // Builds the scene for kind and waits until the pin has slid in.
    void open(int kind)
    {
        KeloData::getInstance()->setSelectNoodle(kind);
        // Next is shown beforehand so that finding it hidden after opening proves that the view
        // hid it.
        bar()->setNextVisible(true);
        view_ = show(Make56NoodleView::create());
        ASSERT_NE(view_->getUINode(), nullptr);
    }
    void openAndWaitForThePin(int kind)
    {
        open(kind);
        // The extra frame carries the clock past the end of the slide, so that its closing actions
        // have run as well.
        advance(Make56NoodleView::kStartDelay + Make56NoodleView::kSlideSeconds + kFrame);
    }

    engine::Node* part(const std::string& name) const { return view_->getUINode()->getChildByName(name); }
    engine::Node* onBoard(const std::string& name) const { return part("taizi")->getChildByName(name); }
    engine::Node* noodles(int kind) const { return part("mian" + std::to_string(kind)); }
    // The child of group called name with tag.
    static engine::Node* tagged(engine::Node* group, const std::string& name, int tag)
    {
        // Returns null when no child matches both name and tag.
        for (engine::Node* child : group->getChildren())
            if (child->getName() == name && child->getTag() == tag)
                return child;
        return nullptr;
    }
    // Null until the pin is first picked up, and null again once the last pressed mould has been
    // tapped.
    engine::Node* rolling() const { return onBoard("miantuan")->getChildByName(Make56NoodleView::kRollingName); }
    engine::Node* pressedMould() const { return part(Make56NoodleView::kPressedMouldName); }
    static engine::Node* copy() { return dragCopy(); }

    // With the pin held: the finger moves by step on each axis every frame,
    // turning back every six frames so it stays round where it started.
    void rub(engine::Vec2& at, engine::Vec2 step, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            // Frames 0 to 5 go forward, 6 to 11 back, and so on. With a step of (4, 4), 12 or 24
            // frames end where they began, while 30 frames end 24 further on each axis. The
            // caller's point is updated, so it can lift the finger where it really is.
            const float sign = (i / 6) % 2 == 0 ? 1.0f : -1.0f;
            at = {at.x + sign * step.x, at.y + sign * step.y};
            touchMove(at);
            advanceFrames(1);
        }
    }
    // Picks the pin up and holds it over the middle of the board.
    engine::Vec2 holdPinOverTheBoard()
    {
        // The finger is left down on return; the caller must lift it with touchUp() at the point
        // it last reached.
        touchDown(worldCentre(part("ganmianzhang")));
        engine::Vec2 at = worldCentre(onBoard("mian1"));
        touchMove(at);
        // Long enough for a look at the pin standing still there.
        advanceFrames(4);
        return at;
    }
    // Rolls the dough right out and puts the pin down.
    void rollFlat()
    {
        engine::Vec2 at = holdPinOverTheBoard();
        // The limit of 200 rounds makes a dough that does not roll fail the test instead of
        // hanging it. Each round of 12 frames brings the finger back to the middle, so it does not
        // drift off the small area.
        for (int i = 0; i < 200 && view_->getRollFrame() < Make56NoodleView::kLastRollFrame; ++i)
            rub(at, {4, 4}, 12);
        touchUp(at);
        advance(KeloDropView::kReturnTime + kFrame);
    }
    // Carries the shelf mould of kind onto the spot tagged tag and lets go.
    void pressOn(int kind, int tag)
    {
        engine::Node* mould = part("moju" + std::to_string(kind));
        // The kind must be the one the view was opened with, and its mould must already have slid
        // in.
        drag(mould, tagged(noodles(kind), "mian", tag));
        advance(KeloDropView::kReturnTime + kFrame);
    }
    // Taps the pressed mould and waits for its flight home.
    void sendMouldHome()
    {
        ASSERT_NE(pressedMould(), nullptr);
        tap(pressedMould());
        advance(2 * Make56NoodleView::kMouldBackSeconds + kFrame);
    }

    // Set anew by each open(); the helpers above read through it, so open() has to come first.
    Make56NoodleView* view_ = nullptr;
};

TEST_F(Make56NoodleViewTest, OpensWithEverythingPutAwayThenThePinSlidesInFromTheLeft)
{
    open(5);
    EXPECT_FALSE(nextVisible());
    // Opacity 1 of 255 is practically unseen, though the node still counts as visible.
    for (int kind = 5; kind <= 6; ++kind)
        for (engine::Node* child : noodles(kind)->getChildren())
            EXPECT_EQ(child->getOpacity(), 1) << child->getName();
    for (engine::Node* hint : part("tishi")->getChildren())
        EXPECT_FALSE(hint->isVisible());
    for (const char* name : {"nietishi", "moju5", "moju6", "ganmianzhang"})
        EXPECT_FALSE(part(name)->isVisible()) << name;

    // Nothing to take during the opening pause.
    tap(part("taizi"));
    EXPECT_EQ(unclaimed_, 1);
    advance(Make56NoodleView::kStartDelay + kFrame);
    engine::Node* pin = part("ganmianzhang");
    EXPECT_TRUE(pin->isVisible());
    // One frame into the slide the pin is shown but still beyond the left edge, and the hint hand
    // waits until it has arrived.
    EXPECT_LT(pin->getPositionX(), 0);
    EXPECT_EQ(moveHand(), nullptr);
    advance(Make56NoodleView::kSlideSeconds);
    EXPECT_FLOAT_EQ(pin->getPositionX(), 100);
    EXPECT_NE(moveHand(), nullptr);
}

TEST_F(Make56NoodleViewTest, FirstPickUpSwapsTheDoughBallForTheRollingHeldOnItsFirstFrame)
{
    openAndWaitForThePin(5);
    touchDown(worldCentre(part("ganmianzhang")));
    EXPECT_EQ(moveHand(), nullptr);
    EXPECT_FALSE(onBoard("roumian")->isVisible());
    auto* animation = dynamic_cast<DragonBonesView*>(rolling());
    ASSERT_NE(animation, nullptr);
    EXPECT_NE(animation->getArmatureDisplay(), nullptr);
    // The place of the dough ball that it replaces.
    EXPECT_EQ(animation->getPosition(), engine::Vec2(120, 80));
    EXPECT_EQ(view_->getRollFrame(), 1);
}

TEST_F(Make56NoodleViewTest, OnlyStrokesOnBothAxesOverTheRightAreaRollTheDough)
{
    openAndWaitForThePin(5);
    engine::Vec2 at = holdPinOverTheBoard();
    struct Stroke {
        const char* what;
        engine::Vec2 step;
        bool rolls;
    };
    const Stroke strokes[] = {
        {"straight across", {6, 0}, false},
        {"straight up and down", {0, 6}, false},
        {"too small", {1, 1}, false},
        {"diagonal", {4, 4}, true},
    };
    for (const Stroke& s : strokes) {
        // Taken afresh for each row, because the diagonal row leaves the frame advanced.
        const int before = view_->getRollFrame();
        rub(at, s.step, 24);
        EXPECT_EQ(view_->getRollFrame() > before, s.rolls) << s.what;
        // A rest, so the next stroke starts afresh.
        advanceFrames(4);
    }
    // Brisk rubbing on the board but beside the small area changes
    // nothing, and the last counted place stays where it was.
    const int frame = view_->getRollFrame();
    // The corner strokes prove something only while the small area is in force, so the rolling so
    // far must not have reached the second area's frame.
    ASSERT_LT(frame, Make56NoodleView::kSecondAreaFrame);
    const engine::Vec2 counted = view_->getRollLastPoint();
    // The finger stays between (150, 100) and (126, 76) away from the middle of the board, while
    // the small area reaches only 50 and 40 from its own middle.
    const engine::Vec2 corner = worldCentre(part("taizi")) - engine::Vec2(150, 100);
    at = corner;
    touchMove(at);
    rub(at, {4, 4}, 24);
    EXPECT_EQ(view_->getRollFrame(), frame);
    EXPECT_EQ(view_->getRollLastPoint(), counted);
    touchUp(at);
}

TEST_F(Make56NoodleViewTest, ThePinTurnsAcrossTheWayItIsMoved)
{
    openAndWaitForThePin(5);
    engine::Vec2 at = holdPinOverTheBoard();
    ASSERT_NE(copy(), nullptr);
    struct Move {
        engine::Vec2 by;
        float rotation;
    };
    // The larger axis decides, whatever its sign: mostly sideways gives 90, mostly up or down
    // gives 0. A tie counts as sideways, as (-20, 20) shows by turning the pin from 0 back to 90.
    const Move moves[] = {
        {{30, 5}, 90}, {{4, 4}, 90}, {{5, 30}, 0}, {{-20, 20}, 90}, {{0, -12}, 0},
    };
    for (const Move& m : moves) {
        at = at + m.by;
        touchMove(at);
        EXPECT_FLOAT_EQ(copy()->getRotation(), m.rotation) << m.by.x << ", " << m.by.y;
    }
    touchUp(at);
}

TEST_F(Make56NoodleViewTest, ProgressSurvivesPuttingThePinDownAndItsFlightHomeCountsNothing)
{
    openAndWaitForThePin(5);
    engine::Vec2 at = holdPinOverTheBoard();
    rub(at, {4, 4}, 30);
    const int frame = view_->getRollFrame();
    // Makes sure there is real progress to lose before the pin is put down.
    ASSERT_GT(frame, 5);
    touchUp(at);
    advance(KeloDropView::kReturnTime + kFrame);
    EXPECT_EQ(view_->getRollFrame(), frame);
    EXPECT_TRUE(part("ganmianzhang")->isVisible());
    EXPECT_EQ(part("ganmianzhang")->getOpacity(), 255);

    at = holdPinOverTheBoard();
    rub(at, {4, 4}, 12);
    EXPECT_GT(view_->getRollFrame(), frame);
    EXPECT_EQ(onBoard("miantuan")->getChildrenCount(), 1u) << "one rolling animation only";
    touchUp(at);
}

TEST_F(Make56NoodleViewTest, TheLastRollUsesThePinUpAndBringsTheMouldOfTheChosenKind)
{
    for (int kind = 5; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        openAndWaitForThePin(kind);
        rollFlat();
        EXPECT_EQ(view_->getRollFrame(), Make56NoodleView::kLastRollFrame);
        EXPECT_EQ(part("ganmianzhang")->getOpacity(), 0);
        // The count runs on across the loop: 1 after kind 5, 2 after kind 6.
        EXPECT_EQ(effectPlays("daojuchuxian.mp3", false), kind - 4);
        EXPECT_EQ(part("moju5")->isVisible(), kind == 5);
        EXPECT_EQ(part("moju6")->isVisible(), kind == 6);
        EXPECT_EQ(rolling()->getNumberOfRunningActions(), 0u) << "the looks at the pin end";
        // The used-up pin cannot be picked up again.
        advance(Make56NoodleView::kSlideSeconds);
        const int unclaimed = unclaimed_;
        tap(part("ganmianzhang"));
        EXPECT_EQ(unclaimed_, unclaimed + 1);
        // Takes the finished view away before the next round opens its own.
        view_->removeFromParent();
    }
}

TEST_F(Make56NoodleViewTest, CarriedMouldShowsTheFreeSpotsAndPressesTheFirstOneItMeets)
{
    openAndWaitForThePin(6);
    rollFlat();
    advance(Make56NoodleView::kSlideSeconds);
    engine::Node* mould = part("moju6");
    touchDown(worldCentre(mould));
    EXPECT_EQ(moveHand(), nullptr);
    for (int tag = 1; tag <= 2; ++tag)
        EXPECT_TRUE(tagged(part("tishi"), "tishi", tag)->isVisible()) << tag;
    // Over a spot: pressed at once, before the finger lifts.
    engine::Node* spot = tagged(noodles(6), "mian", 2);
    touchMove(worldCentre(spot));
    EXPECT_EQ(spot->getOpacity(), 255);
    EXPECT_EQ(mould->getOpacity(), 0);
    EXPECT_FALSE(copy()->isVisible());
    EXPECT_EQ(effectPlays("gai.mp3", false), 1);
    engine::Node* pressed = pressedMould();
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->getPosition(), spot->getPosition());
    EXPECT_EQ(pressed->getContentSize(), engine::Size(80, 50)) << "the bow cutter's picture";
    // The mould lands enlarged and shrinks to its natural size within the half second waited
    // below.
    EXPECT_FLOAT_EQ(pressed->getScaleX(), 1.5f);
    EXPECT_NE(clickHand(), nullptr);
    // Carried on over the other spot, the hidden copy presses nothing more.
    touchMove(worldCentre(tagged(noodles(6), "mian", 1)));
    EXPECT_EQ(tagged(noodles(6), "mian", 1)->getOpacity(), 1);
    touchUp(worldCentre(tagged(noodles(6), "mian", 1)));
    for (int tag = 1; tag <= 2; ++tag)
        EXPECT_FALSE(tagged(part("tishi"), "tishi", tag)->isVisible()) << tag;
    advance(0.5);
    EXPECT_FLOAT_EQ(pressed->getScaleX(), 1.0f);
    EXPECT_EQ(part("moju5")->getOpacity(), 255) << "kind 5's mould is not involved";
}

TEST_F(Make56NoodleViewTest, MouldLetGoAwayFromTheSpotsFliesBackAndCanBeCarriedAgain)
{
    openAndWaitForThePin(5);
    rollFlat();
    advance(Make56NoodleView::kSlideSeconds);
    // The used-up pin's place serves as a target far below the spots.
    drag(part("moju5"), part("ganmianzhang"));
    advance(KeloDropView::kReturnTime + kFrame);
    EXPECT_TRUE(part("moju5")->isVisible());
    EXPECT_EQ(part("moju5")->getOpacity(), 255);
    EXPECT_EQ(pressedMould(), nullptr);
    pressOn(5, 1);
    EXPECT_EQ(tagged(noodles(5), "mian", 1)->getOpacity(), 255);
}

TEST_F(Make56NoodleViewTest, TappedMouldIsTakenOnceAndFliesToTheFirstKindsShelfPlace)
{
    openAndWaitForThePin(6);
    rollFlat();
    advance(Make56NoodleView::kSlideSeconds);
    // Kind 5's shelf place, well left of the spot; kind 6's lies right of it.
    part("moju5")->setPosition(60, 400);
    pressOn(6, 1);
    engine::Node* pressed = pressedMould();
    ASSERT_NE(pressed, nullptr);
    tap(pressed);
    // One step below full opacity is invisible to the eye but shows that the tap was taken.
    EXPECT_EQ(pressed->getOpacity(), 254);
    EXPECT_EQ(clickHand(), nullptr);
    // The flight is caught at 0.45 s and over by 0.6 s. Kind 5's place is at x = 60 and kind 6's
    // at 580, so moving left of 150 tells which one is the goal.
    advance(0.45);
    EXPECT_LT(pressed->getPositionX(), spotX(1)) << "heading for kind 5's place";
    // A second tap during the flight takes nothing.
    const int unclaimed = unclaimed_;
    tap(pressed);
    EXPECT_EQ(unclaimed_, unclaimed + 1);
    advance(0.15 + kFrame);
    EXPECT_EQ(pressedMould(), nullptr);
    EXPECT_EQ(part("moju6")->getOpacity(), 255);
    EXPECT_EQ(part("moju5")->getOpacity(), 255);
    EXPECT_FALSE(part("nietishi")->isVisible()) << "one spot is still free";
}

TEST_F(Make56NoodleViewTest, AfterTheLastPressTheSheetGoesTheLeftoverSlidesOffAndPinchingFinishes)
{
    openAndWaitForThePin(5);
    rollFlat();
    advance(Make56NoodleView::kSlideSeconds);
    pressOn(5, 1);
    sendMouldHome();
    // Spots cannot be pinched before every one is pressed.
    tap(tagged(noodles(5), "mian", 1));
    EXPECT_EQ(tagged(noodles(5), "miantiao", 1)->getOpacity(), 1);

    pressOn(5, 2);
    engine::Node* leftover = noodles(5)->getChildByName("miantuan");
    const float leftoverX = leftover->getPositionX();
    // Tapped directly instead of through sendMouldHome(), which would wait until the flight was
    // over and miss the state at its start.
    tap(pressedMould());
    // At the start of the last mould's flight.
    EXPECT_TRUE(part("nietishi")->isVisible());
    EXPECT_EQ(rolling(), nullptr);
    EXPECT_TRUE(leftover->isVisible());
    EXPECT_EQ(leftover->getOpacity(), 1);
    advance(0.5 + kFrame);
    // From x = 340 the leftover ends at 1020.
    EXPECT_FLOAT_EQ(leftover->getPositionX(), leftoverX + 680);
    advance(0.2);
    EXPECT_EQ(pressedMould(), nullptr);
    EXPECT_EQ(part("moju5")->getOpacity(), 0) << "no mould comes back after the last press";

    // Spot 2 is pinched before spot 1, which shows that the order is free.
    tap(tagged(noodles(5), "mian", 2));
    EXPECT_EQ(tagged(noodles(5), "miantiao", 2)->getOpacity(), 255);
    EXPECT_FALSE(tagged(noodles(5), "mian", 2)->isVisible());
    EXPECT_FALSE(tagged(part("nietishi"), "nietishi", 2)->isVisible());
    EXPECT_TRUE(tagged(part("nietishi"), "nietishi", 1)->isVisible());
    EXPECT_FALSE(nextVisible());
    // A pinched spot is gone: tapping there again does nothing.
    const int unclaimed = unclaimed_;
    tap(tagged(noodles(5), "mian", 2));
    EXPECT_EQ(unclaimed_, unclaimed + 1);

    // Counted beforehand, so that just the chime of the last pinch is measured.
    const int chimes = effectPlays("lingling.mp3", false);
    tap(tagged(noodles(5), "mian", 1));
    EXPECT_TRUE(nextVisible());
    EXPECT_EQ(effectPlays("lingling.mp3", false), chimes + 1);
    EXPECT_EQ(countChildren<StepEndView>(view_), 0) << "no celebration in this scene";
    // Kind 6's pieces were never touched.
    for (engine::Node* child : noodles(6)->getChildren())
        EXPECT_EQ(child->getOpacity(), 1);
}

TEST_F(Make56NoodleViewTest, ASecondFingerCannotStrandThePressedMould)
{
    openAndWaitForThePin(5);
    rollFlat();
    advance(Make56NoodleView::kSlideSeconds);
    pressOn(5, 1);
    engine::Node* pressed = pressedMould();
    ASSERT_NE(pressed, nullptr);
    touchDown(worldCentre(pressed), 0);
    // The second finger comes and goes on the board while the first still holds the mould; the
    // first finger's release must still send the mould home.
    touchDown(worldCentre(part("taizi")), 1);
    touchUp(worldCentre(part("taizi")), 1);
    touchUp(worldCentre(pressed), 0);
    advance(2 * Make56NoodleView::kMouldBackSeconds + kFrame);
    EXPECT_EQ(pressedMould(), nullptr);
    EXPECT_EQ(part("moju5")->getOpacity(), 255);
}

} // namespace
