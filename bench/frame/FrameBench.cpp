// The frame benchmark: plays the autoplay script headless (1080 x 1920 by
// default) and prints, per scene (the sauce scene in its two halves, the
// board and the pan), the median, p99 and worst frame time and
// the time of the frame that built the scene, beside the same frames drawn
// again straight through SDL from a recording of the engine's calls, in the
// same run. Then start-up to the first finished frame, peak memory, the
// frames over 16 and 25 ms and the most screens filled in a frame (curtain
// frames apart).
//
// Every frame, engine and replay alike, is timed until the GPU has finished
// it. A few frames are read back both ways and compared pixel for pixel, to
// show that the replay really is the same work; those frames pay for the
// benchmark's own read-back, so they are left out of the frame times (their
// screens still count).
//
//   pf_frame_bench [--size WxH] [--frame-stats FILE] [--overdraw FILE] [--memory FILE] [--no-compare]
// --no-compare leaves the read-backs for the comparison out: each holds two
// window-sized frames for a moment, which the memory figures then include.
// Run it pinned, e.g. taskset -c 0-3, on a quiet machine. The statistics
// file is written by the benchmark itself, with the frames as it timed them;
// the frames over 25 ms are listed after the table, with what they spent.
// The overdraw file lists, for the frame of each scene that filled the most
// screens (one under the curtain, one outside it), what every node drew.
// The memory file says what held the memory at the end of the frame with
// the largest resident set (see MemoryProbe).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/frame/MemoryProbe.h"
#include "desktop/CommandLine.h"
#include "desktop/DesktopApp.h"
#include "desktop/GameProbe.h"
#include "desktop/GameWiring.h"
#include "desktop/ScriptRunner.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/FrameStatsFile.h"
#include "engine/render/FrameRecording.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using Clock = std::chrono::steady_clock;

// The sauce scene's number. Its board view is "cut_view"; the pan that
// follows it holds the stirred sauce "jiaoban1" (the stove before it has a
// pot "guo" too). Frames before the board is built count as the board's,
// as the curtain frames of every scene count as that scene's.
constexpr int kSauceScene = 9;

double msSince(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

struct Frame {
    uint64_t number = 0;
    double logicMs = 0;
    double drawMs = 0;
    bool built = false;
    double engineMs = 0;
    // The recording's copy of the frame's uploads: the benchmark's work.
    double recordMs = 0;
    double replayMs = 0;
    double screens = 0;
    bool curtain = false;
    bool compared = false;
};

struct SceneFigures {
    std::vector<Frame> frames;
    double buildMs = -1;
    double residentMiB = 0;
};

// The resident set now, in MiB (the peak alone does not say when).
double residentMiB()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Pixels that differ by more than a rounding step in any channel.
long differingPixels(const engine::Image& a, const engine::Image& b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return -1;
    long count = 0;
    const uint8_t* pa = a.getData();
    const uint8_t* pb = b.getData();
    for (size_t i = 0; i < a.getDataLength(); i += 4) {
        for (size_t c = 0; c < 4; ++c) {
            if (std::abs(int(pa[i + c]) - int(pb[i + c])) > 1) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// "home/ui/btn": the names from the root down, "?" for the unnamed.
std::string nodePath(const engine::Node* node)
{
    std::string path;
    for (; node; node = node->getParent()) {
        const std::string& name = node->getName();
        path = (name.empty() ? std::string("?") : name) + (path.empty() ? "" : "/") + path;
    }
    return path;
}

// What each node of one frame drew, most first.
struct Overdraw {
    uint64_t frame = 0;
    double screens = -1;
    std::vector<std::pair<std::string, double>> nodes;
};

void noteOverdraw(Overdraw& best, uint64_t frame, double screens, const engine::Renderer::AreaLedger& ledger)
{
    if (screens <= best.screens)
        return;
    std::map<const void*, double> byNode;
    for (const auto& [tag, area] : ledger)
        byNode[tag] += area;
    best.frame = frame;
    best.screens = screens;
    best.nodes.clear();
    for (const auto& [tag, area] : byNode)
        best.nodes.emplace_back(tag ? nodePath(static_cast<const engine::Node*>(tag)) : "(outside the scene graph)",
                                area);
    std::sort(best.nodes.begin(), best.nodes.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
}

} // namespace

int main(int argc, char** argv)
{
    const Clock::time_point processStart = Clock::now();
    std::vector<std::string> arguments = {"--headless", "--autoplay", "--size", "1080x1920", "--seed", "7"};
    std::string statsPath;
    std::string overdrawPath;
    std::string memoryPath;
    bool compare = true;
    for (int i = 1; i < argc; ++i) {
        // The program's own --frame-stats would take the frame observer.
        if (std::string(argv[i]) == "--frame-stats" && i + 1 < argc) {
            statsPath = argv[++i];
            continue;
        }
        if (std::string(argv[i]) == "--overdraw" && i + 1 < argc) {
            overdrawPath = argv[++i];
            continue;
        }
        if (std::string(argv[i]) == "--memory" && i + 1 < argc) {
            memoryPath = argv[++i];
            continue;
        }
        if (std::string(argv[i]) == "--no-compare") {
            compare = false;
            continue;
        }
        arguments.emplace_back(argv[i]);
    }
    engine::FrameStatsFile statsFile;
    if (!statsPath.empty() && !statsFile.open(statsPath))
        return 2;
    std::string dataDir =
        (std::filesystem::temp_directory_path() / ("pf-frame-bench-" + std::to_string(::getpid()))).string();
    arguments.insert(arguments.end(), {"--data-dir", dataDir});
    desktop::ParseResult parsed = desktop::parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "pf_frame_bench: %s\n", parsed.error.c_str());
        return 2;
    }

    desktop::DesktopApp app(parsed.options, desktop::GameWiring::createGame);
    if (int code = desktop::ScriptRunner::attach(app); code != 0)
        return code;

    std::map<std::string, SceneFigures> scenes;
    std::vector<std::string> sceneOrder;
    engine::FrameRecording recording;
    double startupMs = -1;
    int compares = 0;
    long worstDifference = 0;
    uint64_t frameCount = 0;
    bool recordingOn = false;
    bool captureNext = false;
    double mostResident = 0;
    uint64_t mostResidentFrame = 0;
    int mostResidentScene = -1;
    // The frame during which the peak rose last: where to look for what
    // held memory only for a moment inside a frame.
    long peakKiB = 0;
    uint64_t peakFrame = 0;
    std::string peakScene;
    engine::Renderer::AreaLedger ledger;
    MemoryProbe memory;
    // Per scene: outside the curtain, under it.
    std::map<int, std::pair<Overdraw, Overdraw>> overdraw;

    auto& director = engine::Director::getInstance();
    director.setFrameObserver([&](const engine::Director::FrameReport& report) {
        engine::Renderer* renderer = director.getRenderer();
        if (!renderer)
            return;
        ++frameCount;
        Clock::time_point finishStart = Clock::now();
        renderer->finishFrames();
        Frame frame;
        frame.number = report.frame;
        // Pictures are uploaded in the logic part of the frame, and the copy
        // kept for the replay comes with each: it is left out of the times.
        frame.recordMs = recordingOn ? recording.getCopySeconds() * 1000.0 : 0.0;
        frame.logicMs = std::max(0.0, report.logicMs - frame.recordMs);
        frame.drawMs = report.drawMs;
        frame.built = report.sceneBuilt;
        frame.engineMs = report.totalMs + msSince(finishStart) - frame.recordMs;
        frame.screens = report.screensFilled;
        if (startupMs < 0)
            startupMs = msSince(processStart);
        engine::Scene* running = director.getRunningScene();
        frame.curtain = running && running->findDescendantByName("logo_bj") != nullptr;

        if (recordingOn) {
            engine::RefPtr<engine::Image> engineFrame;
            if (captureNext)
                engineFrame = renderer->takeCapturedFrame();
            Clock::time_point replayStart = Clock::now();
            engine::RefPtr<engine::Image> replayed(renderer->replay(recording, engineFrame != nullptr));
            renderer->finishFrames();
            frame.replayMs = msSince(replayStart);
            if (engineFrame && replayed) {
                frame.compared = true;
                ++compares;
                worstDifference = std::max(worstDifference, differingPixels(*engineFrame, *replayed));
            }
        }
        // From the second frame on every frame is recorded; every 400th is
        // read back both ways (unless --no-compare).
        renderer->setRecording(&recording);
        recordingOn = true;
        captureNext = compare && frameCount % 400 == 399;
        if (captureNext)
            renderer->requestFrameCapture();

        const desktop::GameProbe& probe = desktop::GameProbe::current();
        int scene = probe.currentScene ? probe.currentScene() : -1;
        if (!overdrawPath.empty()) {
            // The ledger of this frame names live nodes: read it now.
            auto& [outside, under] = overdraw[scene];
            noteOverdraw(frame.curtain ? under : outside, frame.number, frame.screens, ledger);
            ledger.clear();
            renderer->setAreaLedger(&ledger);
        }
        if (statsFile.isOpen()) {
            engine::Director::FrameReport timed = report;
            timed.totalMs = frame.engineMs;
            timed.logicMs = frame.logicMs;
            statsFile.write(timed, std::to_string(scene));
        }
        // The sauce scene is two views in turn, each with its own figures.
        std::string row = std::to_string(scene);
        if (scene == kSauceScene && running) {
            const bool pan = !running->findDescendantByName("cut_view") && running->findDescendantByName("jiaoban1");
            row += pan ? " pan" : " cut";
        }
        if (!scenes.contains(row))
            sceneOrder.push_back(row);
        SceneFigures& figures = scenes[row];
        if (report.sceneBuilt)
            figures.buildMs = std::max(figures.buildMs, report.totalMs);
        const double resident = residentMiB();
        figures.residentMiB = std::max(figures.residentMiB, resident);
        if (!memoryPath.empty())
            memory.observe(report.frame, row, resident, renderer);
        if (rusage now{}; getrusage(RUSAGE_SELF, &now) == 0 && now.ru_maxrss > peakKiB) {
            peakKiB = now.ru_maxrss;
            peakFrame = report.frame;
            peakScene = row;
        }
        if (resident > mostResident) {
            mostResident = resident;
            mostResidentFrame = report.frame;
            mostResidentScene = scene;
        }
        figures.frames.push_back(frame);
    });

    int code = app.run();
    if (engine::Renderer* renderer = director.getRenderer())
        renderer->setAreaLedger(nullptr);
    statsFile.close();
    if (!overdrawPath.empty()) {
        std::ofstream out(overdrawPath);
        for (const auto& [scene, pair] : overdraw) {
            for (const Overdraw* o : {&pair.first, &pair.second}) {
                if (o->screens < 0)
                    continue;
                out << "scene " << scene << (o == &pair.second ? " under the curtain" : "") << ", frame " << o->frame
                    << ": " << o->screens << " screens\n";
                for (const auto& [path, area] : o->nodes)
                    if (area >= 0.005)
                        out << "  " << area << "  " << path << "\n";
            }
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    if (!memoryPath.empty() && !memory.write(memoryPath, static_cast<double>(usage.ru_maxrss) / 1024.0))
        std::fprintf(stderr, "pf_frame_bench: cannot write %s\n", memoryPath.c_str());

    std::printf("%-6s %6s | %8s %8s %8s | %8s %8s %8s | %6s %6s | %8s | %5s %5s\n", "scene", "frames", "median", "p99",
                "worst", "raw med", "raw p99", "raw max", "ratio", "screens", "build", ">16", ">25");
    int over16 = 0, over25 = 0, measured = 0, readBack = 0;
    std::vector<std::pair<std::string, Frame>> slow;
    double maxScreens = 0, maxCurtainScreens = 0, recordMs = 0;
    for (const std::string& scene : sceneOrder) {
        const SceneFigures& figures = scenes[scene];
        for (const Frame& f : figures.frames)
            recordMs += f.recordMs;
        std::vector<double> engineMs, replayMs;
        double engineSum = 0, replaySum = 0, screens = 0;
        int sceneOver16 = 0, sceneOver25 = 0;
        for (const Frame& f : figures.frames) {
            (f.curtain ? maxCurtainScreens : maxScreens) =
                std::max(f.curtain ? maxCurtainScreens : maxScreens, f.screens);
            screens = std::max(screens, f.screens);
            // Read-back frames pay for the benchmark's read-back: not timed.
            if (f.compared) {
                ++readBack;
                continue;
            }
            sceneOver16 += f.engineMs > 16.0;
            sceneOver25 += f.engineMs > 25.0;
            if (f.engineMs > 25.0)
                slow.emplace_back(scene, f);
            ++measured;
            over16 += f.engineMs > 16.0;
            over25 += f.engineMs > 25.0;
            if (f.replayMs <= 0)
                continue;
            engineMs.push_back(f.engineMs);
            replayMs.push_back(f.replayMs);
            engineSum += f.engineMs;
            replaySum += f.replayMs;
        }
        std::printf("%-6s %6zu | %8.2f %8.2f %8.2f | %8.2f %8.2f %8.2f | %6.3f %6.2f | %8.2f | %5d %5d\n", scene.c_str(),
                    figures.frames.size(), percentile(engineMs, 0.5), percentile(engineMs, 0.99),
                    percentile(engineMs, 1.0), percentile(replayMs, 0.5), percentile(replayMs, 0.99),
                    percentile(replayMs, 1.0), replaySum > 0 ? engineSum / replaySum : 0.0, screens, figures.buildMs,
                    sceneOver16, sceneOver25);
    }
    std::printf("frames %d (and %d read back for the comparison, not timed): over 16 ms %d (%.2f %%), over 25 ms %d\n",
                measured, readBack, over16, measured ? 100.0 * over16 / measured : 0.0, over25);
    std::printf("left out of the frame times: %.1f ms of copying uploads into the replay's recording\n", recordMs);
    std::printf("most screens filled: %.2f outside the curtain, %.2f during it\n", maxScreens, maxCurtainScreens);
    std::printf("start-up to the first finished frame: %.1f ms\n", startupMs);
    if (usage.ru_maxrss > peakKiB)
        std::printf("peak memory: %.1f MiB, reached after the last frame\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    else
        std::printf("peak memory: %.1f MiB, last raised in frame %llu (scene %s)\n",
                    static_cast<double>(usage.ru_maxrss) / 1024.0, static_cast<unsigned long long>(peakFrame),
                    peakScene.c_str());
    std::printf("resident at the end of a frame: most %.1f MiB, frame %llu (scene %d); by scene:", mostResident,
                static_cast<unsigned long long>(mostResidentFrame), mostResidentScene);
    for (const std::string& scene : sceneOrder)
        std::printf(" %s:%.0f", scene.c_str(), scenes[scene].residentMiB);
    std::printf("\n");
    std::printf("replay compared on %d frames: at most %ld pixels differ\n", compares, worstDifference);
    std::printf("exit code of the run: %d\n", code);
    // What the slow frames spent: logic (input, actions, builds, uploads)
    // against SDL's drawing, and the raw replay of the same calls.
    int built = 0, curtain = 0, logicBound = 0, replaySlow = 0;
    for (const auto& [scene, f] : slow) {
        built += f.built;
        curtain += f.curtain;
        logicBound += f.logicMs > f.drawMs;
        replaySlow += f.replayMs > 25.0;
    }
    std::printf("over 25 ms: %zu frames: %d built a scene, %d under the curtain, %d spent more in logic than in SDL, "
                "%d also over 25 ms replayed raw\n",
                slow.size(), built, curtain, logicBound, replaySlow);
    const size_t kListed = 40;
    for (size_t i = 0; i < slow.size() && i < kListed; ++i) {
        const auto& [scene, f] = slow[i];
        std::printf("  frame %llu scene %s: %.1f ms (logic %.1f, SDL %.1f, raw replay %.1f), %.2f screens%s%s\n",
                    static_cast<unsigned long long>(f.number), scene.c_str(), f.engineMs, f.logicMs, f.drawMs, f.replayMs,
                    f.screens, f.curtain ? ", curtain" : "", f.built ? ", scene built" : "");
    }
    return code;
}
