#pragma once
// Shaped noodles (kinds 5 and 6), made by hand on a board in three stages:
// the child rolls the dough flat with a rolling pin, presses the mould of
// the chosen shape into the sheet at every marked spot, and pinches each
// pressed piece off, which turns it into a noodle. Next shows when the last
// piece is pinched.
//
// There is no step number: the stage follows from what is shown. The pin
// is on the shelf while rolling; the mould once the pin is used up (opacity
// 0); the pinch hints ("nietishi") once every spot is pressed. Spots and
// pieces keep their state in their opacity: a spot above 1 is pressed, a
// piece at 255 is pinched.
//
// The rolling is a skeletal animation held on a frame. Every 0.04 s the
// scene looks at the pin under the finger: over the dough, and moved at
// least 5 points both across and up or down since the last look, it steps
// the animation on by a frame; 142 such looks flatten the dough.
#include <cstdint>
#include <vector>

#include "engine/base/Vec2.h"
#include "interaction/KeloDropView.h"

class DragonBonesView;

class Make56NoodleView : public KeloDropView {
public:
    static Make56NoodleView* create();

    Make56NoodleView();

    // Loads the board, hides Next, the hints, the moulds and the pin, makes
    // every spot and piece see-through, and slides the pin in after 1.5 s.
    bool onRun() override;

    // The noodle group of the chosen kind: "mian5" for kind 5, "mian6"
    // otherwise.
    engine::Node* getMian();
    // Slide the rolling pin, or the chosen kind's mould, in from the left,
    // then show the way to the board with the gliding hand.
    void addGanMianZhang();
    void addMoJu();
    // Swaps the dough ball for the rolling animation, held on its first
    // frame, and starts looking at the pin.
    void addMianAction();
    // Presses the mould onto spot: the spot shows, and a pressed mould
    // waits there for its tap.
    void addMoJu5Action(engine::Node* spot);
    void addMoJu6Action(engine::Node* spot);
    // Every spot is pressed: the sheet goes, the leftover dough slides off
    // and the pinch hints show.
    void removeMianTuan();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    int32_t getRollFrame() const { return rollFrame_; }
    engine::Vec2 getRollLastPoint() const { return rollLastPoint_; }

    static constexpr float kStartDelay = 1.5f;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kSlideFromX = -340;
    // How often the pin is looked at, and how far it must have moved on
    // both axes between two looks for the dough to flatten a frame.
    static constexpr float kRollCheckSeconds = 0.04f;
    static constexpr float kRollStroke = 5;
    // The rolling runs from frame 1 to this one; below kSecondAreaFrame the
    // pin must be over "mian1", from it on over "mian2".
    static constexpr int32_t kLastRollFrame = 143;
    static constexpr int32_t kSecondAreaFrame = 50;
    // A move this long on either axis turns the pin across it.
    static constexpr float kTurnStep = 10;
    // The tapped mould grows, then flies back to the shelf.
    static constexpr float kMouldBackSeconds = 0.3f;
    static constexpr const char* kRollingName = "dragonbone_ganmian";
    static constexpr const char* kPressedMouldName = "moju";

private:
    engine::Node* content(const char* name);
    engine::Node* onBoard(const char* name);
    // The children of parent called name, in child order.
    static std::vector<engine::Node*> childrenNamed(engine::Node* parent, const char* name);
    // Shows or hides every child of group with tag.
    static void setTaggedVisible(engine::Node* group, int tag, bool visible);
    void slideIn(engine::Node* node);
    void checkRolling(DragonBonesView* rolling);
    void pressMould(engine::Node* spot, const char* image);
    // The carried mould was moved to at: press it on the first free spot
    // there, if any.
    void tryPress(engine::Node* mould, const engine::Vec2& at);

    int32_t rollFrame_;
    // Where the pin's copy was at the last counted look.
    engine::Vec2 rollLastPoint_;
    // Where the finger was when the pin last turned.
    engine::Vec2 turnLastPoint_;
    // The pin is in the child's hand (not flying back to the shelf).
    bool pinHeld_ = false;
    // The finger this view follows, -1 for none: a second finger that lands
    // while one is down is not taken.
    int touchId_ = -1;
};
