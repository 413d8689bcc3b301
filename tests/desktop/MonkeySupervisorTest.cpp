#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <optional>
#include <string>

#include "desktop/MonkeyRunner.h"
#include "desktop/MonkeySupervisor.h"

using desktop::MonkeySupervisor;
using desktop::MonkeyTally;
using Life = MonkeySupervisor::Life;

namespace {

// The supervisor forks a process for every life; these lives are made up
// and tell what they saw through their tally, which is all that comes back.
struct Outcome {
    int exitCode = -1;
    MonkeyTally total;
    int lives = 0;
    std::string output;
    std::vector<std::string> findings;
};

// Limits no life of these tests comes near, however loaded the machine.
constexpr double kNever = 1e9;

Outcome supervise(uint64_t events, MonkeySupervisor::LifeFunction life, double hangSeconds = kNever,
                  double hangWallSeconds = kNever, std::optional<int> onlyLife = std::nullopt)
{
    std::ostringstream out;
    MonkeySupervisor::Config config;
    config.events = events;
    config.seed = 5;
    config.hang = {hangSeconds, hangWallSeconds, kNever};
    config.onlyLife = onlyLife;
    config.pollSeconds = 0.01;
    config.out = &out;
    MonkeySupervisor supervisor(config, std::move(life));
    Outcome run;
    run.exitCode = supervisor.run();
    run.total = supervisor.total();
    run.lives = supervisor.lives();
    run.findings = supervisor.findings();
    run.output = out.str();
    return run;
}

// Spends n events of its budget (all of them when n is 0), one frame each.
void spend(const Life& life, uint64_t n)
{
    uint64_t count = n ? std::min(n, life.events) : life.events;
    for (uint64_t i = 0; i < count; ++i) {
        life.beat();
        ++life.tally->events[0];
        ++life.tally->frames;
    }
    life.tally->finished = count == life.events;
}

} // namespace

TEST(MonkeySupervisorTest, OneLifeThatSpendsTheBudgetIsAPass)
{
    Outcome run = supervise(500, [](const Life& life) {
        spend(life, 0);
        return 0;
    });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.lives, 1);
    EXPECT_EQ(run.total.totalEvents(), 500u);
    EXPECT_TRUE(run.findings.empty());
    EXPECT_NE(run.output.find("events 500: tap 500"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("findings: none"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("scenes: not tracked"), std::string::npos) << run.output;
}

TEST(MonkeySupervisorTest, AGameThatClosesTheProgramStartsANewLifeWithTheRestOfTheBudget)
{
    Outcome run = supervise(100, [](const Life& life) {
        // Each life reports its budget and seed through counters nobody else uses.
        life.tally->aimed = life.events;
        life.tally->sceneTracked = true;
        life.tally->countArrival(static_cast<int>(life.seed % 60));
        spend(life, 40);
        return 0;
    });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.lives, 3);
    EXPECT_EQ(run.total.totalEvents(), 100u);
    EXPECT_EQ(run.total.aimed, 100u + 60u + 20u) << "budgets 100, 60, 20";
    EXPECT_NE(run.output.find("lives 3 (2 ended by the game)"), std::string::npos) << run.output;
    int seedsSeen = 0;
    for (uint64_t count : run.total.sceneArrivals)
        seedsSeen += count > 0;
    EXPECT_GE(seedsSeen, 2) << "lives have different seeds";
}

TEST(MonkeySupervisorTest, EveryWayALifeGoesWrongIsAFinding)
{
    // Each case can trip only the limit it is about, so how long a life
    // waits for a core on a loaded machine changes nothing: a busy hang
    // has no real-time limit, a blocked one no processor-time limit, and
    // the others no limit at all.
    struct Case {
        const char* name;
        MonkeySupervisor::LifeFunction life;
        const char* finding;
        double hangSeconds = kNever;
        double hangWallSeconds = kNever;
    };
    const Case cases[] = {
        {"crash", [](const Life& life) { spend(life, 3); std::abort(); return 0; }, "killed by signal 6"},
        {"error exit", [](const Life& life) { spend(life, 3); return 1; }, "exit code 1"},
        {"dead end",
         [](const Life& life) {
             spend(life, 3);
             life.tally->setFinding("dead end: scene 9 for 20000 events");
             return desktop::MonkeyRunner::kFindingExit;
         },
         "dead end: scene 9"},
        {"closed before any event", [](const Life&) { return 0; }, "before the first event"},
        {"blocked hang",
         [](const Life& life) {
             spend(life, 3);
             for (;;)
                 ::pause(); // until the watchdog's signal ends the life
             return 0;
         },
         "hang: frame 3 has run for", kNever, 0.3},
        {"busy hang",
         [](const Life& life) {
             spend(life, 3);
             volatile uint64_t spin = 0;
             for (;;)
                 spin = spin + 1; // until the watchdog's signal ends the life
             return 0;
         },
         "hang: frame 3 has used", 0.2, kNever},
    };
    for (const Case& c : cases) {
        Outcome run = supervise(10, c.life, c.hangSeconds, c.hangWallSeconds);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        ASSERT_EQ(run.findings.size(), 1u) << c.name << "\n" << run.output;
        EXPECT_NE(run.findings[0].find(c.finding), std::string::npos) << c.name << ": " << run.findings[0];
        EXPECT_NE(run.output.find("replay with --monkey 10 --seed 5"), std::string::npos) << c.name;
        EXPECT_EQ(run.lives, 1) << c.name << ": no life after a finding";
    }
}

TEST(MonkeySupervisorTest, AFindingCarriesTheLifesLatestEventsAndReplaysAlone)
{
    // Two lives the game ends after 40 events, then one that keeps 400
    // events' lines and crashes: the first lives' lines must not leak into
    // its report, and the oldest of its own are dropped, in order.
    auto life = [](const Life& life) {
        life.trace->setWhere("scene 12; shown: seed " + std::to_string(life.seed));
        if (life.index < 2 && life.events > 30) {
            life.trace->record("event of an earlier life");
            spend(life, 40);
            return 0;
        }
        for (int i = 1; i <= 400; ++i)
            life.trace->record("event " + std::to_string(i));
        spend(life, 3);
        std::abort();
        return 0;
    };
    Outcome run = supervise(100, life);
    ASSERT_EQ(run.findings.size(), 1u) << run.output;
    EXPECT_EQ(run.lives, 3);
    const std::string& out = run.output;
    EXPECT_NE(out.find("the last 300 of 400 events of life 2:\nmonkey:   event 101\n"), std::string::npos) << out;
    EXPECT_NE(out.find("monkey:   event 400\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("monkey:   event 100\n"), std::string::npos) << "the oldest are dropped";
    EXPECT_EQ(out.find("event of an earlier life"), std::string::npos) << out;
    const std::string where = "where the game was at the last event: scene 12; shown: seed " +
                              std::to_string(MonkeySupervisor::lifeSeed(5, 2));
    EXPECT_NE(out.find(where), std::string::npos) << out;
    // Life 2 had the 20 events the first two left it.
    const std::string replay = "replay this life alone with --monkey 20 --seed 5 --monkey-life 2";
    ASSERT_NE(out.find(replay), std::string::npos) << out;

    // Played alone, the life gets the same seed and the budget asked for.
    Outcome alone = supervise(20, life, kNever, kNever, 2);
    EXPECT_EQ(alone.lives, 1);
    ASSERT_EQ(alone.findings.size(), 1u) << alone.output;
    EXPECT_NE(alone.findings[0].find("killed by signal 6 (Aborted) in life 2"), std::string::npos)
        << alone.findings[0];
    EXPECT_NE(alone.output.find(where), std::string::npos) << alone.output;
    EXPECT_NE(alone.output.find("replay with --monkey 20 --seed 5 --monkey-life 2"), std::string::npos)
        << alone.output;
}
