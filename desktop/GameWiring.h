#pragma once
// Starts the game the way a phone's host does (the native-initialisation
// entry point makes the application object) and connects it to the desktop
// program: the desktop host's reports go to the game's native callbacks, and
// the automation driver's probe reads the game's current scene and the host
// calls. The connections are undone when the program tears down.
#include <memory>

namespace engine {
class Application;
}

namespace desktop {

class DesktopApp;

class GameWiring {
public:
    // The application factory of the desktop program.
    static std::unique_ptr<engine::Application> createGame(DesktopApp& app);
};

} // namespace desktop
