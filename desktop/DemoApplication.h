#pragma once
// The engine's demo: what the desktop program shows until the game's own
// application object takes over. A sunny kitchen with the title bobbing,
// stars turning and a start button that makes the cook jump.
#include "engine/director/Application.h"

namespace desktop {

class DemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

} // namespace desktop
