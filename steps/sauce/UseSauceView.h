#pragma once
// Saucing the noodles. The cooked noodles of the chosen kind and flavour
// wait in a bowl; the shelf brings, one after the other, a ladle of broth,
// a row of toppings and a row of seasonings. The child drags the ladle into
// the bowl, then one topping and one seasoning; the choices go into
// KeloData, from which the later scenes draw the dish again. When the
// seasoning has settled the balloons rise and Next appears.
//
// Every touch is the shelf's (UseSauceToolView); this view owns the bowl
// and what happens in it.
#include <cstdint>
#include <string>

#include "engine/base/WeakPtr.h"
#include "steps/dessert/SaveFaceView.h"

class UseSauceToolView;

// The phases of the scene.
enum USE_SAUCE_STEP : int32_t {
    SAUCE_STEP_START = 1,
    // The ladle of broth is offered.
    SAUCE_STEP_TANG = 2,
    // The toppings are offered.
    SAUCE_STEP_CAI = 3,
    // The seasonings are offered.
    SAUCE_STEP_TIAOLIAO = 4,
    SAUCE_STEP_END = 5,
};

class UseSauceView : public SaveFaceView {
public:
    // The first phase begins this long after the scene is built.
    static constexpr float kStartDelay = 1.5f;
    // The broth fills the bowl in this long; the animation goes 0.5 s later.
    static constexpr float kPourTime = 1.5f;
    static constexpr float kSettleTime = 0.5f;
    // A topping drops from this high onto the noodles, in this long.
    static constexpr float kToppingDrop = 100.0f;
    static constexpr float kToppingTime = 0.5f;

    static UseSauceView* create();
    // The noodles on the plate: the kind chosen, in the flavour cooked.
    static std::string getNoodlePicture();

    bool onRun() override;
    void changeStep(USE_SAUCE_STEP step);

    // What the bowl does when the broth, a topping or a seasoning lands.
    void addTangAction();
    void addCaiAction();
    void addTiaoLiaoAction();

    USE_SAUCE_STEP getStep() const { return step_; }
    UseSauceToolView* getToolView() const { return toolView_.get(); }
    // A node of the bowl scene by name ("panzi", "panzi/tang", ...), or null.
    engine::Node* content(const std::string& path) { return findDishNode(path); }

    UseSauceView() = default;

protected:
    ~UseSauceView() override = default;

private:
    // Loads an animation of the bowl onto the UI node, playing once; it
    // runs `soundLoop` until it has played, then enters `next`.
    void playBowlAnimation(const std::string& file, const char* soundLoop, USE_SAUCE_STEP next);

    engine::WeakPtr<UseSauceToolView> toolView_;
    USE_SAUCE_STEP step_ = SAUCE_STEP_START;
};
