#pragma once
// The utensil shelf of the cooking step: the water jug, the plate of
// noodles, the ladle, the oil and the salt, each hidden until its step,
// when it slides in from the right and shakes with a hand gliding to where
// it goes. A drag starts as soon as the finger lands; dropped on its place
// in the pot the utensil is used up (opacity 0) and the pot's animation
// runs. The shelf sits on a CookNoodleView, which owns the targets.
#include <string>

#include "interaction/KeloToolView.h"

class CookNoodleView;

class CookNoodleToolView : public KeloToolView {
public:
    // An arriving utensil starts this far to the right of its place.
    static constexpr float kArrivalOffset = 680;
    static constexpr float kArrivalTime = 0.5f;
    // Where the noodles sit on the dragged plate, in the plate's space.
    static constexpr float kPlateNoodlesX = 123.03f;
    static constexpr float kPlateNoodlesY = 72.24f;

    static CookNoodleToolView* create();

    // Loads "4_ui.csb" with every utensil hidden; drags start on touch.
    bool onRun() override;

    void addShui();
    void addMian();
    void addShaoZi();
    void addYou();
    void addYan();

    bool onToolDropBegan(engine::Touch* touch) override;
    void onToolDropMoved(engine::Touch* touch) override;
    void onToolDropEnded(engine::Touch* touch) override;

    // A utensil of the shelf by name, or null.
    engine::Node* getTool(const std::string& name);

protected:
    ~CookNoodleToolView() override = default;

private:
    // Shows the utensil and slides it in; it then shakes and a hand glides
    // from it to target, a node of the stove.
    void addTool(const std::string& name, const char* target);
    CookNoodleView* getCookView();
};
