#pragma once
// Runs the monkey test: the event budget is spent over one or more "lives",
// each a fresh process forked from this one, so that a life ended by the
// game itself (the player refused consent, or confirmed the exit dialog)
// simply starts the game again with the rest of the budget, and each life
// begins from nothing as the phone would after a restart. The game's
// singletons live for the whole process, so a life cannot be re-created
// inside one process.
//
// The supervisor watches the lives: a life killed by a signal or ending
// with an error (the sanitizers end it that way) is a crash finding; a
// frame that uses over 2 s of processor time, or runs for over a minute of
// real time, is a hang finding, and the hung life prints its stack before
// it is ended; a dead end is reported by the
// life itself. At the end it prints the summary and returns 0 only when
// nothing was found.
#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "desktop/CommandLine.h"
#include "desktop/DesktopApp.h"
#include "desktop/MonkeyHangDetector.h"
#include "desktop/MonkeyTally.h"
#include "desktop/MonkeyTrace.h"

namespace desktop {

class MonkeySupervisor {
public:
    // The exit code of a life ended by the hang watchdog.
    static constexpr int kHangExit = 4;

    // What a life gets: its number (from 0), its share of the budget, its
    // seed, the tally to fill in and the heartbeat to call at every frame.
    struct Life {
        int index = 0;
        uint64_t events = 0;
        uint64_t seed = 0;
        MonkeyTally* tally = nullptr;
        // Where the life keeps its latest events for a finding's report.
        MonkeyTrace* trace = nullptr;
        std::function<void()> beat;
    };
    // Runs one life in the child process; returns its exit code.
    using LifeFunction = std::function<int(const Life&)>;

    struct Config {
        uint64_t events = 0;
        uint64_t seed = 1;
        MonkeyHangDetector::Limits hang;
        // How often the watchdog looks.
        double pollSeconds = 0.05;
        // Where the findings and the summary go; null means standard output.
        std::ostream* out = nullptr;
        // Play only this life of the run (its seed drawn as in the whole
        // run), with the whole budget: how a finding is replayed alone.
        std::optional<int> onlyLife;
    };

    // The seed of life number life of a run of seed seed.
    static uint64_t lifeSeed(uint64_t seed, int life);

    MonkeySupervisor(Config config, LifeFunction life);

    // Runs lives until the budget is spent or something is found; prints
    // the summary; 0 when there were no findings, else 1.
    int run();

    const MonkeyTally& total() const { return total_; }
    int lives() const { return lives_; }
    int livesEndedByGame() const { return livesEndedByGame_; }
    const std::vector<std::string>& findings() const { return findings_; }

    // What a whole run did, for its summary (one run, or several side by
    // side with --jobs).
    struct Summary {
        MonkeyTally total;
        int lives = 0;
        int livesEndedByGame = 0;
        std::vector<std::string> findings;
        // "--monkey N --seed S" of each run that found something.
        std::vector<std::string> replays;
        double wallSeconds = 0;
        // The processor time of every life, when known (< 0: not known).
        double cpuSeconds = -1;
        int jobs = 1;
        // The processor cores this process may run on.
        int cores = 1;
        // One line per run side by side: its seed, events, lives and the
        // highest scene it reached.
        std::vector<std::string> runs;
    };
    // The processor cores this process may run on.
    static int availableCores();
    static void printSummary(std::ostream& out, const Summary& summary);

    // The desktop program's --monkey mode: lives of the headless app with
    // a MonkeyRunner as its frame hook; with --jobs J, J runs of their own
    // seeds and data folders side by side, and one summary.
    static int runDesktop(const Options& options, DesktopApp::ApplicationFactory factory);

private:
    // Shared between this process and the life's.
    struct Shared {
        std::atomic<uint64_t> beatFrames{0};
        std::atomic<int64_t> beatNanos{0};
        // The life's processor time when its latest frame began.
        std::atomic<int64_t> beatCpuNanos{0};
        MonkeyTally tally;
        MonkeyTrace trace;
    };

    // Forks the life and watches it; false when the run must stop.
    bool runLife(Shared& shared, uint64_t events);
    void finding(const std::string& text);
    // The report of a finding in life index: its latest events, where the
    // game was and how to play that life again alone.
    void reportLife(const Shared& shared, int index, uint64_t events);
    std::ostream& out() const;

    Config config_;
    LifeFunction life_;
    MonkeyTally total_;
    int lives_ = 0;
    int livesEndedByGame_ = 0;
    std::vector<std::string> findings_;
};

} // namespace desktop
