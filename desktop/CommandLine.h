#pragma once
// The desktop program's options. Parsing never exits the process: it returns
// what it understood or an error text the caller prints with the usage.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct Options {
    int width = 540;
    int height = 960;
    int notch = 0;
    bool headless = false;
    // Frames to run before exiting; 0 runs until the window closes.
    int64_t frames = 0;
    std::string shotFile;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string scriptFile;
    bool autoplay = false;
    std::string shotsDir;
    // The installed-app list handed to the game, as the host would.
    std::string appList;
    // Random events for the monkey test (--monkey N); 0: no monkey.
    int64_t monkeyEvents = 0;
    // --jobs: monkey runs side by side.
    int64_t monkeyJobs = 1;
    // --monkey-life K: play only life K of the run of --seed (-1: all).
    int64_t monkeyLife = -1;
    // One CSV line of timings per drawn frame goes here (--frame-stats).
    std::string frameStatsFile;
    // Headless: only every Nth frame is drawn (1: all). The game runs the
    // same; screenshots and pictures the game takes are drawn on request.
    int64_t drawEvery = 1;
    // Frame time and draw calls in a corner of the window.
    bool displayStats = false;
    // Every picture drawn whole, the parts opaque pictures hide included
    // (to compare frames with the usual trimmed drawing).
    bool drawWhole = false;
    // The promotion server the game talks to (--promo-url); empty: the
    // program runs the sample server itself, unless offline is set, when
    // there is none at all.
    std::string promoUrl;
    bool offline = false;
    bool help = false;
};

struct ParseResult {
    Options options;
    // Empty when the command line was fine.
    std::string error;
};

ParseResult parseCommandLine(const std::vector<std::string>& arguments);
std::string usageText();

} // namespace desktop
