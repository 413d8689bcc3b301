#pragma once
// The second half of the sauce: a pan on the stove. The child turns the
// stove on, then puts six things into the pan one at a time, each offered
// by the shelf when the one before has done its work: oil, the cut onion,
// the cut tomato, salt, soy sauce, and a ladle that stirs it all into a
// sauce. The stove goes off, the celebration plays and Next comes up.
//
// The pan's contents are in the scene from the start at opacity 1: they
// look empty but stay hit-testable, so the salt and the ladle can be
// dropped on the oil's place before the oil has shown.
#include <cstdint>

#include "engine/base/WeakPtr.h"
#include "interaction/KeloDropView.h"

class MakeSauceBurnToolView;

// The phase of the frying.
enum MAKE_SAUCE_BURN_STEP : int32_t {
    BURN_STEP_START = 1,      // the pan is set up; nothing asked yet
    BURN_STEP_KAI = 2,        // waiting for the stove to go on
    BURN_STEP_YOU = 3,        // the oil is offered
    BURN_STEP_YANGCONG = 4,   // the onion is offered
    BURN_STEP_XIHONGSHI = 5,  // the tomato is offered
    BURN_STEP_YAN = 6,        // the salt is offered
    BURN_STEP_JIANGYOU = 7,   // the soy sauce is offered
    BURN_STEP_SHAOZI = 8,     // the ladle is offered
    BURN_STEP_GUAN = 9,       // waiting for the stove to go off
    BURN_STEP_END = 10,       // done
};

class MakeSauceBurnView : public KeloDropView {
public:
    static constexpr const char* kBackgroundFile = "5_shao_bj.csb";
    static constexpr const char* kPanFile = "5_shao.csb";
    static constexpr float kStartDelay = 0.5f;
    // Side of the square round the finger that has to touch the switch.
    static constexpr float kSwitchReach = 100;
    static constexpr float kSwitchTurnTime = 0.5f;
    // Tag of the switch's turn; while it runs the switch takes no tap, so
    // a double tap lights the gas once.
    static constexpr int kSwitchTurnTag = 0x5357;
    // The onion and the tomato fall into the pan from this far above.
    static constexpr float kFallHeight = 100;
    static constexpr float kFallTime = 0.5f;

    static MakeSauceBurnView* create();

    MakeSauceBurnView();

    // Loads the stove and the pan, the shelf above them, and asks for the
    // switch after a short pause.
    bool onRun() override;
    // Enters a phase (a repeat of the current one does nothing) and offers
    // what it needs.
    void changeStep(MAKE_SAUCE_BURN_STEP step);
    MAKE_SAUCE_BURN_STEP getStep() const { return step; }

    // The stove on and off.
    void addKaiAction();
    void addGuanAction();
    // Turns the gas switch to angle, then moves on to the next step.
    void turnSwitch(float angle, MAKE_SAUCE_BURN_STEP next);
    // What happens in the pan when each thing lands.
    void addYouAction();
    void addYangCongAction();
    void addXiHongShiAction();
    void addYanAction();
    void addJiangYouAction();
    void addShaoZiAction();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // A node of the pan scene, or null.
    engine::Node* content(const char* name);
    MakeSauceBurnToolView* getToolView() const { return toolView.get(); }

protected:
    ~MakeSauceBurnView() override = default;

private:
    engine::Node* kaiguan();
    // Loads an animation of the pan onto the UI node; null when it cannot.
    engine::Node* addAnimation(const char* file, bool loop);
    // The node an animation's sequence runs on: the animation, so that
    // removing it ends both, or the view should the animation be missing.
    engine::Node* timerFor(engine::Node* animation);

    MAKE_SAUCE_BURN_STEP step;
    engine::WeakPtr<MakeSauceBurnToolView> toolView;
};
