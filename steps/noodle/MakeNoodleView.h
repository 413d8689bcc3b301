#pragma once
// The noodle machine: the child drags the dough ball into the machine,
// taps its switch, and watches the dough sink in while noodles of the
// chosen kind come out. Only the machine face of the chosen kind shows.
// Each stage happens once: the dough is see-through after its drop and the
// off switch is hidden after its tap.
#include <cstdint>

#include "interaction/KeloDropView.h"

// What the noodle machine is waiting for.
enum MAKE_NOODLE_STEP : int32_t {
    MAKE_NOODLE_START = 1,    // the opening pause
    MAKE_NOODLE_MIANTUAN = 2, // the dough dragged into the machine
    MAKE_NOODLE_KAIGUAN = 3,  // the switch
    MAKE_NOODLE_END = 4,      // done
};

class MakeNoodleView : public KeloDropView {
public:
    static MakeNoodleView* create();

    MakeNoodleView();

    // Loads the machine, hides Next and the on switch, shows the chosen
    // kind's face and starts the first step after 1.5 s.
    bool onRun() override;
    // Enters step (a repeat of the current one does nothing) with its hint;
    // the last step shows Next and the celebration.
    void changeStep(MAKE_NOODLE_STEP step);
    MAKE_NOODLE_STEP getStep() const { return static_cast<MAKE_NOODLE_STEP>(step_); }
    // The switch is on: 3 s of machine, then the end.
    void addMianTiaoAction();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    static constexpr float kStartDelay = 1.5f;
    // The dough drops into the machine from this far above its place.
    static constexpr float kDropHeight = 100;
    // Where the dough sinks to while the machine runs, and how long it takes.
    static constexpr float kSinkY = 712.8f;
    static constexpr float kRunSeconds = 3;

private:
    engine::Node* content(const char* name) const;
    // A child of the machine group "jiqi", or null.
    engine::Node* machinePart(const char* name) const;

    int32_t step_;
};
