/*
 * Plays monkey lives one after another, each in a forked child, while the parent polls the child's
 * heartbeat and tally in shared memory. The parent signals a life that hangs, turns the way a life
 * ended into a finding or a count, and starts another life only if the game itself closed the
 * program after at least one event. The first finding therefore ends the run. runDesktop supplies
 * the code that runs inside a life, and either runs one supervisor here or hands several to
 * MonkeyJobs.
 */
#include "desktop/MonkeySupervisor.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <iostream>
#include <memory>
#include <new>

#include "desktop/AutoplayScript.h"
#include "desktop/GameProbe.h"
#include "desktop/MonkeyJobs.h"
#include "desktop/MonkeyLifePlan.h"
#include "desktop/MonkeyRunner.h"
#include "desktop/ScriptRunner.h"
#include "engine/base/Size.h"
#include "engine/director/Director.h"
#include "engine/settings/Settings.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define PANFEAST_SANITIZER_STACK 1
#else
#include <execinfo.h>
#endif

namespace desktop {

namespace {

int64_t steadyNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double toSeconds(int64_t nanos)
{
    return static_cast<double>(nanos) / 1e9;
}

// A clock that cannot be read gives 0. As the current time in the hang check, 0 makes the time
// used zero or less, so the processor limit does not trip.
int64_t clockNanos(clockid_t clock)
{
    timespec now {};
    if (clock_gettime(clock, &now) != 0)
        return 0;
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A monkey life draws one frame in this many (see MonkeyRunner::Config).
constexpr int kDrawEvery = 16;

// The watchdog's signal to a hung life: show where the main thread is
// stuck, then end.
void onHangSignal(int)
{
    // write goes straight to the descriptor, because the interrupted frame may hold a lock that
    // stdio would wait for. The length leaves out the closing zero byte.
    static const char line[] = "monkey: the stack of the hung frame:\n";
    ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    (void)written;
#ifdef PANFEAST_SANITIZER_STACK
    __sanitizer_print_stack_trace();
#else
    // backtrace_symbols_fd writes the names to the descriptor without allocating the strings,
    // which matters if the frame is stuck inside the allocator.
    void* frames[64];
    int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
#endif
    // Exit handlers are skipped, since they could block on something the stuck frame holds.
    _exit(MonkeySupervisor::kHangExit);
}

} // namespace

// Each life gets its own seed, spread out so neighbouring lives differ.
uint64_t MonkeySupervisor::lifeSeed(uint64_t seed, int life)
{
    // The sum wraps modulo 2^64. The step and both multipliers are odd and the shift-xors can be
    // undone, so two different lives of one seed never share a life seed. Using life + 1 keeps
    // life 0 from getting the bare seed.
    uint64_t z = seed + 0x9e3779b97f4a7c15ULL * static_cast<uint64_t>(life + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int MonkeySupervisor::availableCores()
{
    // The affinity mask counts the cores this process may run on, which can be fewer than the
    // machine has. If it cannot be read, the number of online cores is used, and failing that, 1.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

namespace {

void nap(double seconds)
{
    // 1.25 s is split into 1 whole second and 250000000 ns, as the nanosecond field must stay
    // below one second.
    timespec wait{static_cast<time_t>(seconds), static_cast<long>((seconds - static_cast<double>(
                                                                       static_cast<time_t>(seconds))) * 1e9)};
    // nanosleep stores the time left in wait, so after a signal the loop sleeps for the remainder,
    // not the whole time again.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

} // namespace

MonkeySupervisor::MonkeySupervisor(Config config, LifeFunction life)
    : config_(std::move(config)), life_(std::move(life))
{
}

std::ostream& MonkeySupervisor::out() const
{
    return config_.out ? *config_.out : std::cout;
}

void MonkeySupervisor::finding(const std::string& text)
{
    // Kept for the summary and also printed at once, so the finding is visible as soon as it is
    // made.
    findings_.push_back(text);
    out() << "monkey: FINDING " << text << std::endl;
}

int MonkeySupervisor::run()
{
    // The mapping is made before any fork, so parent and child see the same tally, trace and
    // heartbeat.
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        finding(std::string("cannot share memory with the lives: ") + std::strerror(errno));
        Summary summary;
        summary.findings = findings_;
        printSummary(out(), summary);
        return 1;
    }
    Shared* shared = new (memory) Shared;
    out() << "monkey: " << config_.events << " events, seed " << config_.seed << std::endl;

    const int64_t started = steadyNanos();
    if (config_.onlyLife) {
        out() << "monkey: life " << *config_.onlyLife << " alone" << std::endl;
        // runLife takes its index from lives_ and the seed from that index, so presetting it to 7
        // plays life 7 with the seed it had in the full run.
        lives_ = *config_.onlyLife;
        runLife(*shared, config_.events);
        // Just one life was played, whatever its index, and the summary must say so.
        lives_ = 1;
    } else {
        // Each new life gets what is left: of 1000 events, a life that the game ended after 400
        // leaves 600 for the next. runLife returns false after a finding or when a life has played
        // its whole budget.
        while (total_.totalEvents() < config_.events && runLife(*shared, config_.events - total_.totalEvents())) {
        }
    }
    shared->~Shared();
    munmap(memory, sizeof(Shared));

    Summary summary;
    summary.total = total_;
    summary.lives = lives_;
    summary.livesEndedByGame = livesEndedByGame_;
    summary.findings = findings_;
    // This replays the run from its start; the command for a single life is added to its finding
    // by reportLife.
    if (!findings_.empty())
        summary.replays.push_back("--monkey " + std::to_string(config_.events) + " --seed " +
                                  std::to_string(config_.seed) +
                                  (config_.onlyLife ? " --monkey-life " + std::to_string(*config_.onlyLife) : ""));
    summary.wallSeconds = toSeconds(steadyNanos() - started);
    summary.cores = availableCores();
    rusage lives {};
    if (getrusage(RUSAGE_CHILDREN, &lives) == 0)
        summary.cpuSeconds = static_cast<double>(lives.ru_utime.tv_sec + lives.ru_stime.tv_sec) +
                             static_cast<double>(lives.ru_utime.tv_usec + lives.ru_stime.tv_usec) / 1e6;
    printSummary(out(), summary);
    return findings_.empty() ? 0 : 1;
}

// Returns true only when the game closed the program after at least one event, which means that
// the rest of the budget goes to another life. A spent budget, a finding or a failed fork returns
// false.
bool MonkeySupervisor::runLife(Shared& shared, uint64_t events)
{
    // The slot is reused, so what the previous life left is cleared before the fork, while no
    // child is writing to it.
    shared.tally = MonkeyTally();
    // A count of 0 tells the hang detector that the life is still starting up, so the start-up
    // limit applies.
    shared.beatFrames.store(0);
    shared.beatNanos.store(steadyNanos());
    shared.beatCpuNanos.store(0);
    shared.trace = MonkeyTrace();
    const int index = lives_++;

    Life life;
    life.index = index;
    life.events = events;
    life.seed = lifeSeed(config_.seed, index);
    life.tally = &shared.tally;
    life.trace = &shared.trace;
    life.beat = [&shared] {
        // The times first: whoever sees the new frame count sees its times too.
        shared.beatNanos.store(steadyNanos(), std::memory_order_relaxed);
        // In the child this is its own process clock, the same one the parent reads through
        // lifeCpu, so the two values can be subtracted.
        shared.beatCpuNanos.store(clockNanos(CLOCK_PROCESS_CPUTIME_ID), std::memory_order_relaxed);
        shared.beatFrames.fetch_add(1, std::memory_order_release);
    };

    // Nothing buffered may be written twice by the two processes.
    out().flush();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);

    const pid_t pid = fork();
    if (pid < 0) {
        finding(std::string("cannot start life ") + std::to_string(index) + ": " + std::strerror(errno));
        return false;
    }
    if (pid == 0) {
        // The life dies with its supervisor (a test timeout kills only us).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Installed in the child alone. Without a handler, SIGUSR1 would end the life with no
        // stack shown.
        std::signal(SIGUSR1, onHangSignal);
        const int code = life_(life);
        std::cout.flush();
        std::fflush(nullptr);
        // Unlike _exit, this runs exit handlers and static destructors, so a failure during
        // shutdown can still show in the status the parent reads.
        std::exit(code);
    }

    const MonkeyTally& tally = shared.tally;
    // Reads the shared tally at the moment of the call, so it tells where the life had got to even
    // after the child is dead.
    auto where = [&] {
        std::string text = " in life " + std::to_string(index) + ", frame " + std::to_string(tally.frames);
        if (tally.sceneTracked)
            text += ", scene " + std::to_string(tally.currentScene);
        if (tally.lastEvent[0])
            text += std::string(", during ") + tally.lastEvent;
        return text;
    };

    // The life's processor time, read from here: a busy frame uses it, a
    // frame waiting for a core of a loaded machine does not.
    clockid_t lifeCpu {};
    const bool haveLifeCpu = clock_getcpuclockid(pid, &lifeCpu) == 0;
    if (!haveLifeCpu)
        out() << "monkey: cannot read the processor time of life " << index
              << "; judging its frames by real time only" << std::endl;

    // The start-up time counts from here, just after the fork, and runs until the first beat.
    MonkeyHangDetector hang(config_.hang);
    hang.start(toSeconds(steadyNanos()));
    bool hung = false;
    double killAt = 0;
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the life is running, so the loop can go on to check the
        // heartbeat.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        // An interrupted call goes on with this round's checks and is tried again in the next. Any
        // other error means that the life's end cannot be learned, and its tally is not added to
        // the total.
        if (done < 0 && errno != EINTR) {
            finding(std::string("lost life ") + std::to_string(index) + ": " + std::strerror(errno));
            return false;
        }
        // The acquire load comes before the two times and pairs with the release in beat, so the
        // times are at least as new as this count.
        const uint64_t frames = shared.beatFrames.load(std::memory_order_acquire);
        hang.observe(frames, {toSeconds(shared.beatNanos.load(std::memory_order_relaxed)),
                              toSeconds(shared.beatCpuNanos.load(std::memory_order_relaxed))});
        const double now = toSeconds(steadyNanos());
        // Without the life's clock the time is 0, which leaves only the real-time limit to judge
        // its frames.
        const double cpu = haveLifeCpu ? toSeconds(clockNanos(lifeCpu)) : 0;
        if (!hung) {
            if (auto overdue = hang.check({now, cpu})) {
                hung = true;
                finding("hang: " + *overdue + where());
                // The main thread's id is the process id.
                syscall(SYS_tgkill, pid, pid, SIGUSR1);
                // The life has ten seconds to write its stack and end by itself: a hang found at
                // 100 s is followed by SIGKILL after 110 s.
                killAt = now + 10;
            }
        } else if (now > killAt) {
            kill(pid, SIGKILL);
            // Moves the next attempt an hour on, so the signal is not sent again at each poll
            // while the child is being torn down.
            killAt = now + 3600;
        }
        nap(config_.pollSeconds);
    }

    // The child has been reaped, so the tally no longer changes. Lives that hung or crashed are
    // added too.
    total_.add(tally);
    total_.countLife(tally);
    // Tested before the status, because a hung life ends through our own signals and would
    // otherwise be reported a second time as a crash.
    if (hung) {
        reportLife(shared, index, events);
        return false;
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        finding("crash: killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")" + where());
        reportLife(shared, index, events);
        return false;
    }
    const int code = WEXITSTATUS(status);
    // Both the code and a text are needed. The code without a text falls through to the crash case
    // below.
    if (code == MonkeyRunner::kFindingExit && tally.finding[0]) {
        // The life printed the finding itself.
        findings_.push_back(std::string(tally.finding) + where());
        reportLife(shared, index, events);
        return false;
    }
    if (code != 0) {
        finding("crash: exit code " + std::to_string(code) + " (a sanitizer report or an error, printed above)" +
                where());
        reportLife(shared, index, events);
        return false;
    }
    // The life played its whole budget, so the run ends here with nothing found.
    if (tally.finished)
        return false;
    // The game closed the program: the end of this life, not of the run.
    ++livesEndedByGame_;
    // Such a life uses none of the budget, so starting another with the same amount could repeat
    // without end.
    if (tally.totalEvents() == 0) {
        finding("the game closed the program before the first event" + where());
        reportLife(shared, index, events);
        return false;
    }
    out() << "monkey: life " << index << " ended by the game after " << tally.totalEvents() << " events"
          << std::endl;
    return true;
}

// Must follow directly after the life's finding is recorded, because the replay command is
// appended to the last entry of findings_.
void MonkeySupervisor::reportLife(const Shared& shared, int index, uint64_t events)
{
    const std::vector<std::string> lines = shared.trace.lines();
    std::ostream& o = out();
    o << "monkey: the last " << lines.size() << " of " << shared.trace.recorded() << " events of life " << index
      << ":\n";
    for (const std::string& line : lines)
        o << "monkey:   " << line << "\n";
    if (shared.tally.sceneTracked || shared.trace.recorded() > 0)
        o << "monkey: where the game was at the last event: " << shared.trace.where() << "\n";
    // events is the budget this life was given, not the whole run's: with 600 left for life 1, the
    // line says --monkey 600 and --monkey-life 1.
    const std::string replay = "--monkey " + std::to_string(events) + " --seed " + std::to_string(config_.seed) +
                               " --monkey-life " + std::to_string(index);
    o << "monkey: replay this life alone with " << replay << std::endl;
    // The summary's list of findings says it too.
    if (!findings_.empty())
        findings_.back() += " (replay alone: " + replay + ")";
}

// Needs nothing but the summary it is given, so MonkeyJobs prints its combined figures through it
// as well.
void MonkeySupervisor::printSummary(std::ostream& o, const Summary& summary)
{
    const MonkeyTally& total = summary.total;
    char line[320];
    o << "monkey: summary\n";
    o << "monkey:   events " << total.totalEvents() << ": " << total.eventsByKind() << " (" << total.aimed
      << " aimed at nodes, " << total.purposeful << " gestures the scene asked for)\n";
    std::snprintf(line, sizeof line, "monkey:   frames %llu (%.0f s of game time), wall time %.1f s",
                  static_cast<unsigned long long>(total.frames), static_cast<double>(total.frames) / 60.0,
                  summary.wallSeconds);
    o << line;
    // A negative processor time is left out here, while the line of figures at the end prints the
    // value as it is.
    if (summary.cpuSeconds >= 0) {
        std::snprintf(line, sizeof line, ", processor time %.1f s", summary.cpuSeconds);
        o << line;
    }
    if (summary.jobs > 1)
        o << ", " << summary.jobs << " runs side by side";
    o << "\n";
    o << "monkey:   lives " << summary.lives << " (" << summary.livesEndedByGame << " ended by the game), "
      << total.headStarts << " with a head start\n";
    for (const std::string& run : summary.runs)
        o << "monkey:   " << run << "\n";
    if (total.sceneTracked) {
        o << "monkey:   scenes visited: " << total.scenesVisited() << "\n";
        o << "monkey:   lives by the highest scene reached: " << total.livesByReach() << "\n";
    } else {
        o << "monkey:   scenes: not tracked (the game probe has no current scene), so only crashes and hangs "
             "are detected, no dead ends\n";
    }
    o << "monkey:   findings: " << (summary.findings.empty() ? "none" : std::to_string(summary.findings.size()))
      << "\n";
    for (const std::string& text : summary.findings)
        o << "monkey:     " << text << "\n";
    for (const std::string& replay : summary.replays)
        o << "monkey: replay with " << replay << "\n";
    // The figures of the whole run on one line, for notes and scripts.
    std::snprintf(line, sizeof line,
                  "monkey: figures: events %llu, frames %llu, lives %d, wall %.1f s, processor %.1f s, "
                  "%d run%s on %d cores, findings %zu; lives by highest scene: ",
                  static_cast<unsigned long long>(total.totalEvents()), static_cast<unsigned long long>(total.frames),
                  summary.lives, summary.wallSeconds, summary.cpuSeconds, summary.jobs, summary.jobs == 1 ? "" : "s",
                  summary.cores, summary.findings.size());
    // The list of lives is streamed separately because its length varies and the text in line is
    // cut at the buffer's size.
    o << line << (total.sceneTracked ? total.livesByReach() : std::string("not tracked")) << "\n";
    o.flush();
}

int MonkeySupervisor::runDesktop(const Options& options, DesktopApp::ApplicationFactory factory)
{
    // Without --seed, a seed from the clock, printed so a finding can be replayed.
    const uint64_t seed = options.seed ? *options.seed : static_cast<uint64_t>(steadyNanos());
    const std::string dataDir = options.dataDir.empty() ? DesktopApp::defaultDataDir() : options.dataDir;
    // Every event on a line of its own, for finding out what a run did.
    const char* traceSetting = std::getenv("PANFEAST_MONKEY_TRACE");
    // On when the variable is set to anything but an empty text or "0".
    const bool printEvents = traceSetting && *traceSetting && std::string(traceSetting) != "0";

    // One run: lives of the headless app with a MonkeyRunner as its frame hook.
    auto runOne = [&options, factory, printEvents](uint64_t events, uint64_t runSeed, const std::string& folder,
                                                   std::ostream* log, Summary* summary) {
        Config config;
        config.events = events;
        config.seed = runSeed;
        config.out = log;
        // A negative number means that no single life was asked for, and onlyLife stays unset.
        if (options.monkeyLife >= 0)
            config.onlyLife = static_cast<int>(options.monkeyLife);
        // Every life starts from a data folder of its own making, so that
        // it plays the same alone as in the run.
        const std::string lifeFolder = folder + "/monkey-life";
        (log ? *log : std::cout) << "monkey: each life starts from an empty data folder " << lifeFolder << std::endl;
        // This runs in the forked child, so changes to the settings, the director and other
        // globals end with that process and do not reach the next life.
        MonkeySupervisor supervisor(config, [&](const Life& life) {
            std::ostream& lifeOut = log ? *log : std::cout;
            const MonkeyLifePlan plan = MonkeyLifePlan::fromSeed(life.seed);
            std::error_code ignored;
            // What an earlier life saved would otherwise carry over, and the life would then play
            // differently when replayed alone.
            std::filesystem::remove_all(lifeFolder, ignored);
            std::filesystem::create_directories(lifeFolder, ignored);
            // Kept by the store and written into the file when the game opens it.
            if (plan.consentGiven)
                engine::Settings::getInstance().setBoolForKey("yinsi_agree", true);

            // A copy, so that the folder, the seed and the headless setting of one life leave the
            // caller's options as they are.
            Options lifeOptions = options;
            lifeOptions.headless = true;
            lifeOptions.frames = 0;
            lifeOptions.shotFile.clear();
            lifeOptions.dataDir = lifeFolder;
            lifeOptions.seed = life.seed;
            DesktopApp app(lifeOptions, factory);

            MonkeyRunner::Config runnerConfig;
            runnerConfig.events = life.events;
            runnerConfig.seed = life.seed;
            runnerConfig.drawEvery = kDrawEvery;
            runnerConfig.printEvents = printEvents;
            runnerConfig.trace = life.trace;
            runnerConfig.out = log;
            runnerConfig.window =
                engine::Size(static_cast<float>(options.width), static_cast<float>(options.height));
            MonkeyRunner runner(runnerConfig, *life.tally, life.beat);

            // The head start: the self-play leads the game to a later scene
            // through the game's own steps, then the monkey takes over.
            std::unique_ptr<ScriptRunner> headStart;
            if (plan.headStartScene) {
                ScriptRunner::Config scriptConfig;
                scriptConfig.out = &lifeOut;
                headStart = ScriptRunner::fromText(autoplayScript(!plan.consentGiven, plan.dishSeed), scriptConfig);
                life.tally->headStarts = 1;
                lifeOut << "monkey: life " << life.index << " starts with the self-play up to scene "
                        << *plan.headStartScene << std::endl;
            }
            uint64_t headStartFrames = 0;
            // While headStart is set, the script plays the frames. When the planned scene is
            // reached or the script ends, it is dropped and the runner takes over within the same
            // call. The script's frames are not counted in the tally's frames or events.
            app.setFrameHook([&](int& exitCode) {
                if (headStart) {
                    // Drawn one frame in kDrawEvery, as the monkey's own frames are.
                    engine::Director::getInstance().setDrawsFrames(headStartFrames++ % kDrawEvery == 0);
                    const auto& probe = GameProbe::current();
                    // Without a scene in the probe this stays -1, which matches none of the
                    // planned scenes 9 to 13, so the script plays to its end.
                    const int scene = probe.currentScene ? probe.currentScene() : -1;
                    if (scene != *plan.headStartScene) {
                        int scriptCode = 0;
                        if (headStart->step(scriptCode)) {
                            // The runner, which otherwise beats, is not called during the head
                            // start. Without this beat the frame count would stay at 0, and a long
                            // head start would be taken for a start-up that hung.
                            if (life.beat)
                                life.beat();
                            return true;
                        }
                        lifeOut << "monkey: life " << life.index << ": the self-play ended at scene " << scene
                                << " (exit code " << scriptCode << "); the monkey takes over there" << std::endl;
                    }
                    headStart.reset();
                }
                return runner.step(exitCode);
            });
            const int code = app.run();
            // Code 0 also comes with a spent budget, so the runner's own flag tells the two apart.
            if (code == 0 && !runner.isFinished())
                life.tally->endedByGame = true;
            return code;
        });
        const int code = supervisor.run();
        // Null for a single run. The wall and processor times are not copied, because MonkeyJobs
        // measures them for the runs together.
        if (summary) {
            summary->total = supervisor.total();
            summary->lives = supervisor.lives();
            summary->livesEndedByGame = supervisor.livesEndedByGame();
            summary->findings = supervisor.findings();
            summary->cores = availableCores();
        }
        return code;
    };

    const uint64_t events = static_cast<uint64_t>(options.monkeyEvents);
    // With one job there is no extra process around the supervisor, and the null log sends its
    // lines to standard output.
    if (options.monkeyJobs <= 1)
        return runOne(events, seed, dataDir, nullptr, nullptr);

    // Side by side, each run in a data folder of its own.
    std::error_code error;
    // The folder must exist before the runs start, as MonkeyJobs opens their log files in it
    // without creating it.
    std::filesystem::create_directories(dataDir, error);
    MonkeyJobs::Config jobs;
    jobs.jobs = options.monkeyJobs;
    jobs.events = events;
    jobs.seed = seed;
    jobs.logFolder = dataDir;
    MonkeyJobs runs(jobs, [&](const MonkeyJobs::Job& job, Summary& summary) {
        // A folder for each index keeps one run from deleting the life folder another is using.
        return runOne(job.events, job.seed, dataDir + "/run-" + std::to_string(job.index), job.log, &summary);
    });
    return runs.run();
}

} // namespace desktop
