#pragma once
// The first-run consent dialog. Nothing that reaches the host's adverts or
// tracking starts before the player (or a parent) agrees here: agreeing is
// stored and leads to the splash and the logo scene, refusing ends the app,
// and the dialog comes back on every start until it has been accepted.
//
// While it is up it takes every touch, and ignores them until its panel
// has finished popping in.
#include "framework/KeloBaseView.h"

class YinSiView : public KeloBaseView {
public:
    static YinSiView* create();

    // Loads the dialog, pops its panel in and hides the button bar.
    bool onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    // The panel has popped in and takes taps.
    bool isReady() const { return ready_; }

    // The stored key that says the policy was accepted.
    static constexpr const char* kAgreeKey = "yinsi_agree";
    static constexpr const char* kSceneFile = "yinsizhengce_res/yinsi_view_shu.csb";
    static constexpr float kPopInSeconds = 0.5f;
    // From "agree" to the logo scene.
    static constexpr float kLeaveSeconds = 0.2f;

private:
    void onAgree(engine::Node* panel);

    bool ready_ = false;
};
