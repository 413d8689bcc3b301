// The content generator as the build runs it: a second run into an empty
// folder gives byte-for-byte the same files (no time stamps, no unseeded
// randomness, no uninitialised memory in the output), and files it no
// longer makes are cleared away.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/assets/AssetChecker.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file()) {
            names.insert(it->path().lexically_relative(root).generic_string());
        }
    }
    return names;
}

TEST(AssetGenerator, SecondRunIsIdenticalAndRemovesStaleFiles) {
    const fs::path fresh = fs::path(testing::TempDir()) / ("assetgen-rerun-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(fresh, ec);
    fs::create_directories(fresh / "old");
    std::ofstream(fresh / "old" / "left_over.png") << "stale";

    const std::string command = std::string("\"") + PANFEAST_ASSETGEN + "\" \"" + fresh.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    EXPECT_FALSE(fs::exists(fresh / "old" / "left_over.png"));
    EXPECT_FALSE(fs::exists(fresh / "old")) << "an emptied folder stays behind";

    const fs::path built = PANFEAST_ASSET_DIR;
    const std::set<std::string> expected = filesUnder(built);
    ASSERT_FALSE(expected.empty()) << "the build has not generated " << built;
    EXPECT_EQ(filesUnder(fresh), expected);
    for (const std::string& name : expected) {
        std::string a, b;
        ASSERT_TRUE(assettest::AssetChecker::readFile((built / name).string(), a)) << name;
        ASSERT_TRUE(assettest::AssetChecker::readFile((fresh / name).string(), b)) << name;
        EXPECT_TRUE(a == b) << name << " differs between two runs of the generator";
    }
    fs::remove_all(fresh, ec);
}

} // namespace
