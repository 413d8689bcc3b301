// Where the desktop keeps screenshots: the user's XDG pictures folder, dated
// names that never fall on an earlier file, and a folder that cannot be
// written to answered with nothing and one log line. And the mail program,
// started without a shell, or not at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/MailProgram.h"
#include "desktop/PicturesFolder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using desktop::MailProgram;
using desktop::PicturesFolder;

namespace {

// A fixed moment that feeds the keeper's clock, so the expected names do not depend on when the
// tests run.
constexpr std::time_t kNoon = 1798192800;

TEST(PicturesFolderTest, UserDirsNameThePicturesFolder)
{
    // One row is the text of a user-dirs file and the folder it should give for the home
    // /home/ann. An empty folder means the text names nothing usable.
    struct Case {
        const char* text;
        const char* folder;
    };
    const std::vector<Case> cases = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/ann/Pictures"},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/ann/Bilder"},
        {"XDG_PICTURES_DIR=\"/data/photos\"\r\n", "/data/photos"},
        {"  XDG_PICTURES_DIR = \"$HOME/Fotos\"  ", "/home/ann/Fotos"},
        // The last line wins, as when a shell reads the file.
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/ann/B"},
        // Nothing usable: no quotes, relative, another key, empty.
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        {"XDG_PICTURES_DIRS=\"$HOME/Pictures\"\n", ""},
        {"XDG_PICTURES_DIR=\"\"\n", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PicturesFolder::fromUserDirs(c.text, "/home/ann"), c.folder) << c.text;
    // Without a home, putting the empty string in place of $HOME would leave "/Pictures", a folder
    // at the root of the disk, so the answer must be nothing.
    EXPECT_EQ(PicturesFolder::fromUserDirs("XDG_PICTURES_DIR=\"$HOME/Pictures\"", ""), "");
}

TEST(PicturesFolderTest, TheEnvironmentThenUserDirsThenHomeNameTheFolder)
{
    testsupport::TempFolder config("pf-xdg");
    std::map<std::string, std::string> environment;
    // Plays the part of getenv: nullptr for a name that is not set. It holds the map by reference,
    // so each assignment below changes what the next call sees.
    auto lookUp = [&environment](const char* name) -> const char* {
        auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(PicturesFolder::userPicturesDir(lookUp), "");
    environment["HOME"] = "/home/ann";
    environment["XDG_CONFIG_HOME"] = config.path().string();
    // The config folder exists but holds no user-dirs.dirs yet, which leaves the home folder's
    // "Pictures".
    EXPECT_EQ(PicturesFolder::userPicturesDir(lookUp), "/home/ann/Pictures");
    config.write("user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(PicturesFolder::userPicturesDir(lookUp), "/home/ann/Bilder");
    // The file naming Bilder is still in place, so this shows that the variable itself goes before
    // the file.
    environment["XDG_PICTURES_DIR"] = "/srv/pictures";
    EXPECT_EQ(PicturesFolder::userPicturesDir(lookUp), "/srv/pictures");
}

TEST(PicturesFolderTest, DatedNamesNeverFallOnAnEarlierPicture)
{
    testsupport::TempFolder folder("pf-pictures");
    // The test does not make this subfolder. The picture written into it further down can only be
    // kept if reserve() has made the folder by then.
    const fs::path pictures = folder.path() / "Pictures";
    std::time_t now = kNoon;
    // The clock reads the local variable by reference, so changing it moves the keeper's time.
    PicturesFolder keeper(pictures.string(), [&now] { return now; });

    std::vector<std::string> names;
    // No picture is saved between these calls, yet each must get its own name: within one second
    // the number goes 1, 2, 3.
    for (int i = 0; i < 3; ++i)
        names.push_back(keeper.reserve());
    EXPECT_EQ(names[0], (pictures / PicturesFolder::fileName(kNoon, 1)).string());
    EXPECT_EQ(names[1], (pictures / PicturesFolder::fileName(kNoon, 2)).string());
    EXPECT_EQ(names[2], (pictures / PicturesFolder::fileName(kNoon, 3)).string());
    EXPECT_NE(PicturesFolder::fileName(kNoon, 1), PicturesFolder::fileName(kNoon, 2));
    EXPECT_NE(PicturesFolder::fileName(kNoon, 1), PicturesFolder::fileName(kNoon + 1, 1));

    // A picture someone kept under the next second's plain name stays.
    std::ofstream(pictures / PicturesFolder::fileName(kNoon + 1, 1)) << "earlier";
    // A new second starts again from number 1, but that name is taken on disk, so reserve() has to
    // answer with number 2.
    now = kNoon + 1;
    const std::string next = keeper.reserve();
    EXPECT_EQ(next, (pictures / PicturesFolder::fileName(kNoon + 1, 2)).string());
    std::ifstream kept(pictures / PicturesFolder::fileName(kNoon + 1, 1));
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "earlier");
    // Searching backwards from position 0 can only match at the start, so this checks the prefix.
    EXPECT_EQ(PicturesFolder::fileName(kNoon, 1).rfind("pan-feast-", 0), 0u);
}

TEST(PicturesFolderTest, AFolderThatCannotBeWrittenGivesNothingAndOneLogLine)
{
    testsupport::TempFolder folder("pf-pictures");
    std::string readOnly = folder.path().string();
    // Mode 0555 takes away the right to write but leaves the folder listable. The mode is put back
    // at the end.
    ASSERT_EQ(::chmod(readOnly.c_str(), 0555), 0);
    // The superuser may write anywhere a mode allows nothing: /proc is
    // read-only for everyone.
    if (::access(readOnly.c_str(), W_OK) == 0)
        readOnly = "/proc/self";
    // Three ways to fail: a folder that exists but refuses files, one that cannot be made, and the
    // empty path that userPicturesDir() gives when no home is known.
    for (const std::string& where : {readOnly, std::string("/proc/self/pictures"), std::string()}) {
        SCOPED_TRACE(where);
        // A fresh capture for each folder, so the count of one line belongs to that folder alone.
        testsupport::LogCapture log;
        PicturesFolder keeper(where, [] { return kNoon; });
        EXPECT_EQ(keeper.reserve(), "");
        EXPECT_EQ(log.lines().size(), 1u);
    }
    ::chmod(folder.path().c_str(), 0755);
}

TEST(MailProgramTest, TheProgramGetsThePictureAsOneArgumentWithoutAShell)
{
    testsupport::TempFolder folder("pf-mail");
    const fs::path record = folder.path() / "args.txt";
    const fs::path program = folder.path() / "fake-mail";
    {
        // The block closes the stream before the program is started. Otherwise the text might not
        // be on disk yet, and Linux refuses to execute a file that is open for writing.
        std::ofstream script(program);
        // The script writes each argument on a line of its own, so a path split at its spaces
        // would show up as extra lines.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string() << "'\n";
    }
    fs::permissions(program, fs::perms::owner_all);
    // A shell would split this name at its spaces, run the touch command and end the command at
    // the semicolon.
    const std::string picture = (folder.path() / "my picture $(touch pwned); x.png").string();

    MailProgram mail(program.string());
    testsupport::LogCapture log;
    ASSERT_TRUE(mail.send(picture));
    // Waiting comes before reading: the record is complete only once the program has ended. Its
    // exit code 0 comes back here.
    EXPECT_EQ(mail.waitForAll(), 0);
    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "--attach\n" + picture + "\n");
    // A shell would have made the file in the working directory, so that is checked as well as the
    // picture's own folder.
    EXPECT_FALSE(fs::exists(folder.path() / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST(MailProgramTest, AMissingProgramIsOneLogLineAndADryRunStartsNothing)
{
    testsupport::LogCapture log;
    MailProgram missing("pf-no-such-mail-program");
    EXPECT_FALSE(missing.send("/tmp/picture.png"));
    // Counted before the dry run, which adds a line of its own to the same capture.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("cannot start pf-no-such-mail-program"));

    // The same missing program, now with the dry run flag: send() succeeds since it only logs the
    // command line, and waitForAll() answers -1 as there was no program to wait for.
    MailProgram dry("pf-no-such-mail-program", true);
    EXPECT_TRUE(dry.send("/tmp/picture.png"));
    EXPECT_TRUE(log.contains("would start pf-no-such-mail-program --attach /tmp/picture.png"));
    EXPECT_EQ(dry.waitForAll(), -1);
}

} // namespace
