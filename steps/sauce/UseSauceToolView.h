#pragma once
// The shelf of the saucing scene: the ladle alone, then a row of toppings,
// then a row of seasonings, each sliding in from the right when its phase
// begins. A drag starts as soon as a finger lands on an item; an item whose
// finger reaches the bowl is used: the ladle stays on the shelf, spent
// (opacity 0), a topping's or seasoning's row slides away to the left. The
// tag of a topping or seasoning is its number, which the game keeps.
#include "interaction/KeloToolView.h"

class UseSauceView;

class UseSauceToolView : public KeloToolView {
public:
    static constexpr float kArrivalTime = 0.5f;
    // The items of a row pop up one after another once it has arrived.
    static constexpr float kPopDelay = 0.8f;
    static constexpr float kPopTime = 0.5f;
    // The dragged copies turn as a hand holds them over the bowl.
    static constexpr float kToppingTilt = 26.0f;
    static constexpr float kSeasoningTilt = 58.0f;

    static UseSauceToolView* create();

    // Loads "6_ui.csb" with every group hidden; drags start on touch.
    bool onRun() override;

    void addTang();
    void addCai();
    void addTiaoLiao();
    void removeCai();
    void removeTiaoLiao();

    bool onToolDropBegan(engine::Touch* touch) override;
    void onToolDropMoved(engine::Touch* touch) override;
    void onToolDropEnded(engine::Touch* touch) override;

    // A group of the shelf ("tool1", "tool2", "tool3"), or null.
    engine::Node* getGroup(const char* name);

protected:
    ~UseSauceToolView() override = default;

private:
    UseSauceView* getSauceView();
    // Slides the group in from the right and pops its items named item up.
    void addRow(const char* group, const char* item);
    // Slides the group out to the left and hides it.
    void removeRow(const char* group);
};
