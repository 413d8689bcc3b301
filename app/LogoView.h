#pragma once
// The first scene: the maker's logo for half a second, then the home scene
// behind the loading curtain.
#include "framework/KeloBaseView.h"

class LogoView : public KeloBaseView {
public:
    static LogoView* create();

    // Adds the logo, cover-scaled at the window centre, and times the move on.
    bool onRun() override;

    // The logo's picture.
    static constexpr const char* kPicture = "logo.png";
    // How long the logo stays before the home scene is asked for.
    static constexpr float kShowSeconds = 0.5f;
};
