/*
 * Copies the two sample JSON files from the source tree into a test's content folder and paints
 * their 64 by 32 atlas picture there from a table of patches, transparent outside them.
 */
#include "tests/engine/skeleton/SampleSkeleton.h"

#include <fstream>
#include <sstream>

namespace skeletontest {

std::string readData(const std::string& name)
{
    std::ifstream in(std::string(PANFEAST_SOURCE_DIR) + "/tests/engine/skeleton/data/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string writeSampleFiles(const testsupport::ContentFolder& folder)
{
    for (const char* name : {"sample_ske.json", "sample_tex.json"})
        folder.write(name, readData(name));
    folder.writePicture("sample_tex.png", 64, 32, [](int x, int y) {
        struct Patch {
            int x, y, w, h;
            engine::Color4B colour;
        };
        static constexpr Patch kPatches[] = {
            {0, 0, 40, 10, kStick},     {0, 10, 40, 4, kStickFlat},   {40, 0, 8, 8, kDot},
            {48, 0, 10, 10, kFlagLeft}, {48, 10, 10, 10, kFlagRight},
        };
        // Patch edges are half open: x = 40, y = 0 misses the stick, which covers 0 to 39, and
        // falls to the dot.
        for (const Patch& p : kPatches)
            if (x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h)
                return p.colour;
        return engine::Color4B{0, 0, 0, 0};
    });
    return folder.path().string() + "/";
}

} // namespace skeletontest
