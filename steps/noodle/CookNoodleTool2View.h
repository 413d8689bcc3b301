#pragma once
// The seasoning shelf of the cooking step: one jar per flavour, each named
// "tiaoliao" and tagged with its flavour number. It comes in once the salt
// is in; the jar dropped on the pot sets the dish's flavour.
#include "interaction/KeloToolView.h"

class CookNoodleView;

class CookNoodleTool2View : public KeloToolView {
public:
    // The dragged jar tilts to pour.
    static constexpr float kPourAngle = 56;
    // The shelf slides in from x 680; the jars pop up after it arrived.
    static constexpr float kArrivalX = 680;
    static constexpr float kArrivalTime = 0.5f;
    static constexpr float kPopDelay = 0.8f;
    static constexpr float kPopTime = 0.5f;

    static CookNoodleTool2View* create();

    // Loads "4_ui2.csb"; drags start on touch.
    bool onRun() override;
    // The shelf slides in and the jars pop up.
    void addCome();

    bool onToolDropBegan(engine::Touch* touch) override;
    void onToolDropMoved(engine::Touch* touch) override;
    void onToolDropEnded(engine::Touch* touch) override;

protected:
    ~CookNoodleTool2View() override = default;

private:
    CookNoodleView* getCookView();
};
