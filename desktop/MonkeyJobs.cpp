/*
 * Forks one child per job and has each child copy its result into its own slot of a shared
 * mapping. The parent then waits for the children in index order, folds the slots into one summary
 * and prints it. The slots hold fixed arrays instead of strings because a pointer into a child's
 * heap means nothing in the parent. A run counts as having found something when it reports
 * findings, exits with a code other than 0, or dies before it reports.
 */
#include "desktop/MonkeyJobs.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <vector>

namespace desktop {

namespace {

// What a job hands back through memory shared with this process: plain
// numbers and fixed texts only.
struct Slot {
    // Findings past the eighth are counted in findingCount but their texts are not copied, so
    // loops over the texts stop at both bounds.
    static constexpr int kFindings = 8;
    static constexpr size_t kText = 400;

    MonkeyTally total;
    int lives = 0;
    int livesEndedByGame = 0;
    int findingCount = 0;
    char findings[kFindings][kText] = {};
    // Set last by the child, so a child that dies earlier leaves it false and the parent ignores
    // the rest of the slot.
    bool reported = false;
};

double secondsOf(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

} // namespace

MonkeyJobs::MonkeyJobs(Config config, JobFunction job) : config_(std::move(config)), job_(std::move(job)) {}

uint64_t MonkeyJobs::eventsOf(uint64_t events, int jobs, int index)
{
    // 10 events over 3 jobs give 4, 3 and 3: each gets 10 / 3 = 3, and the remainder of 1 goes to
    // index 0. jobs must not be 0, as it is the divisor.
    const uint64_t count = static_cast<uint64_t>(jobs);
    return events / count + (static_cast<uint64_t>(index) < events % count ? 1 : 0);
}

int MonkeyJobs::run()
{
    std::ostream& out = config_.out ? *config_.out : std::cout;
    // Zero or a negative number becomes one run, which also keeps the divisor in eventsOf above
    // zero.
    const int jobs = std::max(1, config_.jobs);
    const auto started = std::chrono::steady_clock::now();
    const size_t bytes = sizeof(Slot) * static_cast<size_t>(jobs);
    // MAP_SHARED lets the parent see what the children write; ordinary memory would be a private
    // copy in each child after fork.
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    summary_ = {};
    summary_.jobs = jobs;
    if (memory == MAP_FAILED) {
        summary_.findings.push_back(std::string("cannot share memory with the runs: ") + std::strerror(errno));
        MonkeySupervisor::printSummary(out, summary_);
        return 1;
    }
    Slot* slots = static_cast<Slot*>(memory);
    for (int i = 0; i < jobs; ++i)
        new (&slots[i]) Slot;

    out << "monkey: " << config_.events << " events in " << jobs << " runs side by side, seeds " << config_.seed
        << " to " << seedOf(config_.seed, jobs - 1) << "; their lines go to " << config_.logFolder
        << "/monkey-N.log" << std::endl;
    // Text still buffered at the fork would be copied into each child and could be printed more
    // than once.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);

    // -1 marks a run that was never started, which the waiting loop skips.
    std::vector<pid_t> pids(static_cast<size_t>(jobs), -1);
    for (int i = 0; i < jobs; ++i) {
        const pid_t pid = fork();
        if (pid < 0) {
            summary_.findings.push_back("cannot start run " + std::to_string(i) + ": " + std::strerror(errno));
            // The runs already started carry on and are waited for below; the finding just added
            // makes the whole result 1.
            break;
        }
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            std::ofstream log(config_.logFolder + "/monkey-" + std::to_string(i) + ".log");
            Job job{i, eventsOf(config_.events, jobs, i), seedOf(config_.seed, i), &log};
            MonkeySupervisor::Summary summary;
            const int code = job_(job, summary);
            Slot& slot = slots[i];
            slot.total = summary.total;
            slot.lives = summary.lives;
            slot.livesEndedByGame = summary.livesEndedByGame;
            // The full count is kept even above kFindings, so that the parent can say how many
            // texts were left out.
            slot.findingCount = static_cast<int>(summary.findings.size());
            for (int f = 0; f < slot.findingCount && f < Slot::kFindings; ++f)
                std::snprintf(slot.findings[f], Slot::kText, "%s", summary.findings[static_cast<size_t>(f)].c_str());
            slot.reported = true;
            log.flush();
            std::fflush(nullptr);
            // _exit runs no destructors or exit handlers copied from the parent, which is why the
            // log and stdio are flushed by hand first.
            _exit(code);
        }
        pids[static_cast<size_t>(i)] = pid;
    }

    bool anyFound = !summary_.findings.empty();
    for (int i = 0; i < jobs; ++i) {
        const pid_t pid = pids[static_cast<size_t>(i)];
        if (pid < 0)
            continue;
        int status = 0;
        // A signal can interrupt the wait, so it is repeated. A child that ends before its turn
        // keeps its status until it is waited for.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        const Slot& slot = slots[i];
        const uint64_t events = eventsOf(config_.events, jobs, i);
        const std::string run = "run " + std::to_string(i) + " (seed " + std::to_string(seedOf(config_.seed, i)) + ")";
        bool found = false;
        if (!slot.reported) {
            summary_.findings.push_back(run + " ended without a report" +
                                        (WIFSIGNALED(status) ? ", killed by signal " + std::to_string(WTERMSIG(status))
                                                             : ", exit code " + std::to_string(WEXITSTATUS(status))));
            found = true;
        } else {
            summary_.total.add(slot.total);
            summary_.lives += slot.lives;
            summary_.livesEndedByGame += slot.livesEndedByGame;
            for (int f = 0; f < slot.findingCount && f < Slot::kFindings; ++f)
                summary_.findings.push_back(run + ": " + slot.findings[f]);
            if (slot.findingCount > Slot::kFindings)
                summary_.findings.push_back(run + ": " + std::to_string(slot.findingCount - Slot::kFindings) +
                                            " more findings, in its log");
            // A run can report no finding and still fail, so its exit status counts as well.
            found = slot.findingCount > 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
            const int reached = slot.total.highestScene();
            summary_.runs.push_back(run + ": " + std::to_string(slot.total.totalEvents()) + " events, " +
                                    std::to_string(slot.lives) + " lives, highest scene " +
                                    (reached >= 0 ? std::to_string(reached) : std::string("none")));
        }
        if (found) {
            anyFound = true;
            // With 1000 events, 3 jobs and seed 7, run 1 is replayed with 333 events and seed 8,
            // its own share and not the total.
            summary_.replays.push_back("--monkey " + std::to_string(events) + " --seed " +
                                       std::to_string(seedOf(config_.seed, i)) + " (run " + std::to_string(i) +
                                       ", a fresh data folder)");
        }
    }
    for (int i = 0; i < jobs; ++i)
        slots[i].~Slot();
    munmap(memory, bytes);

    // RUSAGE_CHILDREN covers just the children already waited for, and the descendants they waited
    // for, so it is read after the loop.
    rusage children {};
    if (getrusage(RUSAGE_CHILDREN, &children) == 0)
        summary_.cpuSeconds = secondsOf(children.ru_utime) + secondsOf(children.ru_stime);
    summary_.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    summary_.cores = MonkeySupervisor::availableCores();
    MonkeySupervisor::printSummary(out, summary_);
    return anyFound ? 1 : 0;
}

} // namespace desktop
