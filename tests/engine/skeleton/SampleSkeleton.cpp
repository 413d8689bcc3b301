#include "tests/engine/skeleton/SampleSkeleton.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"

namespace skeletontest {

namespace {

void fill(engine::Image& image, int x, int y, int w, int h, const engine::Color4B& colour)
{
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            image.setPixel(column, row, colour);
}

} // namespace

std::string readData(const std::string& name)
{
    std::ifstream in(std::string(PANFEAST_SOURCE_DIR) + "/tests/engine/skeleton/data/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string writeSampleFolder()
{
    static int serial = 0;
    std::string folder =
        testing::TempDir() + "skeleton_" + std::to_string(getpid()) + "_" + std::to_string(serial++) + "/";
    engine::FileUtils::createDirectory(folder);
    for (const char* name : {"sample_ske.json", "sample_tex.json"}) {
        std::ofstream out(folder + name, std::ios::binary);
        out << readData(name);
    }
    engine::Image* image = engine::Image::createWithRawData(64, 32, nullptr);
    fill(*image, 0, 0, 40, 10, kStick);
    fill(*image, 0, 10, 40, 4, kStickFlat);
    fill(*image, 40, 0, 8, 8, kDot);
    fill(*image, 48, 0, 10, 10, kFlagLeft);
    fill(*image, 48, 10, 10, 10, kFlagRight);
    image->saveToPNG(folder + "sample_tex.png");
    return folder;
}

void removeSampleFolder(const std::string& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace skeletontest
