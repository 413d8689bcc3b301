/*
 * Parses a known sample atlas and checks the fields a caller reads from it, then feeds the parser
 * a table of broken atlases. In the good case regions are looked up by name, covering an
 * untrimmed, a trimmed and a rotated one as well as a name that is absent. In the bad cases parse
 * must give nothing back and log a single line that names both the file and the fault. The log
 * capture has to exist before parse runs, or that line would be missed.
 */
#include "engine/skeleton/TextureAtlasParser.h"

#include <gtest/gtest.h>

#include "tests/engine/skeleton/SampleSkeleton.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::TextureAtlasParser;

TEST(TextureAtlasParserTest, ReadsTheSampleAtlas)
{
    auto atlas = TextureAtlasParser::parse(skeletontest::readData("sample_tex.json"));
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->name, "sample");
    EXPECT_EQ(atlas->imagePath, "sample_tex.png");
    EXPECT_EQ(atlas->width, 64);
    EXPECT_EQ(atlas->height, 32);
    EXPECT_EQ(atlas->scale, 1);
    ASSERT_EQ(atlas->regions.size(), 4u);

    const auto* stick = atlas->findRegion("stick_flat");
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->y, 10);
    EXPECT_EQ(stick->height, 4);
    // Untrimmed: the frame is the region itself.
    EXPECT_EQ(stick->frameWidth, 40);
    EXPECT_EQ(stick->frameHeight, 4);
    EXPECT_FALSE(stick->rotated);

    // A trimmed region: the stored picture is 8 wide but its frame is 16, so the two widths have
    // to be kept apart.
    const auto* dot = atlas->findRegion("dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->frameWidth, 16);
    EXPECT_EQ(dot->width, 8);
    EXPECT_TRUE(atlas->findRegion("flag")->rotated);
    EXPECT_EQ(atlas->findRegion("nothing"), nullptr);
}

// One broken atlas and a piece of the message it must cause. The piece is searched for as a
// substring, so the wording around it may change without touching the table.
struct BadAtlas {
    const char* json;
    const char* logged;
};

class TextureAtlasParserRefuses : public testing::TestWithParam<BadAtlas> {};

TEST_P(TextureAtlasParserRefuses, WithOneLogLine)
{
    testsupport::LogCapture capture;
    EXPECT_FALSE(TextureAtlasParser::parse(GetParam().json, "bad_tex.json"));
    // Asserted rather than expected, because lines()[0] is read next and needs an entry. A second
    // line would mean that one bad atlas was reported twice.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("bad_tex.json"), std::string::npos) << capture.lines()[0];
    EXPECT_NE(capture.lines()[0].find(GetParam().logged), std::string::npos) << capture.lines()[0];
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, TextureAtlasParserRefuses,
    testing::Values(
        BadAtlas{R"({"imagePath": "a.png", "SubTexture": [)", "not JSON"}, BadAtlas{R"("a.png")", "not an object"},
        BadAtlas{R"({"SubTexture": []})", "\"imagePath\" is missing"},
        BadAtlas{R"({"imagePath": ""})", "\"imagePath\" is empty"},
        BadAtlas{R"({"imagePath": "a.png", "SubTexture": {}})", "not an array"},
        BadAtlas{R"({"imagePath": "a.png", "SubTexture": [7]})", "not an object"},
        BadAtlas{R"({"imagePath": "a.png", "SubTexture": [{"x": 0, "y": 0, "width": 1, "height": 1}]})",
                 "\"name\" is missing"},
        BadAtlas{R"({"imagePath": "a.png", "SubTexture": [{"name": "p", "x": 0, "y": 0, "height": 1}]})",
                 "\"width\" is missing"},
        BadAtlas{R"({"imagePath": "a.png", "SubTexture": [{"name": "p", "x": -1, "y": 0, "width": 1, "height": 1}]})",
                 "negative"},
        BadAtlas{R"({"imagePath": "a.png", "SubTexture": [{"name": "p", "x": 0, "y": 0, "width": 1, "height": 1,
                     "frameWidth": -4}]})",
                 "negative frame size"},
        BadAtlas{R"({"imagePath": "a.png", "SubTexture": [{"name": "p", "x": 0, "y": 0, "width": 1, "height": 1,
                     "rotated": "yes"}]})",
                 "not a boolean"},
        BadAtlas{R"({"imagePath": "a.png", "SubTexture": [{"name": "p", "x": 0, "y": 0, "width": 1, "height": 1},
                     {"name": "p", "x": 1, "y": 0, "width": 1, "height": 1}]})",
                 "second SubTexture named 'p'"},
        BadAtlas{R"({"imagePath": "a.png", "scale": 0})", "\"scale\" must be above 0"}));

} // namespace
