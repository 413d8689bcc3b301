#pragma once
// The utensil shelf of the cooking step: the water jug, the plate of
// noodles, the ladle, the oil and the salt, each hidden until its step,
// when it slides in from the right and shakes with a hand gliding to where
// it goes. Dropped on its place in the pot the utensil is used up and the
// pot's animation runs. The shelf sits on a CookNoodleView, which owns the
// targets.
#include <string>

#include "interaction/StoveShelfView.h"

class CookNoodleView;

class CookNoodleToolView : public StoveShelfView {
public:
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

protected:
    ~CookNoodleToolView() override = default;

    const char* targetNameOf(const std::string& utensil) const override;
    engine::Node* findTarget(const char* name) override;
    void onToolDelivered(const std::string& utensil) override;
    // The plate shows the chosen noodles, on the shelf and in the hand; the
    // jug turns round to pour.
    void onToolOffered(engine::Node* utensil) override;
    void onDragCopyMade(engine::Node* utensil, engine::Sprite* copy) override;

private:
    CookNoodleView* getCookView();
};
