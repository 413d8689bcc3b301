/*
 * Runs ContentCheck::verify on a small content folder and checks the problems, the listed count
 * and the summary it returns. The fixture writes three files and a list built from the same bytes,
 * so an untouched folder passes. The other tests then spoil the files or the list, or name a
 * folder that does not exist, and compare the start of the reported text.
 */
#include "engine/files/ContentCheck.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/files/ContentListFormat.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using engine::ContentCheck;

namespace {

void writeFile(const fs::path& folder, const std::string& name, const std::string& bytes)
{
    // Names such as "sound/with space.mp3" carry a folder, which must exist before the stream can
    // open the file.
    fs::create_directories((folder / name).parent_path());
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // verify reads them. An existing file is replaced.
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

class ContentCheckTest : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& bytes) const { writeFile(folder_, name, bytes); }

    // The content a generator run leaves: three files and their list.
    void writeContent() const
    {
        std::string list;
        for (const auto& [name, bytes] : files_) {
            write(name, bytes);
            // Size and hash come from the bytes in memory that were just written, so list and
            // files agree until a test spoils one.
            list += engine::contentlist::line(name, bytes.size(),
                                              engine::contentlist::hash(
                                                  reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        }
        write(engine::contentlist::kFileName, list);
    }

    testsupport::TempFolder content_{"pf-content"};
    // Refers into content_, which must stay declared above it because members are initialised in
    // declaration order.
    const fs::path& folder_ = content_.path();
    const std::vector<std::pair<std::string, std::string>> files_ = {
        {"kaichang.csb", "{\"root\": {}}"},
        {"common/mainbtn_next.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, 'x')},
        {"sound/with space.mp3", "ID3 music"},
    };
};

TEST_F(ContentCheckTest, WholeContentPasses)
{
    writeContent();
    ContentCheck::Result result = ContentCheck::verify(folder_.string());
    EXPECT_TRUE(result.ok()) << result.summary();
    EXPECT_EQ(result.listed, 3u);
}

TEST_F(ContentCheckTest, MissingAndDamagedFilesAreNamed)
{
    // problem is how the single reported problem must begin. The png holds 8 + 100 = 108 bytes and
    // is cut to 20, so its size gives it away; "ID3 mus1c" keeps the 9 bytes of "ID3 music", so
    // only the hash can.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        const char* problem;
    } cases[] = {
        {"a file removed", [](const fs::path& folder) { fs::remove(folder / "kaichang.csb"); },
         "kaichang.csb is missing"},
        {"a file cut short", [](const fs::path& folder) { fs::resize_file(folder / "common/mainbtn_next.png", 20); },
         "common/mainbtn_next.png has 20 bytes, not 108"},
        {"a byte changed", [](const fs::path& folder) { writeFile(folder, "sound/with space.mp3", "ID3 mus1c"); },
         "sound/with space.mp3 differs"},
        {"a folder in a file's place",
         [](const fs::path& folder) {
             // create_directory does not replace a file, so the file has to go first.
             fs::remove(folder / "kaichang.csb");
             fs::create_directory(folder / "kaichang.csb");
         },
         "kaichang.csb cannot be read"},
        {"no list", [](const fs::path& folder) { fs::remove(folder / engine::contentlist::kFileName); },
         "the list content.list cannot be read"},
        {"a damaged list line",
         [](const fs::path& folder) {
             std::ofstream(folder / engine::contentlist::kFileName, std::ios::app) << "12 xyz broken\n";
         },
         "content.list line 4 is damaged"},
        {"a listed name leading out",
         [](const fs::path& folder) {
             std::ofstream(folder / engine::contentlist::kFileName, std::ios::app)
                 << engine::contentlist::line("../outside", 1, 0);
         },
         "content.list line 4 is damaged"},
        {"an empty list", [](const fs::path& folder) { writeFile(folder, engine::contentlist::kFileName, ""); },
         "the list content.list is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from whole content; otherwise earlier damage would add to the one
        // problem expected below.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        writeContent();
        c.spoil(folder_);
        ContentCheck::Result result = ContentCheck::verify(folder_.string());
        ASSERT_EQ(result.problems.size(), 1u) << result.summary();
        EXPECT_EQ(result.problems[0].find(c.problem), 0u) << result.problems[0];
    }
}

TEST_F(ContentCheckTest, TheSummaryCountsAndNamesTheFirstFew)
{
    writeContent();
    // The list stays, so all three names still count as listed. With a limit of 2 the third is
    // shortened to "...".
    for (const auto& [name, bytes] : files_)
        fs::remove(folder_ / name);
    ContentCheck::Result result = ContentCheck::verify(folder_.string());
    EXPECT_EQ(result.summary(2), "3 of 3 content files are missing or damaged: kaichang.csb is missing, "
                                 "common/mainbtn_next.png is missing, ...");
    ContentCheck::Result none = ContentCheck::verify((folder_ / "nonexistent").string());
    ASSERT_EQ(none.problems.size(), 1u);
    EXPECT_EQ(none.summary().find("the list content.list cannot be read in "), 0u) << none.summary();
}

} // namespace
