#pragma once
// Runs several monkey runs side by side (--jobs J): each is a process of its
// own forked from this one, with its own seed, its own share of the events
// and its own data folder, so that a long session uses every core a machine
// has. Each run writes its lines to a log file of its own; this process
// waits for all of them and prints one summary of the whole: the events,
// frames, lives and scenes added up, every finding with the run it came
// from, and the wall and processor time.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "desktop/MonkeySupervisor.h"

namespace desktop {

class MonkeyJobs {
public:
    struct Job {
        int index = 0;
        uint64_t events = 0;
        uint64_t seed = 0;
        // Where the run's own lines go.
        std::ostream* log = nullptr;
    };
    // Runs one job in the child process, fills in its summary, returns its
    // exit code (0: nothing found).
    using JobFunction = std::function<int(const Job&, MonkeySupervisor::Summary&)>;

    struct Config {
        int jobs = 1;
        uint64_t events = 0;
        uint64_t seed = 1;
        // The folder of the runs' logs ("monkey-<i>.log").
        std::string logFolder;
        // Where the summary goes; null means standard output.
        std::ostream* out = nullptr;
    };

    MonkeyJobs(Config config, JobFunction job);

    // Forks the jobs, waits for them, prints the summary; 0 when none found
    // anything, else 1.
    int run();

    const MonkeySupervisor::Summary& summary() const { return summary_; }

    // Job i's seed and share of the events: the first jobs take the rest of
    // an uneven split.
    static uint64_t seedOf(uint64_t seed, int index) { return seed + static_cast<uint64_t>(index); }
    static uint64_t eventsOf(uint64_t events, int jobs, int index);

private:
    Config config_;
    JobFunction job_;
    MonkeySupervisor::Summary summary_;
};

} // namespace desktop
