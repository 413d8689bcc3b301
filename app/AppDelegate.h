#pragma once
// The game's application object. The platform creates it through the
// native-initialisation entry point (AppLauncher) and calls it when the
// launch has finished and when the app goes to the background and comes
// back. Launching builds the one root scene of the whole run and starts
// either the consent dialog (first run) or the splash and the logo.
#include "engine/director/Application.h"

class AppDelegate : public engine::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    // 8-bit colour channels and alpha, 24-bit depth, 8-bit stencil, no
    // multisampling.
    void initGLContextAttrs() override;
    // The launch sequence; always true.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop; sound is left alone.
    void applicationDidEnterBackground() override;
    // Starts the frame loop again.
    void applicationWillEnterForeground() override;

    // The name of the view the game makes when the platform has none.
    static constexpr const char* kViewName = "panfeastview";
};
