/*
 * Exercises the FileUtils singleton against a real folder tree: name lookup, reading, writing,
 * property lists and the writable path. SetUp builds the tree and makes it the resource root, the
 * tests reach the instance through files(), and TearDown destroys it so that search paths and
 * roots do not carry over to the next test. Where a call is expected to fail, a LogCapture opened
 * just before it shows whether the failure was logged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdlib.h>

#include "engine/files/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::FileUtils;
using engine::Value;
namespace fs = std::filesystem;

namespace {

// A resource root in a fresh temporary folder, with a FileUtils that is torn
// down after each test.
class FileUtilsTest : public ::testing::Test {
protected:
    // a.txt exists in two folders with different content, so the path found shows which folder
    // won. folder.png is a directory with a file's name, used both as a lookup that must miss and
    // as a write target that cannot be replaced.
    void SetUp() override
    {
        write("common/a.txt", "common a");
        write("sound/a.txt", "sound a");
        write("sound/only.txt", "only in sound");
        write("b.txt", "root b");
        fs::create_directories(root_.path() / "common" / "folder.png");
        files().setResourceRoot(root_.path().string());
    }

    void TearDown() override { FileUtils::destroyInstance(); }

    void write(const std::string& relative, const std::string& content) const { root_.write(relative, content); }
    std::string path(const std::string& relative) const { return root_.file(relative); }
    // Asks for the instance on every call, so no test holds a reference to one that
    // destroyInstance has removed.
    static FileUtils& files() { return FileUtils::getInstance(); }

    // Lists one level only, in whatever order the file system gives; sort the result before
    // comparing more than one name.
    std::vector<std::string> entriesOf(const std::string& relative) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_.path() / relative))
            names.push_back(entry.path().filename().string());
        return names;
    }

    testsupport::TempFolder root_{"pf-files"};
};

} // namespace

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheResourceRoot)
{
    files().addSearchPath("sound");
    files().addSearchPath("common");
    struct Case {
        const char* name;
        std::string expected;
    };
    // An empty expected path means the name must not resolve. The same column drives the
    // isFileExist check, so both calls have to agree on every row.
    const Case cases[] = {
        {"a.txt", path("sound/a.txt")},         // first search path wins
        {"only.txt", path("sound/only.txt")},   // found in the one folder holding it
        {"b.txt", path("b.txt")},               // resource root last
        {"common/a.txt", path("common/a.txt")}, // names with folders resolve against the root
        {"folder.png", ""},                     // a folder is not a file
        {"missing.txt", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files().fullPathForFilename(c.name), c.expected);
        EXPECT_EQ(files().isFileExist(c.name), !c.expected.empty());
    }

    // The same two folders in reverse order: a.txt now comes from common, so the new list has
    // taken the place of the old one.
    files().setSearchPaths({"common", "sound"});
    EXPECT_EQ(files().fullPathForFilename("a.txt"), path("common/a.txt"));
}

TEST_F(FileUtilsTest, AbsoluteNamesResolveAsIsAndMissesAreLoggedButNotByIsFileExist)
{
    EXPECT_EQ(files().fullPathForFilename(path("common/a.txt")), path("common/a.txt"));

    // Opened after the successful lookup and before the two probes, so the empty check covers
    // isFileExist alone. The fullPathForFilename misses further down use the same names and do
    // log.
    testsupport::LogCapture capture;
    EXPECT_FALSE(files().isFileExist(path("nothing.txt")));
    EXPECT_FALSE(files().isFileExist("nothing.txt"));
    EXPECT_TRUE(capture.lines().empty());

    EXPECT_EQ(files().fullPathForFilename(path("nothing.txt")), "");
    EXPECT_TRUE(capture.contains("file not found: " + path("nothing.txt")));
    EXPECT_EQ(files().fullPathForFilename("nothing.txt"), "");
    EXPECT_TRUE(capture.contains("file not found: nothing.txt"));
}

// Six calls leave two entries. A trailing slash, the absolute form and a plain repeat all count as
// the same folder, the empty name is dropped, and an entry keeps its first position and spelling.
TEST_F(FileUtilsTest, ASearchPathIsKeptOnceHoweverItIsSpelled)
{
    files().addSearchPath("common");
    files().addSearchPath("common/");
    files().addSearchPath(path("common"));
    files().addSearchPath("sound");
    files().addSearchPath("common");
    files().addSearchPath("");
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{"common", "sound"}));
}

TEST_F(FileUtilsTest, RelativeSearchPathsFollowALaterResourceRoot)
{
    // Added while the first root is set, and sound/a.txt exists there too. A path fixed at this
    // moment would find that file rather than the one under "other".
    files().addSearchPath("sound");
    write("other/sound/a.txt", "other");
    files().setResourceRoot(path("other"));
    EXPECT_EQ(files().fullPathForFilename("a.txt"), path("other/sound/a.txt"));
}

TEST_F(FileUtilsTest, ReadsBytesExactlyAndMissingFilesGiveEmptyResultsWithALogLine)
{
    // The length is given because the fifth byte is zero and would otherwise end the string after
    // four. The carriage return, newlines and 0xff would show up a read that translates text.
    const std::string binary("\x89PNG\0\r\n\x1a\n\xff", 10);
    write("common/bytes.bin", binary);
    files().addSearchPath("common");
    std::vector<uint8_t> data = files().getDataFromFile("bytes.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), binary);
    EXPECT_EQ(files().getStringFromFile("b.txt"), "root b");

    testsupport::LogCapture capture;
    EXPECT_TRUE(files().getDataFromFile("gone.png").empty());
    EXPECT_EQ(files().getStringFromFile("gone.txt"), "");
    EXPECT_TRUE(capture.contains("gone.png"));
    EXPECT_TRUE(capture.contains("gone.txt"));
}

TEST_F(FileUtilsTest, WritesReplaceWholeFilesAndLeaveNoTemporaries)
{
    // The second write is shorter than the first: 3 bytes over 21. Leftover bytes from the first
    // version would make the string differ from "new".
    const std::string target = path("out/data.bin");
    fs::create_directories(path("out"));
    EXPECT_TRUE(files().writeStringToFile("first version, longer", target));
    EXPECT_TRUE(files().writeDataToFile({'n', 'e', 'w'}, target));
    EXPECT_EQ(files().getStringFromFile(target), "new");
    // Masking with perms::all drops the set-id and sticky bits, leaving the nine access bits to
    // compare with rw-r--r--.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(entriesOf("out"), (std::vector<std::string>{"data.bin"}));
}

TEST_F(FileUtilsTest, AFailedWriteSaysSoAndLeavesTheFolderAsItWas)
{
    testsupport::LogCapture capture;
    // The parent folders do not exist, and the write must fail rather than create them.
    EXPECT_FALSE(files().writeStringToFile("x", path("no/such/folder/file.txt")));
    EXPECT_TRUE(capture.contains("no/such/folder/file.txt"));

    // Renaming over a folder fails after the temporary file was written.
    capture.clear();
    EXPECT_FALSE(files().writeStringToFile("x", path("common/folder.png")));
    EXPECT_TRUE(capture.contains("rename failed"));
    EXPECT_TRUE(fs::is_directory(path("common/folder.png")));
    // Directory order is unspecified, hence the sort. A temporary file left behind by the failed
    // rename would appear here as a third name.
    auto names = entriesOf("common");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "folder.png"}));
}

TEST_F(FileUtilsTest, PropertyListFilesReadAsTheKindTheirRootIs)
{
    write("common/language/language_yingyu.xml",
          "<plist><array><dict><key>id</key><string>start</string><key>info</key><string>Start</string></dict>"
          "</array></plist>");
    write("common/particle.plist", "<plist><dict><key>duration</key><real>-1</real></dict></plist>");
    write("common/broken.plist", "<plist><dict><key>x</key>");
    files().addSearchPath("common");

    engine::ValueVector table = files().getValueVectorFromFile("language/language_yingyu.xml");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].asValueMap().at("info").asString(), "Start");
    EXPECT_EQ(files().getValueMapFromFile("particle.plist").at("duration"), Value(-1.0));

    struct Case {
        const char* name;
        bool asMap;
        const char* logged;
    };
    // The first two rows read good files as the wrong kind, the third is cut off before its
    // closing tags, and the last does not exist. Each must give an empty container and its own log
    // text.
    const Case misses[] = {
        {"particle.plist", false, "root is not an array"},
        {"language/language_yingyu.xml", true, "root is not a dictionary"},
        {"broken.plist", true, "bad XML"},
        {"language/language_.xml", false, "file not found"},
    };
    for (const auto& c : misses) {
        SCOPED_TRACE(c.name);
        // A fresh capture per row, so a message from an earlier row cannot satisfy this one.
        testsupport::LogCapture capture;
        if (c.asMap)
            EXPECT_TRUE(files().getValueMapFromFile(c.name).empty());
        else
            EXPECT_TRUE(files().getValueVectorFromFile(c.name).empty());
        EXPECT_TRUE(capture.contains(c.logged));
    }
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndAFileInTheWayIsRefused)
{
    // Both data and nested are missing beforehand. The path is given with a trailing slash and
    // must come back with exactly one.
    EXPECT_TRUE(files().setWritablePath(path("data/nested/")));
    EXPECT_TRUE(fs::is_directory(path("data/nested")));
    EXPECT_EQ(files().getWritablePath(), path("data/nested") + "/");

    testsupport::LogCapture capture;
    // b.txt is a regular file, so it can neither hold a folder nor serve as one. After both
    // refusals the earlier writable path must still be in force.
    EXPECT_FALSE(files().setWritablePath(path("b.txt/inside")));
    EXPECT_FALSE(files().setWritablePath(path("b.txt")));
    EXPECT_EQ(files().getWritablePath(), path("data/nested") + "/");
    EXPECT_TRUE(capture.contains("cannot create folder"));
}

TEST_F(FileUtilsTest, DefaultWritablePathIsTheDataFolderOfTheUser)
{
    const char* saved = getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer getenv returned. The pointer itself is then
    // only tested for null, which tells an unset variable from an empty one.
    std::string savedValue = saved ? saved : "";
    setenv("XDG_DATA_HOME", path("xdg").c_str(), 1);
    // SetUp has already created the instance, so the variable has to be read when the path is
    // asked for. The environment is put back before the checks, so a failing check cannot leave it
    // changed.
    std::string writable = files().getWritablePath();
    if (saved)
        setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(writable, path("xdg/pan-feast") + "/");
    EXPECT_TRUE(fs::is_directory(path("xdg/pan-feast")));
}

TEST_F(FileUtilsTest, DestroyInstanceForgetsSearchPaths)
{
    files().addSearchPath("sound");
    // getInstance below builds a new instance, which TearDown then destroys in turn.
    FileUtils::destroyInstance();
    EXPECT_TRUE(FileUtils::getInstance().getSearchPaths().empty());
}
