#pragma once
// What automation scripts may ask of the game beyond the scene graph: the
// scene manager's current scene, how often a host method was called, and a
// way to call one of the game's host callbacks as the phone's host would.
// Whoever wires the game into the desktop program fills these in; while one
// is unset, the script commands that need it fail with "no game attached".
#include <functional>
#include <string>

namespace desktop {

struct GameProbe {
    // The scene manager's current scene number.
    std::function<int()> currentScene;
    // Calls of the host method NAME since the program started.
    std::function<int(const std::string& name)> hostCallCount;
    // Calls a host-to-game callback (bannerSuccess, appList, ...) with its
    // argument ("" when it takes none); false when the game refused it.
    std::function<bool(const std::string& callback, const std::string& argument)> callHost;

    // The probe of this process; scripts read it at the moment a command runs.
    static GameProbe& current();
    // Unsets every function (tests, and a game being torn down).
    static void reset();
};

} // namespace desktop
