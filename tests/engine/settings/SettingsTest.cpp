/*
 * Drives the process-wide settings store against a real file in a temporary folder, through round
 * trips, batches, damaged or unreadable files, failed writes and a writer process killed part way.
 * Setters change memory and, once a file is open, save it; tests destroy the store and open it
 * again to see what reached the disk. Other helpers look at the folder without the store. A save
 * puts a new file in the place of the old one, so an unchanged inode means that nothing was
 * written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <sstream>
#include <tuple>
#include <stdlib.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/files/Value.h"
#include "engine/settings/Settings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::Settings;
using engine::Value;
namespace fs = std::filesystem;

namespace {

// A data folder in a fresh temporary directory; the store is torn down
// after each test.
class SettingsTest : public ::testing::Test {
protected:
    // The store is not opened here, so a test can first plant a file or set values in memory.
    void SetUp() override { file_ = folder_.file(std::string("data/") + Settings::kFileName); }

    // Runs even when a fatal assertion ends the test early, so values in the shared store do not
    // reach the next test.
    void TearDown() override { Settings::destroyInstance(); }

    // Asks for the instance on each call, so it stays right across destroyInstance(); a reference
    // taken before that call must not be used after it.
    static Settings& store() { return Settings::getInstance(); }

    // A fresh store reading the file, as the next start of the game would.
    static Settings& reopen(const std::string& file)
    {
        // Without this the values still in memory would answer instead of the file. The result of
        // open() is dropped, as some callers expect it to fail.
        Settings::destroyInstance();
        store().open(file);
        return store();
    }

    static std::string contentOf(const std::string& path)
    {
        // Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a
        // match with non-empty content also proves that the file exists.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void writeFile(const std::string& content) const
    {
        folder_.write(std::string("data/") + Settings::kFileName, content);
    }

    std::vector<std::string> dataFolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fs::path(file_).parent_path()))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified, so the names are sorted to compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempFolder folder_{"pf-settings"};
    std::string file_;
};

// What the data folder holds: names with sizes and inodes. A writer at work
// changes it (a temporary file appears, grows, the store is replaced).
std::vector<std::tuple<std::string, std::uintmax_t, ino_t>> folderState(const std::string& file)
{
    std::vector<std::tuple<std::string, std::uintmax_t, ino_t>> state;
    // With an error code, a folder that is not there gives an empty state instead of an exception.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(file).parent_path(), error)) {
        struct stat info {};
        // The writer may rename or remove a file between the listing and this call; such an entry
        // is left out.
        if (::stat(entry.path().c_str(), &info) == 0)
            state.emplace_back(entry.path().filename().string(), static_cast<std::uintmax_t>(info.st_size),
                               info.st_ino);
    }
    std::sort(state.begin(), state.end());
    return state;
}

bool hasTemporary(const std::string& file)
{
    for (const auto& [name, size, inode] : folderState(file))
        if (name.find(".tmp-") != std::string::npos)
            return true;
    return false;
}

ino_t inodeOf(const std::string& path)
{
    struct stat info {};
    // 0 means no file, so a store that vanished also counts as changed against an earlier inode.
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

TEST_F(SettingsTest, EveryTypeRoundTripsThroughTheFile)
{
    ASSERT_TRUE(store().open(file_));
    const std::string texts[] = {"<a & b> \"quoted\" 'single'", "面条 🍜", "line\nbreak\ttab\r", " padded ", "",
                                 "\xff\xfe"};
    for (size_t i = 0; i < std::size(texts); ++i) {
        // An empty key is refused by the store, so the empty text goes under the name "empty". The
        // other texts serve as their own keys.
        EXPECT_TRUE(store().setStringForKey(texts[i].empty() ? "empty" : texts[i], texts[i]));
        EXPECT_TRUE(store().setStringForKey("s" + std::to_string(i), texts[i]));
    }
    EXPECT_TRUE(store().setIntegerForKey("min", INT_MIN));
    EXPECT_TRUE(store().setIntegerForKey("max", INT_MAX));
    EXPECT_TRUE(store().setIntegerForKey("zero", 0));
    EXPECT_TRUE(store().setBoolForKey("yinsi_agree", true));
    EXPECT_TRUE(store().setBoolForKey("has_pingfen", false));

    Settings& loaded = reopen(file_);
    for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(loaded.getStringForKey(texts[i].empty() ? "empty" : texts[i]), texts[i]);
        EXPECT_EQ(loaded.getStringForKey("s" + std::to_string(i)), texts[i]);
    }
    EXPECT_EQ(loaded.getIntegerForKey("min"), INT_MIN);
    EXPECT_EQ(loaded.getIntegerForKey("max"), INT_MAX);
    EXPECT_TRUE(loaded.hasKey("zero"));
    // The default differs from the stored value: a stored 0 taken for a missing key would read 9.
    // The last check does the same for a stored false.
    EXPECT_EQ(loaded.getIntegerForKey("zero", 9), 0);
    EXPECT_TRUE(loaded.getBoolForKey("yinsi_agree"));
    EXPECT_TRUE(loaded.hasKey("has_pingfen"));
    EXPECT_FALSE(loaded.getBoolForKey("has_pingfen", true));
}

TEST_F(SettingsTest, MissingKeysReadDefaultsAndOtherTypesConvert)
{
    ASSERT_TRUE(store().open(file_));
    // A missing key reads as false, 0 or an empty text, unless the caller passes a default.
    EXPECT_FALSE(store().hasKey("map3_open"));
    EXPECT_FALSE(store().getBoolForKey("map3_open"));
    EXPECT_EQ(store().getIntegerForKey("language"), 0);
    EXPECT_EQ(store().getStringForKey("nick"), "");
    EXPECT_TRUE(store().getBoolForKey("map3_open", true));
    EXPECT_EQ(store().getIntegerForKey("language", 2), 2);
    EXPECT_EQ(store().getStringForKey("nick", "x"), "x");

    store().setBoolForKey("flag", true);
    store().setStringForKey("number", "12");
    // Reading converts between types: true reads as 1 or "true", and the text "12" as 12.
    EXPECT_EQ(store().getIntegerForKey("flag"), 1);
    EXPECT_EQ(store().getStringForKey("flag"), "true");
    EXPECT_EQ(store().getIntegerForKey("number"), 12);
    // The integer replaces the text under the same key, and 0 reads as false even with a default
    // of true.
    store().setIntegerForKey("number", 0);
    EXPECT_FALSE(store().getBoolForKey("number", true));
}

TEST_F(SettingsTest, RemovedKeysStayRemovedAndAnUnchangedSetDoesNotRewrite)
{
    ASSERT_TRUE(store().open(file_));
    store().setIntegerForKey("achievementNum", 3);
    store().setBoolForKey("collection7_open", true);
    ino_t before = inodeOf(file_);
    // Setting the value already held succeeds without a new file.
    EXPECT_TRUE(store().setIntegerForKey("achievementNum", 3));
    EXPECT_EQ(inodeOf(file_), before);
    EXPECT_TRUE(store().setIntegerForKey("achievementNum", 4));
    // The new file is complete beside the old one before it takes the name, so the two cannot
    // share an inode.
    EXPECT_NE(inodeOf(file_), before);

    EXPECT_TRUE(store().removeKey("collection7_open"));
    // Removing a key that is no longer there returns false.
    EXPECT_FALSE(store().removeKey("collection7_open"));
    Settings& loaded = reopen(file_);
    EXPECT_FALSE(loaded.hasKey("collection7_open"));
    EXPECT_EQ(loaded.getIntegerForKey("achievementNum"), 4);
}

// Many keys set together are written once, when the outermost batch ends;
// until then the file is as it was, and a batch that changed nothing
// writes nothing.
TEST_F(SettingsTest, ABatchWritesItsChangesOnceWhenTheLastBatchEnds)
{
    ASSERT_TRUE(store().open(file_));
    store().setIntegerForKey("achievementNum", 1);
    const ino_t before = inodeOf(file_);
    {
        // Batches nest by scope: the inner one ends first and must not write, since the outer one
        // is still open.
        Settings::Batch outer(store());
        EXPECT_TRUE(store().setIntegerForKey("language", 5));
        {
            Settings::Batch inner(store());
            EXPECT_TRUE(store().setBoolForKey("collection7_open", true));
            EXPECT_TRUE(store().removeKey("achievementNum"));
        }
        EXPECT_EQ(inodeOf(file_), before) << "written before the outer batch ended";
        const std::string onDisk = contentOf(file_);
        // The disk still has the key that memory has dropped and lacks the one that memory has
        // gained.
        EXPECT_NE(onDisk.find("achievementNum"), std::string::npos);
        EXPECT_EQ(onDisk.find("collection7_open"), std::string::npos);
        EXPECT_TRUE(store().getBoolForKey("collection7_open")) << "the memory has the change";
    }
    EXPECT_NE(inodeOf(file_), before);
    const ino_t after = inodeOf(file_);
    {
        // The value is the one already held, so the end of this batch has nothing to write.
        Settings::Batch unchanged(store());
        store().setIntegerForKey("language", 5);
    }
    EXPECT_EQ(inodeOf(file_), after) << "a batch that changed nothing wrote";

    Settings& loaded = reopen(file_);
    EXPECT_EQ(loaded.getIntegerForKey("language"), 5);
    EXPECT_TRUE(loaded.getBoolForKey("collection7_open"));
    EXPECT_FALSE(loaded.hasKey("achievementNum"));
}

TEST_F(SettingsTest, ValuesSetBeforeOpenStayInMemoryThenJoinTheFile)
{
    {
        Settings& first = store();
        first.open(file_);
        first.setIntegerForKey("language", 5);
        first.setBoolForKey("yinsi_agree", true);
    }
    // The file now holds language 5 and yinsi_agree true. The next store starts without a file, so
    // its sets stay in memory.
    Settings::destroyInstance();

    store().setBoolForKey("yinsi_agree", false);
    store().setIntegerForKey("achievementNum", 1);
    EXPECT_EQ(store().getIntegerForKey("achievementNum"), 1);
    EXPECT_EQ(store().getFilePath(), "");
    std::string onDisk = contentOf(file_);
    EXPECT_EQ(onDisk.find("achievementNum"), std::string::npos);

    // Opening merges both sides: language 5 comes from the file, the false set in memory wins over
    // the file's true, and achievementNum is added.
    ASSERT_TRUE(store().open(file_));
    EXPECT_EQ(store().getIntegerForKey("language"), 5);
    EXPECT_FALSE(store().getBoolForKey("yinsi_agree"));
    EXPECT_EQ(store().getIntegerForKey("achievementNum"), 1);
    // No setter ran after open(), so finding the merged values here shows that open() itself saved
    // them.
    Settings& loaded = reopen(file_);
    EXPECT_EQ(loaded.getIntegerForKey("achievementNum"), 1);
    EXPECT_FALSE(loaded.getBoolForKey("yinsi_agree"));
}

TEST_F(SettingsTest, DamagedFilesLoadAsDefaultsAndAreKeptAside)
{
    // A real store supplies the text to be damaged, so the cuts and the edit below fit the format
    // as it is written.
    const std::string good = [this] {
        store().open(file_);
        store().setBoolForKey("yinsi_agree", true);
        store().setIntegerForKey("language", 5);
        Settings::destroyInstance();
        return contentOf(file_);
    }();
    // The fourth text has all its entries and lacks just the closing tag; the fifth is well-formed
    // XML with one bad number. Neither may load in part. The edit replaces the nine characters of
    // value="5", and replace() would throw if they were not found.
    const std::string damaged[] = {
        "",
        "\x89PNG\r\n\x1a\n garbage",
        good.substr(0, good.size() / 2),
        good.substr(0, good.rfind("</settings>")),
        std::string(good).replace(good.find("value=\"5\""), 9, "value=\"5x\""),
    };
    for (const auto& content : damaged) {
        SCOPED_TRACE(content);
        writeFile(content);
        testsupport::LogCapture capture;
        EXPECT_FALSE(reopen(file_).getBoolForKey("yinsi_agree"));
        EXPECT_EQ(store().getIntegerForKey("language"), 0);
        EXPECT_TRUE(capture.contains("is damaged"));
        EXPECT_TRUE(capture.contains(file_ + ".corrupt-1"));
        EXPECT_EQ(contentOf(file_ + ".corrupt-1"), content);
        // The damaged file was moved to the aside name, not copied, which leaves the store's own
        // name free.
        EXPECT_FALSE(fs::exists(file_));

        // The next change writes a fresh store; the damaged one stays aside.
        EXPECT_TRUE(store().setIntegerForKey("language", 7));
        EXPECT_EQ(reopen(file_).getIntegerForKey("language"), 7);
        EXPECT_EQ(contentOf(file_ + ".corrupt-1"), content);
        // Frees the first aside name, so the next round's damage gets number 1 again.
        fs::remove(file_ + ".corrupt-1");
    }
}

TEST_F(SettingsTest, ASecondDamagedFileDoesNotReplaceTheFirst)
{
    testsupport::LogCapture capture;
    writeFile("first damage");
    EXPECT_FALSE(store().open(file_));
    writeFile("second damage");
    EXPECT_FALSE(reopen(file_).hasKey("x"));
    // The first free number is used: 1 is taken by the earlier damage, so the second file becomes
    // number 2.
    EXPECT_EQ(contentOf(file_ + ".corrupt-1"), "first damage");
    EXPECT_EQ(contentOf(file_ + ".corrupt-2"), "second damage");
}

// A store whose file cannot be read now is not a damaged store: whatever
// stands at its name (a link, a FIFO, a folder, a file the read of which
// fails) is left alone, nothing is written over it, and once the good file
// is back a later start finds every value it held.
TEST_F(SettingsTest, AStoreThatCannotBeReadIsLeftAloneAndComesBackLater)
{
    store().open(file_);
    store().setBoolForKey("yinsi_agree", true);
    store().setIntegerForKey("language", 4);
    Settings::destroyInstance();
    const std::string good = contentOf(file_);
    const std::string parked = folder_.path() / "parked.xml";

    struct Case {
        const char* name;
        // Puts something unreadable at the store's name, with the good file
        // kept at `parked`.
        std::function<void()> spoil;
        // Replaces the read for this case; null where what lies on the disk is enough to make
        // opening fail.
        engine::BoundedFileReader::ReadFunction read;
        const char* reason;
    };
    // The link to the good file would load if it were followed, so the link itself must be
    // refused. Following /dev/zero would never reach an end, and a plain blocking open of a FIFO
    // with no writer would hang.
    const Case cases[] = {
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file_); }, nullptr, "symbolic link"},
        {"link to the good file", [&] { fs::create_symlink(parked, file_); }, nullptr, "symbolic link"},
        {"dangling link", [&] { fs::create_symlink(folder_.path() / "gone.xml", file_); }, nullptr, "symbolic link"},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0); }, nullptr, "a FIFO"},
        {"folder", [&] { fs::create_directory(file_); }, nullptr, "a folder"},
        {"read fails", [&] { fs::copy_file(parked, file_); },
         [](int, void*, size_t) -> ssize_t {
             errno = EIO;
             return -1;
         },
         std::strerror(EIO)},
        {"permission", [&] {
             fs::copy_file(parked, file_);
             fs::permissions(file_, fs::perms::none);
         },
         // Root reads a file of mode 000 all the same: play its refusal.
         ::geteuid() == 0 ? +[](int, void*, size_t) -> ssize_t {
             // The plus before this lambda turns it into a function pointer; without it the
             // conditional would have no common type with nullptr.
             errno = EACCES;
             return -1;
         } : nullptr,
         std::strerror(EACCES)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts with the good file in place and parks it first, because some cases
        // link to it or copy it.
        fs::rename(file_, parked);
        c.spoil();
        struct stat before {};
        // lstat looks at the link itself; stat would follow it and fail on the dangling one.
        ASSERT_EQ(::lstat(file_.c_str(), &before), 0);

        testsupport::LogCapture capture;
        Settings::destroyInstance();
        // Must come before open(), which does the reading. Destroying the store drops the
        // replacement again, so the open at the end of the round reads normally.
        store().setReadFunctionForTesting(c.read);
        EXPECT_FALSE(store().open(file_));
        EXPECT_TRUE(capture.contains("cannot read " + file_));
        EXPECT_TRUE(capture.contains(c.reason));
        EXPECT_FALSE(store().getBoolForKey("yinsi_agree"));

        // The game plays on in memory; nothing reaches the disk.
        EXPECT_FALSE(store().setIntegerForKey("language", 9));
        EXPECT_EQ(store().getIntegerForKey("language"), 9);
        struct stat after {};
        ASSERT_EQ(::lstat(file_.c_str(), &after), 0);
        // The same inode and mode show that the entry was neither replaced nor had its permissions
        // changed.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_FALSE(fs::exists(file_ + ".corrupt-1"));

        // The good file back in place: the next start has every value.
        if (!fs::is_symlink(file_) && fs::is_regular_file(file_))
            fs::permissions(file_, fs::perms::owner_all);
        // Deletes a link and not its target, and copes with a folder or a FIFO too. The name has
        // to be free for the rename, which cannot put a file over a folder.
        fs::remove_all(file_);
        fs::rename(parked, file_);
        Settings::destroyInstance();
        EXPECT_TRUE(store().open(file_));
        EXPECT_TRUE(store().getBoolForKey("yinsi_agree"));
        EXPECT_EQ(store().getIntegerForKey("language"), 4);
        EXPECT_EQ(contentOf(file_), good);
    }
}

TEST_F(SettingsTest, AReadInterruptedBySignalsIsRetried)
{
    store().open(file_);
    store().setIntegerForKey("language", 6);
    Settings::destroyInstance();

    // Static, so that the lambda can use it without a capture and still convert to a plain
    // function pointer.
    static int interruptions = 0;
    // The initializer above runs once per process, so a repeated run of the test needs this reset.
    interruptions = 0;
    store().setReadFunctionForTesting([](int fd, void* buffer, size_t size) -> ssize_t {
        // The first three calls fail as a read broken off by a signal does; the fourth is a real
        // read, which takes the counter to 4.
        if (interruptions++ < 3) {
            errno = EINTR;
            return -1;
        }
        return ::read(fd, buffer, size);
    });
    EXPECT_TRUE(store().open(file_));
    EXPECT_EQ(store().getIntegerForKey("language"), 6);
    EXPECT_GT(interruptions, 3);
}

TEST_F(SettingsTest, AFileOverTheLimitIsNotReadAndIsKeptAside)
{
    writeFile("");
    {
        std::error_code error;
        fs::resize_file(file_, 300u << 20, error); // sparse: costs no disk
        ASSERT_FALSE(error);
    }
    testsupport::LogCapture capture;
    EXPECT_FALSE(reopen(file_).hasKey("language"));
    EXPECT_TRUE(capture.contains("over the limit"));
    // The whole 300 MiB file stands under the aside name, so nothing was truncated.
    EXPECT_EQ(fs::file_size(file_ + ".corrupt-1"), 300u << 20);
    EXPECT_TRUE(store().setIntegerForKey("language", 2));
    EXPECT_EQ(reopen(file_).getIntegerForKey("language"), 2);
}

TEST_F(SettingsTest, WhenEveryAsideNameIsTakenTheLogSaysSo)
{
    writeFile("damaged");
    // Takes every aside name from 1 to 999, which leaves none for the damaged file.
    for (int n = 1; n < 1000; ++n)
        std::ofstream(file_ + ".corrupt-" + std::to_string(n)) << n;
    testsupport::LogCapture capture;
    // reopen() has already tried once and dropped the result; this second open() meets the same
    // full set of names and gives the answer to check.
    EXPECT_FALSE(reopen(file_).open(file_));
    EXPECT_TRUE(capture.contains("-999 are all taken"));
    EXPECT_EQ(contentOf(file_), "damaged");
    // With nowhere to move the damaged file, the store must not write over it, so the change stays
    // unsaved.
    EXPECT_FALSE(store().setIntegerForKey("language", 1));
    EXPECT_EQ(contentOf(file_), "damaged");
}

TEST_F(SettingsTest, LeftoverTemporariesOfAKilledWriterAreRemovedOnOpen)
{
    store().open(file_);
    store().setIntegerForKey("language", 3);
    Settings::destroyInstance();
    // The ending has the form mkstemp gives, six letters and digits, so it counts as a leftover.
    // "keep-me" is longer and has a hyphen, so that file must stay.
    std::ofstream(file_ + ".tmp-Ab12Cd") << "<settings version=\"1\" count=\"9\">";
    std::ofstream(file_ + ".tmp-keep-me") << "not ours";
    EXPECT_EQ(reopen(file_).getIntegerForKey("language"), 3);
    EXPECT_EQ(dataFolderEntries(), (std::vector<std::string>{Settings::kFileName, std::string(Settings::kFileName) +
                                                                                      ".tmp-keep-me"}));
}

TEST_F(SettingsTest, AFailedWriteKeepsTheValueAndTheNextChangeWritesIt)
{
    ASSERT_TRUE(store().open(file_));
    store().setIntegerForKey("achievementNum", 1);
    // Without its folder the store cannot write the file, so the next save fails.
    fs::remove_all(fs::path(file_).parent_path());

    testsupport::LogCapture capture;
    EXPECT_FALSE(store().setBoolForKey("yinsi_agree", true));
    EXPECT_TRUE(capture.contains(file_));
    EXPECT_TRUE(store().getBoolForKey("yinsi_agree"));

    fs::create_directories(fs::path(file_).parent_path());
    // Memory already holds this value, but the earlier save failed, so the shortcut for unchanged
    // values must not skip the write. The whole store is written, achievementNum included.
    EXPECT_TRUE(store().setBoolForKey("yinsi_agree", true));
    Settings& loaded = reopen(file_);
    EXPECT_TRUE(loaded.getBoolForKey("yinsi_agree"));
    EXPECT_EQ(loaded.getIntegerForKey("achievementNum"), 1);
}

TEST_F(SettingsTest, RefusesKeysAndTextsItCannotStore)
{
    ASSERT_TRUE(store().open(file_));
    testsupport::LogCapture capture;
    EXPECT_FALSE(store().setIntegerForKey("", 1));
    // The explicit length carries the NUL into the string; a plain literal would end at "a".
    EXPECT_FALSE(store().setStringForKey("nul", std::string("a\0b", 3)));
    EXPECT_FALSE(store().setBoolForKey(std::string("k\0", 2), true));
    // One log line for each of the three refusals.
    EXPECT_EQ(capture.lines().size(), 3u);
    EXPECT_FALSE(store().hasKey(""));
    EXPECT_FALSE(store().hasKey("nul"));
}

// A writer killed at any moment, many times over, leaves a store that loads
// cleanly with each key at its value before or after the set under way.
TEST_F(SettingsTest, KilledWriterLeavesEveryKeyAtItsOldOrNewValue)
{
    constexpr int kKeys = 12;
    constexpr int kRounds = 40;
    // Four of the twelve keys hold this filler, so the file grows to about 80 KB and a write lasts
    // long enough to be hit by a kill.
    const std::string filler(20000, 'x');
    auto keyOf = [](int set) { return "key" + std::to_string(set % kKeys); };
    // The value written by set number `set`: the type follows the key.
    auto valueOf = [&](int set) {
        // 12 is a multiple of 3, so a key keeps its type on every pass: set 1 and set 13 both
        // write an integer to key1, 1007 and then 13007. The bools flip on each pass (true at set
        // 0, false at set 12), so every set is a real change and causes a write.
        switch (set % kKeys % 3) {
        case 0: return Value((set / kKeys) % 2 == 0);
        case 1: return Value(set * 1000 + 7);
        default: return Value("v" + std::to_string(set) + " <&> 面 \n" + filler);
        }
    };
    auto apply = [&](Settings& settings, int set) {
        Value value = valueOf(set);
        switch (value.getType()) {
        case Value::Type::Bool: return settings.setBoolForKey(keyOf(set), value.asBool());
        case Value::Type::Integer: return settings.setIntegerForKey(keyOf(set), value.asInt());
        default: return settings.setStringForKey(keyOf(set), value.asString());
        }
    };
    auto stored = [&](Settings& settings, const std::string& key, Value::Type type) {
        // An empty Value marks a missing key, which the getters alone would report as false, 0 or
        // an empty text.
        if (!settings.hasKey(key))
            return Value();
        switch (type) {
        case Value::Type::Bool: return Value(settings.getBoolForKey(key));
        case Value::Type::Integer: return Value(settings.getIntegerForKey(key));
        default: return Value(settings.getStringForKey(key));
        }
    };

    // The fixed seed repeats the same choices on every run; only the timing of the kill varies.
    std::mt19937 random(20240611);
    std::map<std::string, Value> expected;
    int nextSet = 0;
    int killsMidWrite = 0;
    for (int round = 0; round < kRounds; ++round) {
        // The child sends the number of each finished set through this pipe.
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(reports[0]);
            // The child inherits the parent's store through fork and must start again from the
            // file.
            Settings::destroyInstance();
            Settings& settings = Settings::getInstance();
            settings.open(file_);
            for (int set = nextSet; set < nextSet + 100000; ++set) {
                // _exit skips the exit handlers and buffers inherited from the test process. The
                // codes 2 and 3 tell a failed set from a failed report.
                if (!apply(settings, set))
                    _exit(2);
                // Sent after the setter has returned, so a number in the pipe means that its save
                // is complete. A write this small to a pipe is atomic, so no report arrives in
                // part.
                if (write(reports[1], &set, sizeof set) != sizeof set)
                    _exit(3);
            }
            _exit(0);
        }
        // If the parent kept this end open, the draining loop below would never see the end of the
        // pipe.
        close(reports[1]);
        const int wanted = std::uniform_int_distribution<int>(1, 8)(random);
        int lastDone = nextSet - 1;
        for (int n = 0; n < wanted; ++n) {
            int set = -1;
            // Blocks until the next report; a child that ended early gives 0 bytes and fails here.
            ASSERT_EQ(read(reports[0], &set, sizeof set), static_cast<ssize_t>(sizeof set));
            lastDone = set;
        }
        // Right after a report the writer is usually still building its
        // text. In two rounds of three, watch the folder (not the clock) and
        // kill on its first change, or on its second, so the kill lands
        // inside the write itself. Reports that come in meanwhile are
        // counted; after a few more sets the kill goes ahead anyway.
        const int changes = std::uniform_int_distribution<int>(0, 2)(random);
        auto before = folderState(file_);
        for (int seen = 0, extra = 0; seen < changes && extra < 3;) {
            auto now = folderState(file_);
            if (now != before) {
                ++seen;
                // The baseline moves on, so a second change has to differ from the first.
                before = std::move(now);
                continue;
            }
            pollfd ready{reports[0], POLLIN, 0};
            // A zero timeout only looks whether a report is waiting, so the folder is watched
            // without pause.
            if (poll(&ready, 1, 0) == 1) {
                int set = -1;
                ASSERT_EQ(read(reports[0], &set, sizeof set), static_cast<ssize_t>(sizeof set));
                lastDone = set;
                ++extra;
            }
        }
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the folder is examined, or a last write could still alter
        // it.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended on its own with " << status;
        // Reports still in the pipe are sets that completed too.
        for (int set; read(reports[0], &set, sizeof set) == sizeof set;)
            lastDone = set;
        close(reports[0]);

        // Example: with nextSet 10 and a last report of 14, sets 10 to 14 are replayed, 15 was
        // under way, and the next round starts at 16.
        for (int set = nextSet; set <= lastDone; ++set)
            expected[keyOf(set)] = valueOf(set);
        const int underWay = lastDone + 1; // killed before, during or after its write

        // Has to come before open(), which removes leftover temporaries.
        if (hasTemporary(file_))
            ++killsMidWrite;

        testsupport::LogCapture capture;
        Settings::destroyInstance();
        ASSERT_TRUE(store().open(file_)) << "round " << round;
        EXPECT_FALSE(capture.contains("damaged"));
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = "key" + std::to_string(k);
            Value actual = stored(store(), key, valueOf(k).getType());
            // The count check keeps the lookup from inserting an empty entry for a key not yet
            // written.
            Value old = expected.count(key) ? expected[key] : Value();
            // Only the key of the set under way may differ from its old value, and then it must
            // hold exactly the new one.
            bool isNew = key == keyOf(underWay) && actual == valueOf(underWay);
            ASSERT_TRUE(actual == old || isNew) << "round " << round << " key " << key << " = " << actual.asString();
            // The killed set did reach the disk, so later rounds take its value as the old one.
            if (isNew)
                expected[key] = actual;
        }
        nextSet = underWay + 1;
    }
    EXPECT_EQ(dataFolderEntries(), std::vector<std::string>{Settings::kFileName});
    // Recorded and not asserted, because how many kills land inside a write depends on timing.
    RecordProperty("killsMidWrite", killsMidWrite);
}
