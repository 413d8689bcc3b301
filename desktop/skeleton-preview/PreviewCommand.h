#pragma once
// What skeleton-preview does with its command line: reads a skeleton file
// and its atlas pages through the engine's skeleton reader, then either
// lists every animation (armature, animation and length in seconds, tab
// separated, one a line) or draws one armature at one moment of one
// animation, centred in a picture of the given size with a transparent
// background, and writes it as PNG. The reader's own log lines (features it
// plays without, pictures no atlas holds, page images that did not load) go
// to the error stream as they come.
#include <ostream>
#include <string>
#include <vector>

class PreviewCommand {
public:
    static constexpr int kDone = 0;
    // A file could not be read or written, or a name is unknown.
    static constexpr int kFailed = 1;
    static constexpr int kUsageError = 2;
    static constexpr int kMaxSide = 8192;

    int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

private:
    struct Options {
        std::string skeleton;
        std::vector<std::string> atlases;
        bool list = false;
        std::string armature;
        std::string animation;
        double time = 0;
        int width = 512;
        int height = 512;
        std::string output;
    };

    // False (with the reason in error) when the command line makes no sense.
    static bool parse(const std::vector<std::string>& args, Options& options, std::string& error);
    static void usage(std::ostream& err);
};
