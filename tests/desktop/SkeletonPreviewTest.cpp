// The skeleton-preview program, run as an artist runs it: its exit status
// for each kind of mistake, its animation list, and the picture it draws.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "tests/support/TempFolder.h"

namespace {

// The build must define both directory macros as string literals. The constants below are built
// from kExports, so it has to stay above them: globals in one source file are initialised in the
// order they are written.
const std::string kProgram = std::string(PANFEAST_BINARY_DIR) + "/skeleton-preview";
const std::string kExports = std::string(PANFEAST_SOURCE_DIR) + "/tests/data/dragonbones/";
const std::string kBoySkeleton = kExports + "DragonBoy_v50/dragon_boy_ske.json";
const std::string kBoyAtlas = kExports + "DragonBoy_v50/dragon_boy_tex.json";

struct Outcome {
    // Stays -1 unless the program exits by itself. An exit status is 0 to 255, so -1 can't be
    // mistaken for one.
    int status = -1;
    std::string out;
    std::string err;
};

// Binary mode keeps the bytes as written, so tabs and line ends can be compared exactly. A file
// that can't be opened gives an empty string, not an error.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes one shell word of any argument. Nothing is special inside single quotes except the quote
// itself, so each one closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string quote(const std::string& arg)
{
    std::string quoted = "'";
    for (char c : arg)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class SkeletonPreviewTest : public testing::Test {
protected:
    // The pool is shared by the whole process, so it is emptied after each test to keep one test's
    // objects from living on into the next.
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }

    // Runs the program through the shell and waits for it to end. Both streams go to files in the
    // test's folder, which the next run overwrites, so their text is copied into the Outcome
    // before returning.
    Outcome run(const std::vector<std::string>& args) const
    {
        std::string command = quote(kProgram);
        for (const std::string& arg : args)
            command += " " + quote(arg);
        command += " >" + quote(folder_.file("out.txt")) + " 2>" + quote(folder_.file("err.txt"));
        Outcome result;
        int raw = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so it has to be unpacked. If the
        // shell can't find the program it exits with 127, which no test here expects.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = readFile(folder_.file("out.txt"));
        result.err = readFile(folder_.file("err.txt"));
        return result;
    }

    // GoogleTest builds a new fixture for each test, so tests don't share this folder, but the
    // runs within one test do.
    testsupport::TempFolder folder_{"pf-skeleton-preview"};
};

TEST_F(SkeletonPreviewTest, ExitStatusSaysWhatWentWrong)
{
    // The array and the object are never closed, so the file exists but can't be parsed.
    const std::string broken = folder_.write("broken_tex.json", R"({"SubTexture": [)");
    const std::string out = folder_.file("x.png");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        const char* said; // in the error stream
    };
    // Status 2 is for a command line that makes no sense, 1 for a sensible one that fails on its
    // files, names or output. A new case needs a fragment of the message that tells its mistake
    // from the others.
    const std::vector<Case> cases = {
        {"nothing", {}, 2, "usage:"},
        {"no atlas", {kBoySkeleton, "--list"}, 2, "at least one texture-atlas"},
        {"neither list nor picture", {kBoySkeleton, kBoyAtlas}, 2, "--list or --out"},
        {"list with drawing options", {kBoySkeleton, kBoyAtlas, "--list", "--out", out}, 2, "--list takes no"},
        {"unknown option", {kBoySkeleton, kBoyAtlas, "--colour", "red"}, 2, "unknown option --colour"},
        {"option without its value", {kBoySkeleton, kBoyAtlas, "--out"}, 2, "--out needs a value"},
        {"time not a number", {kBoySkeleton, kBoyAtlas, "--time", "soon", "--out", out}, 2, "--time"},
        {"negative time", {kBoySkeleton, kBoyAtlas, "--time", "-1", "--out", out}, 2, "--time"},
        {"size without a height", {kBoySkeleton, kBoyAtlas, "--size", "300", "--out", out}, 2, "--size"},
        {"empty size", {kBoySkeleton, kBoyAtlas, "--size", "0x300", "--out", out}, 2, "--size"},
        {"missing skeleton", {folder_.file("none_ske.json"), kBoyAtlas, "--list"}, 1, "no such file"},
        {"broken atlas", {kBoySkeleton, broken, "--list"}, 1, "not JSON"},
        {"unknown armature",
         {kBoySkeleton, kBoyAtlas, "--armature", "Dragon", "--out", out},
         1,
         "no armature 'Dragon' (there are: DragonBoy)"},
        {"unknown animation",
         {kBoySkeleton, kBoyAtlas, "--animation", "fly", "--out", out},
         1,
         "no animation 'fly' (there are: stand, walk, jump, fall)"},
        {"picture that cannot be written",
         {kBoySkeleton, kBoyAtlas, "--out", folder_.file("no/such/folder/x.png")},
         1,
         "cannot write"},
    };
    for (const Case& c : cases) {
        Outcome result = run(c.args);
        EXPECT_EQ(result.status, c.status) << c.what << "\n" << result.err;
        EXPECT_NE(result.err.find(c.said), std::string::npos) << c.what << "\n" << result.err;
        // Messages belong in the error stream; standard output stays empty so that a script
        // reading the list never takes a complaint for data.
        EXPECT_TRUE(result.out.empty()) << c.what;
    }
    // The cases that name this path share it, so one check after the loop covers them all.
    EXPECT_FALSE(std::filesystem::exists(out)) << "nothing is drawn after a mistake";
}

TEST_F(SkeletonPreviewTest, ListsEveryAnimationWithItsLength)
{
    Outcome result = run({kBoySkeleton, kBoyAtlas, "--list"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The whole output is compared, so the order, the tabs, the three decimals and the last
    // newline all count.
    EXPECT_EQ(result.out, "DragonBoy\tstand\t1.250\n"
                          "DragonBoy\twalk\t0.833\n"
                          "DragonBoy\tjump\t0.208\n"
                          "DragonBoy\tfall\t0.208\n");

    // Two armatures; 4.5 animations stretched by their "scale".
    result =
        run({kExports + "DragonBoy_v45/DragonBoy.json", kExports + "DragonBoy_v45/DragonBoy_texture_1.json", "--list"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("DragonBoy\tstand\t1.333\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("DragonBoyClothes\tpose\t0.133\n"), std::string::npos) << result.out;
}

// Opaque pixels of a picture, and the middle of the box round them.
struct Coverage {
    int opaque = 0;
    float midX = 0;
    float midY = 0;
};

Coverage coverage(const engine::Image& image)
{
    Coverage c;
    // The box starts inside out, so the first opaque pixel sets all four sides. With none it stays
    // so: a 64-pixel width gives midX (64 - 1) / 2 = 31.5, which looks like a centred figure.
    // Check opaque before trusting the middle.
    int minX = image.getWidth(), minY = image.getHeight(), maxX = -1, maxY = -1;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            // Alpha below half counts as transparent, which leaves faint edge pixels out of the
            // box.
            if (image.getPixel(x, y).a < 128)
                continue;
            ++c.opaque;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // The cast comes before the division to keep the half: columns 100 to 139 give 119.5.
    c.midX = float(minX + maxX) / 2;
    c.midY = float(minY + maxY) / 2;
    return c;
}

TEST_F(SkeletonPreviewTest, DrawsTheFigureCentredAndMoving)
{
    const std::string early = folder_.file("early.png");
    const std::string later = folder_.file("later.png");
    // Both runs differ only in time and file name, so any difference between the pictures comes
    // from the pose. Walk lasts 0.833 s, which puts 0.4 s near the middle of the cycle.
    Outcome result = run({kBoySkeleton, kBoyAtlas, "--armature", "DragonBoy", "--animation", "walk", "--time", "0",
                          "--size", "240x200", "--out", early});
    ASSERT_EQ(result.status, 0) << result.err;
    result = run({kBoySkeleton, kBoyAtlas, "--armature", "DragonBoy", "--animation", "walk", "--time", "0.4", "--size",
                  "240x200", "--out", later});
    ASSERT_EQ(result.status, 0) << result.err;

    engine::Image* first = engine::Image::createWithImageFile(early);
    engine::Image* second = engine::Image::createWithImageFile(later);
    // ASSERT leaves the test here if either picture failed to load; the lines below dereference
    // both pointers.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getWidth(), 240);
    EXPECT_EQ(first->getHeight(), 200);
    Coverage c = coverage(*first);
    // The dragon is about 90 x 120 pixels: a good part of the picture...
    EXPECT_GT(c.opaque, 240 * 200 / 10);
    // ...in its middle (its pictures' boxes are centred, and they have some
    // transparent margin), on a transparent background.
    EXPECT_NEAR(c.midX, 120, 8);
    EXPECT_NEAR(c.midY, 100, 8);
    EXPECT_EQ(first->getPixel(0, 0).a, 0);
    // Walking, it looks different 0.4 s on.
    int differing = 0;
    // Only alpha is compared, so this counts changes in the outline, not in colour. Each
    // comparison adds 0 or 1.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 240; ++x)
            differing += first->getPixel(x, y).a != second->getPixel(x, y).a;
    EXPECT_GT(differing, 200);
}

TEST_F(SkeletonPreviewTest, AMissingPageImageIsReportedAndTheRestDrawn)
{
    // The 5.5 dragon's page picture is not in the test data.
    const std::string out = folder_.file("dragon.png");
    Outcome result = run({kExports + "Dragon_v55/Dragon_ske.json", kExports + "Dragon_v55/Dragon_tex.json", "--size",
                          "64x64", "--out", out});
    // A missing page is a warning: the program still succeeds and writes its picture.
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("Dragon_tex.png' did not load"), std::string::npos) << result.err;
    engine::Image* image = engine::Image::createWithImageFile(out);
    ASSERT_NE(image, nullptr);
    // The file must load, yet hold no opaque pixel, as the only page given has no image to draw
    // from.
    EXPECT_EQ(coverage(*image).opaque, 0);
}

} // namespace
