/*
 * Turns the argument list into an Options value, or into an error text at the first thing it can't
 * accept. Two tables drive the parsing: one maps an option to a handler that converts, checks and
 * stores its value, the other maps a switch to the bool it sets. Both point into the result being
 * built. Once every argument is read, a chain of checks rejects combinations that make no sense
 * together, so the order of options on the command line doesn't matter to them.
 */
#include "desktop/CommandLine.h"

#include <charconv>
#include <functional>
#include <map>

#include "host/PromotionAddress.h"

namespace desktop {

namespace {

// Accepts the text only if the whole of it is one number that fits T. from_chars skips no leading
// spaces and takes no plus sign, and an unsigned T refuses a minus sign too.
template <class T>
bool parseNumber(const std::string& text, T& out)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The pointer check refuses trailing characters: "12px" converts to 12 without an error but
    // stops at the p. A number too large for T shows up in ec.
    return ec == std::errc() && ptr == end;
}

bool parseSize(const std::string& text, int& width, int& height)
{
    // Splits at the first x, so "540x960" gives 540 and 960. "540x" fails on its empty second
    // half, and "1x2x3" fails because "2x3" isn't a number. Width may already be stored when the
    // height fails, so the outputs count only on true.
    size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    return parseNumber(text.substr(0, x), width) && parseNumber(text.substr(x + 1), height) && width > 0 &&
           height > 0 && width <= 8192 && height <= 8192;
}

} // namespace

// Expects the options alone, without the program's name, which would be reported as an unknown
// option. When error is set, options may be partly filled and shouldn't be used. A repeated option
// overwrites the earlier value.
ParseResult parseCommandLine(const std::vector<std::string>& arguments)
{
    ParseResult result;
    Options& o = result.options;

    using ValueHandler = std::function<bool(const std::string&)>;
    // A handler returns false to refuse a value, and may have stored it by then. The lambdas hold
    // references to the local result, so this table must not outlive the call.
    const std::map<std::string, ValueHandler> withValue = {
        {"--size", [&](const std::string& v) { return parseSize(v, o.width, o.height); }},
        {"--notch", [&](const std::string& v) { return parseNumber(v, o.notch) && o.notch >= 0; }},
        {"--frames", [&](const std::string& v) { return parseNumber(v, o.frames) && o.frames > 0; }},
        {"--shot", [&](const std::string& v) { o.shotFile = v; return !v.empty(); }},
        {"--seed", [&](const std::string& v) {
             // from_chars can't write into an optional, so the number goes through a plain
             // variable; the seed stays unset unless one was given, which keeps --seed 0 distinct
             // from no seed.
             uint64_t seed = 0;
             if (!parseNumber(v, seed))
                 return false;
             o.seed = seed;
             return true;
         }},
        {"--data-dir", [&](const std::string& v) { o.dataDir = v; return !v.empty(); }},
        {"--script", [&](const std::string& v) { o.scriptFile = v; return !v.empty(); }},
        {"--shots", [&](const std::string& v) { o.shotsDir = v; return !v.empty(); }},
        {"--app-list", [&](const std::string& v) { o.appList = v; return true; }},
        {"--frame-stats", [&](const std::string& v) { o.frameStatsFile = v; return !v.empty(); }},
        {"--monkey", [&](const std::string& v) { return parseNumber(v, o.monkeyEvents) && o.monkeyEvents > 0; }},
        {"--promo-url", [&](const std::string& v) { o.promoUrl = v; return !v.empty() && PromotionAddress::isValid(v); }},
        {"--draw-every", [&](const std::string& v) { return parseNumber(v, o.drawEvery) && o.drawEvery > 0 && o.drawEvery <= 1000; }},
        {"--monkey-life", [&](const std::string& v) { return parseNumber(v, o.monkeyLife) && o.monkeyLife >= 0 && o.monkeyLife < 1000000; }},
        {"--jobs", [&](const std::string& v) { return parseNumber(v, o.monkeyJobs) && o.monkeyJobs > 0 && o.monkeyJobs <= 64; }},
    };
    // Switches take no value: in "--headless 1" the 1 is looked up as an option of its own and
    // refused.
    const std::map<std::string, bool*> flags = {
        {"--headless", &o.headless},
        {"--autoplay", &o.autoplay},
        {"--help", &o.help},
        {"--display-stats", &o.displayStats},
        {"--draw-whole", &o.drawWhole},
        {"--offline", &o.offline},
    };

    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (auto flag = flags.find(argument); flag != flags.end()) {
            *flag->second = true;
            continue;
        }
        // The whole argument is the key, so "--size=540x960" is unknown; the value has to be the
        // next argument.
        auto handler = withValue.find(argument);
        if (handler == withValue.end()) {
            result.error = "unknown option: " + argument;
            return result;
        }
        if (i + 1 >= arguments.size()) {
            result.error = "missing value for " + argument;
            return result;
        }
        // Steps past the value so the loop doesn't read it as an option. Whatever follows is
        // taken, even if it starts with dashes: "--shot --headless" names a file "--headless".
        const std::string& value = arguments[++i];
        if (!handler->second(value)) {
            result.error = "bad value for " + argument + ": " + value;
            return result;
        }
    }
    // Only the first conflict is reported. The checks compare with the defaults, so --notch 960
    // fails without --size, as the default height is 960, while --jobs 1 passes without --monkey
    // because 1 is already the default. A monkeyLife of -1 means not given, since the handler
    // refuses negatives.
    if (o.notch >= o.height)
        result.error = "the notch must be smaller than the window height";
    else if (o.monkeyEvents > 0 && (!o.scriptFile.empty() || o.autoplay))
        result.error = "--monkey cannot be combined with --script or --autoplay";
    else if (o.offline && !o.promoUrl.empty())
        result.error = "--offline cannot be combined with --promo-url";
    else if (o.drawEvery > 1 && !o.headless)
        result.error = "--draw-every goes with --headless";
    else if (o.monkeyJobs > 1 && o.monkeyEvents == 0)
        result.error = "--jobs goes with --monkey";
    else if (o.monkeyLife >= 0 && o.monkeyEvents == 0)
        result.error = "--monkey-life goes with --monkey";
    else if (o.monkeyLife >= 0 && o.monkeyJobs > 1)
        result.error = "--monkey-life replays one life of one run: give that run's seed, without --jobs";
    else if (o.monkeyJobs > o.monkeyEvents && o.monkeyEvents > 0)
        result.error = "--jobs cannot be more than the --monkey events";
    return result;
}

std::string usageText()
{
    // Written by hand apart from the tables in parseCommandLine, so a new option has to be added
    // in both places.
    return "usage: pan-feast [options]\n"
           "  --size WxH        window size in pixels (default 540x960)\n"
           "  --notch PX        an unsafe strip of PX pixels at the top\n"
           "  --headless        no visible window, fixed frames of 1/60 s\n"
           "  --frames N        run N frames and exit\n"
           "  --shot FILE       write the last frame as PNG\n"
           "  --seed N          seed the random source\n"
           "  --data-dir DIR    where settings and pictures are kept\n"
           "  --script FILE     run an automation script, exit with its status\n"
           "  --autoplay        play the game through by itself\n"
           "  --shots DIR       with --autoplay: a screenshot of each scene\n"
           "  --app-list TEXT   the installed-app list handed to the game\n"
           "  --monkey N        N random events at the game, headless (see docs/monkey.md)\n"
           "  --jobs J          with --monkey: J runs of their own seeds side by side\n"
           "  --monkey-life K   with --monkey and --seed: play only life K of that run\n"
           "  --draw-every N    with --headless: draw only every Nth frame (the game runs the same)\n"
           "  --frame-stats FILE  one CSV line of timings per frame\n"
           "  --display-stats   frame time and draw calls in a corner of the window\n"
           "  --draw-whole      draw hidden parts of pictures too (to compare frames)\n"
           "  --promo-url URL   the promotion server (http or https); without it the program\n"
           "                    serves the sample content itself on 127.0.0.1\n"
           "  --offline         no promotion server: every request fails, as with no network\n";
}

} // namespace desktop
