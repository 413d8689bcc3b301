#pragma once
// The native-initialisation entry point: the host calls it once the library
// is loaded, and it makes the game's application object. The process holds
// exactly one; a second call (the host re-created its activity) replaces
// it and the old one goes.
#include <memory>

#include "engine/director/Application.h"

class AppLauncher {
public:
    // Logs under "main", creates the application object and holds it.
    static void onNativeInit();
    // The held application object, or null before the first call.
    static engine::Application* getApplication();
    // Hands the held object over to a caller that runs the loop itself
    // (the desktop program); the holder is empty afterwards.
    static std::unique_ptr<engine::Application> takeApplication();

private:
    static std::unique_ptr<engine::Application>& holder();
};
