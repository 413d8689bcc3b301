#pragma once
// Plays an automation script against the running game, one frame at a time:
// the desktop program calls step() before every frame, and the runner does
// the commands that take no time, then lets frames pass for those that do
// (wait, tap, drag). It ends with exit code 0 when every command ran and
// every expectation held, or 1 at the first failure, after printing
// "line N: " and what was expected and found.
//
// Headless runs count fixed frames of the director's interval (1/60 s), so
// they repeat exactly; in a window the runner follows the frames' real
// durations so a person can watch. The script language is described in
// docs/automation.md.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/ScriptCommand.h"
#include "engine/base/Vec2.h"

namespace engine {
class Node;
} // namespace engine

namespace desktop {

class DesktopApp;

class ScriptRunner {
public:
    enum class Clock {
        // Every step is one frame of the director's interval.
        FixedFrames,
        // Waits and drags follow the durations of the frames that ran.
        RealTime,
    };

    struct Config {
        Clock clock = Clock::FixedFrames;
        // When set: a screenshot each time the game's current scene changes,
        // and one at the end.
        std::string shotsDir;
        // Where failures are reported; null means standard error.
        std::ostream* out = nullptr;
    };

    // The exit codes of a script run.
    static constexpr int kPassed = 0;
    static constexpr int kFailed = 1;
    static constexpr int kBadScript = 2;

    // Parses the whole script; null after printing "line N: problem" when
    // it does not parse.
    static std::unique_ptr<ScriptRunner> fromText(const std::string& text, Config config);
    // The same for a file; null (with a message) when it cannot be read.
    static std::unique_ptr<ScriptRunner> fromFile(const std::string& path, Config config);

    // Installs the script the program's options ask for (--script FILE, else
    // the built-in one for --autoplay) as the app's frame hook. Returns 0
    // when one is installed or none was asked for, else the exit code to end
    // with at once (2: the file is unreadable or does not parse; nothing ran).
    static int attach(DesktopApp& app);

    ScriptRunner(std::vector<ScriptCommand> commands, Config config);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Call once per frame, before the frame runs. True: let the frame run.
    // False: the script has ended, with exitCode set.
    bool step(int& exitCode);

    bool isFinished() const { return finished_; }
    int getExitCode() const { return exitCode_; }

private:
    // Something that spans frames: a wait, the second half of a tap, a drag.
    struct Pending {
        enum class Kind { None, Wait, TapUp, Drag, Move } kind = Kind::None;
        // By frames (fixed clock, tap) or by seconds (real time).
        bool byFrames = true;
        long long framesTotal = 0;
        long long framesDone = 0;
        double secondsTotal = 0;
        double secondsDone = 0;
        engine::Vec2 from;
        engine::Vec2 to;
    };

    // Accounts for the frame that ran since the previous step.
    void frameRan();
    // Moves a pending activity on; false while it still needs frames.
    bool advancePending();
    void startTimed(Pending::Kind kind, double seconds);
    double pendingProgress() const;
    bool pendingDone() const;

    // Runs one command that starts now; false when it failed.
    bool execute(const ScriptCommand& command);
    bool expect(const ScriptCommand& command);
    bool fail(const ScriptCommand& command, const std::string& message);
    void finish(int exitCode);

    engine::Node* findNode(const ScriptCommand& command, size_t which, std::string& error) const;
    bool nodeCentre(const ScriptCommand& command, size_t which, engine::Vec2& centre);
    // The node's centre moved by offset in the node's own units.
    bool nodePoint(const ScriptCommand& command, const engine::Vec2& offset, engine::Vec2& point);
    bool fingerUp(const ScriptCommand& command);
    bool fingerDown(const ScriptCommand& command);
    void touchDown(const engine::Vec2& at);
    void touchMove(const engine::Vec2& at);
    void touchUp(const engine::Vec2& at);

    // Screenshots for --shots: on a change of the game's current scene.
    void shootSceneChange();
    void shootWatchedScene();
    // Game time a scene shows before --shots photographs it: past the
    // loading curtain (2.6 s) and the desktop's stand-in interstitial
    // (from 0.9 s, for 3 s).
    static constexpr double kSceneSettleSeconds = 4.5;
    bool writeShot(const std::string& path, std::string& error) const;
    std::string nextShotPath(const std::string& what);

    std::ostream& out() const;

    std::vector<ScriptCommand> commands_;
    Config config_;
    size_t next_ = 0;
    bool started_ = false;
    bool finished_ = false;
    int exitCode_ = kPassed;
    Pending pending_;
    bool fingerIsDown_ = false;
    engine::Vec2 fingerAt_;
    // The line that put the finger down, for messages.
    int fingerLine_ = 0;
    // The scene --shots is waiting to photograph: since which frame it
    // shows, and whether its picture is taken.
    std::optional<int> watchedScene_;
    uint64_t watchedSince_ = 0;
    bool watchedShot_ = false;
    int shotCount_ = 0;
    // A screenshot failed: take no more (the run has failed already).
    bool shotsBroken_ = false;
};

} // namespace desktop
