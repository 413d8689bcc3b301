#pragma once
// One life of the monkey inside the running program: installed as the
// desktop app's frame hook, it plays the seeded events into the event
// dispatcher frame by frame, aims a share of them at the touchable-looking
// nodes of the running scene, follows the game's current scene through the
// game probe (when the game set one) and stops the life when the event
// budget is spent or the scene has become a dead end.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>

#include "desktop/MonkeyDeadEndDetector.h"
#include "desktop/MonkeyEvent.h"
#include "desktop/MonkeyEventSource.h"
#include "desktop/MonkeyGestureFinder.h"
#include "engine/base/Size.h"

namespace engine {
class Node;
} // namespace engine

namespace desktop {

struct MonkeyTally;
struct MonkeyTrace;

class MonkeyRunner {
public:
    // The exit code of a life that found a dead end.
    static constexpr int kFindingExit = 3;

    struct Config {
        uint64_t events = 0;
        uint64_t seed = 1;
        engine::Size window{540, 960};
        MonkeyDeadEndDetector::Limits deadEnd;
        std::set<int> finalScenes;
        // Draw one frame in this many (1: every frame). The software
        // renderer costs some twenty times the game's own work per frame,
        // so drawing every frame would make a long run a matter of hours;
        // one in sixteen still draws every scene and effect many times.
        int drawEvery = 1;
        // Whether a share of the events are the gestures the scene asks
        // for (MonkeyGestureFinder); off, the monkey only taps and drags at
        // random and at the centres of nodes.
        bool purposeful = true;
        // Print every event with its number and scene (to out).
        bool printEvents = false;
        // Where findings are printed; null means standard output.
        std::ostream* out = nullptr;
        // When set, every event and where the game was are kept there for
        // the report of a finding.
        MonkeyTrace* trace = nullptr;
    };

    // The nodes shown at the top of the scene graph, for a finding's
    // report: the scene's shown children and theirs, by name
    // ("layer>bar_next_menu"), unnamed ones by their class.
    static std::string shownTopNodes(engine::Node* root);

    // tally receives the counts; beat is called at the start of every frame.
    MonkeyRunner(Config config, MonkeyTally& tally, std::function<void()> beat = {});

    // The frame hook: true lets the frame run; false ends the life with
    // exitCode 0 (budget spent) or kFindingExit.
    bool step(int& exitCode);

    bool isFinished() const { return finished_; }

private:
    void trackScene();
    void startNextEvent();
    void dispatch(const std::vector<MonkeyEvent::Input>& inputs);
    std::ostream& out() const;

    Config config_;
    MonkeyTally& tally_;
    std::function<void()> beat_;
    MonkeyEventSource source_;
    MonkeyGestureFinder gestures_;
    MonkeyDeadEndDetector deadEnd_;
    std::optional<MonkeyEvent> event_;
    size_t nextFrame_ = 0;
    uint64_t eventsStarted_ = 0;
    std::optional<int> scene_;
    bool finished_ = false;
};

} // namespace desktop
