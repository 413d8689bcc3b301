#pragma once
// Cooking the noodles on the stove: water into the pot, the gas on, the
// noodles in, a stir with the ladle, oil, salt, a seasoning, the gas off.
//
// The pot and the stove are this view's; the utensils come one at a time
// on a shelf that slides them in from the right (CookNoodleToolView), and
// the seasonings on a second shelf that shows only when one is wanted
// (CookNoodleTool2View). This view itself only hears taps on the gas
// switch, whose opacity says whether the gas is on (255 off, 254 on).
//
// The drop targets in the pot ("shui", "jiaobanshui", "mian_qian",
// "tiaoliao") start at opacity 1: invisible, yet they still take a drop.
// Each step ends with a delayed call-back that enters the next one.
#include <cstdint>
#include <string>

#include "framework/KeloBaseView.h"

class CookNoodleToolView;
class CookNoodleTool2View;

// What the cooking is waiting for.
enum COOKNOODLE_STEP : int32_t {
    COOKNOODLE_START = 1,    // the opening pause
    COOKNOODLE_SHUI = 2,     // water poured into the pot
    COOKNOODLE_KAI = 3,      // the gas switch turned on
    COOKNOODLE_MIAN = 4,     // the noodles put in
    COOKNOODLE_SHAOZI = 5,   // a stir with the ladle
    COOKNOODLE_YOU = 6,      // oil
    COOKNOODLE_YAN = 7,      // salt
    COOKNOODLE_TIAOLIAO = 8, // a seasoning
    COOKNOODLE_GUAN = 9,     // the gas switch turned off
    COOKNOODLE_END = 10,     // done
};

class CookNoodleView : public KeloBaseView {
public:
    static constexpr float kStartDelay = 1.5f;
    // Gas switch: the square round a touch that has to meet the switch.
    static constexpr float kSwitchTouchSize = 100;
    static constexpr uint8_t kSwitchOff = 255;
    static constexpr uint8_t kSwitchOn = 254;

    static CookNoodleView* create();

    CookNoodleView();

    // Loads the stove and both shelves, hides Next, and enters the first
    // step after 1.5 s.
    bool onRun() override;
    // Enters step with its utensil or hint; a repeat of the current step
    // does nothing.
    void changeStep(COOKNOODLE_STEP step);
    COOKNOODLE_STEP getStep() const { return static_cast<COOKNOODLE_STEP>(step_); }

    // --- What each step does once its utensil arrived -------------------------
    void addShuiAction();
    void addKaiAction();
    void addMianAvtion();
    void addShaoZiAction();
    void addYouAction();
    void addYanAction();
    void addTiaoLiaoAction();
    void addGuanAction();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // A node of the stove scene by name, or null.
    engine::Node* content(const char* name);
    // The gas switch ("kaiguan" on the stove), or null.
    engine::Node* getSwitch();
    CookNoodleToolView* getToolView() const { return toolView_; }
    CookNoodleTool2View* getTool2View() const { return tool2View_; }

protected:
    ~CookNoodleView() override = default;

private:
    // Loads a timeline of the stove, adds it to the UI node; null if missing.
    engine::Node* addTimeline(const std::string& file, bool loop);

    CookNoodleToolView* toolView_ = nullptr;
    CookNoodleTool2View* tool2View_ = nullptr;
    int32_t step_;
};
