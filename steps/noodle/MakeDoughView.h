#pragma once
// The first cooking step: flour, baking soda, egg, milk, water and the hand
// mixer stand round a mixing bowl and go in strictly in that order. Each
// item is dragged onto the bowl, then shown held over it and tapped to pour
// (crack, mix): a short animation plays and its layer of the bowl's contents
// fades in. After the mixer the Next button comes up with the balloons.
//
// Only the item of the current step can be dragged, and the held item is
// hidden the moment its pouring starts, so no stage can run twice and the
// step never goes back.
#include <cstdint>
#include <string>

#include "interaction/KeloDropView.h"

// What the make-dough scene is waiting for.
enum MAKE_DOUGH_STEP : int32_t {
    MAKE_DOUGH_START = 1,   // the opening pause
    MAKE_DOUGH_MIANFEN = 2, // flour
    MAKE_DOUGH_SUDA = 3,    // baking soda
    MAKE_DOUGH_JIDAN = 4,   // egg
    MAKE_DOUGH_NIUNAI = 5,  // milk
    MAKE_DOUGH_SHUI = 6,    // water
    MAKE_DOUGH_JIAOBAN = 7, // the mixer
    MAKE_DOUGH_END = 8,     // done
};

class MakeDoughView : public KeloDropView {
public:
    static MakeDoughView* create();

    MakeDoughView();

    // Loads the bowl scene, hides Next and the held items, empties the bowl
    // and starts the first step after 1.5 s.
    bool onRun() override;
    // Enters step (a repeat of the current one does nothing): the item of
    // the step rocks and a hand glides to the bowl; the last step shows Next
    // and the celebration.
    void changeStep(MAKE_DOUGH_STEP step);
    MAKE_DOUGH_STEP getStep() const { return static_cast<MAKE_DOUGH_STEP>(step_); }

    // An item was dropped on the bowl: its held copy pops up over the bowl.
    void addMianFen();
    void addSuDa();
    void addJiDan();
    void addNiuNai();
    void addShui();
    void addJiaoBan();

    // The held item was tapped: it pours and the next step follows.
    void addMianFenAction();
    void addSuDaAction();
    void addJiDanAction();
    void addNiuNaiAction();
    void addShuiAction();
    void addJiaoBanAction();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The seconds of the opening pause.
    static constexpr float kStartDelay = 1.5f;
    // The mixer's dragged copy and the whisk drawn on it.
    static constexpr const char* kMixerCopyImage = "1/gongju7.png";
    static constexpr const char* kMixerWhiskImage = "1/gongju6.png";

private:
    struct Item;
    static const Item kItems[6];
    static const Item* itemForStep(int32_t step);
    static const Item* itemNamed(const std::string& name);
    static const Item* itemHeldNamed(const std::string& name);

    // A direct child of the UI node, or null.
    engine::Node* content(const std::string& name) const;
    // The bowl, "wan" inside "wan": where every item is dropped.
    engine::Node* bowl() const;
    // A layer of the bowl's contents.
    engine::Node* bowlLayer(const std::string& name) const;

    void onDropped(const Item& item);
    void onPour(const Item& item);

    int32_t step_;
};
