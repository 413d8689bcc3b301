#pragma once
// Decides when the monkey is stuck in a dead end: the game's current scene
// has not changed for a long time (events or game time, whichever comes
// first) although the scene is not one of the known final ones, so some
// input should have led on. It trips once.
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace desktop {

class MonkeyDeadEndDetector {
public:
    // The game time is generous: the gestures a scene asks for take long
    // (a rub along a cut line some two seconds), and the sauce's cutting
    // board alone can take the monkey an hour of game time.
    struct Limits {
        uint64_t events = 20000;
        double gameSeconds = 2 * 60 * 60;
    };

    MonkeyDeadEndDetector(Limits limits, std::set<int> finalScenes)
        : limits_(limits), finalScenes_(std::move(finalScenes))
    {
    }

    // After each event: the scene now current and the life's events and game
    // time so far. Returns the finding the first time the limits are passed.
    std::optional<std::string> observe(int scene, uint64_t events, double gameSeconds);

private:
    Limits limits_;
    std::set<int> finalScenes_;
    std::optional<int> scene_;
    uint64_t enteredAtEvent_ = 0;
    double enteredAtSeconds_ = 0;
    bool tripped_ = false;
};

} // namespace desktop
