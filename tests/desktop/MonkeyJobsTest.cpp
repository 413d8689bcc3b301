/*
 * Gives MonkeyJobs made-up jobs and checks how it splits the event budget, hands out seeds and
 * merges what the runs report. Both tests go through runJobs(), which starts from seed 5 and
 * gathers the exit code, the merged summary and the printed text in one Outcome. A job may abort
 * while the test carries on, so jobs run outside the test's process: they have to report through
 * their summary, log and exit code, never through variables of the test.
 */
#include "desktop/MonkeyJobs.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

using desktop::MonkeyJobs;
using desktop::MonkeySupervisor;

namespace {

struct Outcome {
    int exitCode = -1;
    MonkeySupervisor::Summary summary;
    std::string output;
};

Outcome runJobs(int jobs, uint64_t events, const MonkeyJobs::JobFunction& job)
{
    // The folder and the stream are declared before the runs object that is pointed at them, so
    // they outlive it.
    testsupport::TempFolder folder;
    std::ostringstream out;
    MonkeyJobs::Config config;
    config.jobs = jobs;
    config.events = events;
    config.seed = 5;
    config.logFolder = folder.path().string();
    config.out = &out;
    MonkeyJobs runs(config, job);
    Outcome outcome;
    outcome.exitCode = runs.run();
    outcome.summary = runs.summary();
    outcome.output = out.str();
    return outcome;
}

// A job that spends its events as taps, one frame each, in two lives, and
// reports its seed through the frame count so the test sees which ran.
int spendAll(const MonkeyJobs::Job& job, MonkeySupervisor::Summary& summary)
{
    summary.total.events[0] = job.events;
    summary.total.frames = job.seed;
    summary.total.sceneTracked = true;
    // The run's index serves as its scene number, so the merged scene list shows whether each run
    // was added exactly once.
    summary.total.countArrival(job.index);
    summary.lives = 2;
    summary.livesEndedByGame = 1;
    *job.log << "run " << job.index << " ran\n";
    return 0;
}

} // namespace

TEST(MonkeyJobsTest, TheEventsAreSharedOutAndTheSummaryAddsUpEveryRun)
{
    // 10 events over 3 runs leave a remainder of 1, which goes to the first run: 4, 3 and 3.
    EXPECT_EQ(MonkeyJobs::eventsOf(10, 3, 0) + MonkeyJobs::eventsOf(10, 3, 1) + MonkeyJobs::eventsOf(10, 3, 2), 10u);
    EXPECT_EQ(MonkeyJobs::eventsOf(10, 3, 0), 4u);
    EXPECT_EQ(MonkeyJobs::eventsOf(10, 3, 2), 3u);

    Outcome run = runJobs(3, 10, spendAll);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.summary.total.totalEvents(), 10u);
    // Seeds 5, 6 and 7, each once.
    EXPECT_EQ(run.summary.total.frames, 5u + 6u + 7u);
    EXPECT_EQ(run.summary.lives, 6);
    EXPECT_EQ(run.summary.livesEndedByGame, 3);
    EXPECT_EQ(run.summary.total.scenesVisited(), "0 x1, 1 x1, 2 x1");
    EXPECT_TRUE(run.summary.findings.empty());
    EXPECT_GE(run.summary.cpuSeconds, 0);
    EXPECT_NE(run.output.find("3 runs side by side"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("findings: none"), std::string::npos) << run.output;
}

TEST(MonkeyJobsTest, AFindingOrACrashInOneRunNamesThatRunAndHowToReplayIt)
{
    Outcome run = runJobs(3, 30, [](const MonkeyJobs::Job& job, MonkeySupervisor::Summary& summary) {
        spendAll(job, summary);
        if (job.index == 1) {
            summary.findings.push_back("hang: frame 3 has used 2.5 s of processor time");
            return 1;
        }
        // The abort comes after spendAll() has filled in 10 events, yet the total below stays at
        // 20: a run that dies loses its summary.
        if (job.index == 2)
            std::abort();
        return 0;
    });
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.summary.findings.size(), 2u) << run.output;
    EXPECT_EQ(run.summary.findings[0], "run 1 (seed 6): hang: frame 3 has used 2.5 s of processor time");
    // Position 0 means the finding starts with this text; whatever follows it is left open.
    EXPECT_EQ(run.summary.findings[1].find("run 2 (seed 7) ended without a report, killed by signal 6"), 0u)
        << run.summary.findings[1];
    // The hint gives the run's own share, 30 / 3 = 10 events, and its own seed, 5 plus the index.
    EXPECT_NE(run.output.find("replay with --monkey 10 --seed 6"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("replay with --monkey 10 --seed 7"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("--seed 5"), std::string::npos) << "run 0 found nothing";
    // The runs that reported are counted; the crashed one is not.
    EXPECT_EQ(run.summary.total.totalEvents(), 20u);
}
