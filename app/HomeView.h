#pragma once
// The home scene: a title that drops in and wiggles now and then, a girl
// who blinks, and a pulsing start button that leads into the first cooking
// step. Once start is tapped the view is closing and takes no more touches.
#include "framework/KeloBaseView.h"

class HomeView : public KeloBaseView {
public:
    static HomeView* create();

    // Loads the background and the content, starts the animations.
    bool onRun() override;
    // The girl blinks for 0.1 s every 2.1 s.
    void onEye();
    // The title's drop and wiggle, the start button's pulse.
    void onAnimate();
    // Start was tapped: sparkle and pop, then the make-dough scene.
    void onStart();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Tag of the start button's pulse, which onStart stops.
    static constexpr int kStartPulseTag = 7001;
    // The start button's height in the content's design coordinates.
    static constexpr float kStartY = 300;
    static constexpr float kTitleDrop = 300;

private:
    engine::Node* content(const char* name);
};
