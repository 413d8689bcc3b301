/*
 * Checks the size, glyph count, pixels and failure handling of a label built from the shared test
 * font. SetUp writes both the font description and a page picture that matches its glyph
 * rectangles, so each test can create labels by path. Layout is checked through numbers alone, and
 * drawing by rendering the label into an image and sampling pixels at glyph edges.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/BitmapLabel.h"
#include "tests/engine/scene/BitmapFontFiles.h"
#include "tests/support/SceneRenderFixture.h"

namespace {

using engine::BitmapLabel;
using engine::Color4B;
using engine::Size;
using testsupport::near;

using namespace testsupport::colours;

class BitmapLabelTest : public testsupport::SceneRenderFixture {
protected:
    void SetUp() override
    {
        SceneRenderFixture::SetUp();
        write("fonts/test.fnt", widgettest::kTestFnt);
        // The two blocks match the char lines of the font: A fills x 0..7, rows 0..9, and B fills
        // x 8..13, rows 0..11. The rest is clear, so a wrong source rectangle shows up as a wrong
        // colour.
        writePicture("fonts/test_0.png", 32, 16, [](int x, int y) {
            if (x < 8 && y < 10)
                return kWhite;
            if (x >= 8 && x < 14 && y < 12)
                return kGreen;
            return kClear;
        });
    }
};

TEST_F(BitmapLabelTest, SizeComesFromTheAdvancesAndTheLineHeight)
{
    struct Case {
        const char* text;
        Size size;
        size_t quads;
    } cases[] = {
        {"", Size(0, 0), 0},
        {"A", Size(10, 20), 1},
        {"AB", Size(15, 20), 2},  // 10 + 7, kerned by -2
        {"A B", Size(22, 20), 2}, // the space only advances
        {"AB\nA", Size(15, 40), 3},
        {"A?\xFF", Size(10, 20), 1}, // characters the font lacks are skipped
    };
    BitmapLabel* label = BitmapLabel::create("", "fonts/test.fnt");
    ASSERT_TRUE(label) << (logs.lines().empty() ? "" : logs.lines().back());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // One label takes all the texts in turn, so size and glyph count must be worked out
        // afresh, also when the text shrinks. For "AB\nA" the widest line gives 15 and two lines
        // of 20 give 40.
        label->setString(c.text);
        EXPECT_EQ(label->getContentSize(), c.size);
        EXPECT_EQ(label->getGlyphCount(), c.quads);
    }
}

TEST_F(BitmapLabelTest, DrawsEachGlyphFromThePageAtItsOffset)
{
    BitmapLabel* label = BitmapLabel::create("AB\nB", "fonts/test.fnt");
    ASSERT_TRUE(label);
    label->setAnchorPoint({0, 0});
    engine::RefPtr<engine::Image> image = drawAlone(*label, 20, 40);
    ASSERT_TRUE(image);
    // First line: A at x 1..8, rows 2..11; B at x 8 (10 - 2) .. 13, rows 0..11.
    EXPECT_TRUE(near(image->getPixel(1, 2), kWhite));
    EXPECT_TRUE(near(image->getPixel(6, 11), kWhite));
    EXPECT_TRUE(near(image->getPixel(0, 5), kClear));
    EXPECT_TRUE(near(image->getPixel(4, 1), kClear));
    EXPECT_TRUE(near(image->getPixel(4, 12), kClear));
    EXPECT_TRUE(near(image->getPixel(10, 0), kGreen));
    EXPECT_TRUE(near(image->getPixel(13, 11), kGreen));
    EXPECT_TRUE(near(image->getPixel(15, 5), kClear));
    // Second line, one line height lower: B at x 0..5, rows 20..31.
    EXPECT_TRUE(near(image->getPixel(0, 20), kGreen));
    EXPECT_TRUE(near(image->getPixel(5, 31), kGreen));
    EXPECT_TRUE(near(image->getPixel(3, 33), kClear));

    // Tint and opacity apply to every glyph.
    label->setColor(engine::Color3B(255, 0, 0));
    label->setOpacity(128);
    image = drawAlone(*label, 20, 40);
    EXPECT_TRUE(near(image->getPixel(3, 5), Color4B(255, 0, 0, 128)));
    // The green of B times the red tint is black, still at alpha 128, which tells a tinted glyph
    // from a clear pixel.
    EXPECT_TRUE(near(image->getPixel(2, 25), Color4B(0, 0, 0, 128)));
}

TEST_F(BitmapLabelTest, MissingFontOrPageGivesNoLabel)
{
    EXPECT_EQ(BitmapLabel::create("1", "fonts/none.fnt"), nullptr);
    EXPECT_TRUE(logs.contains("fonts/none.fnt"));

    std::string fnt = widgettest::kTestFnt;
    // 10 is the length of the replaced file name. The text "1" has no glyph in this font, yet the
    // missing page already makes create fail.
    fnt.replace(fnt.find("test_0.png"), 10, "gone_0.png");
    write("fonts/gone.fnt", fnt);
    logs.clear();
    EXPECT_EQ(BitmapLabel::create("1", "fonts/gone.fnt"), nullptr);
    EXPECT_TRUE(logs.contains("gone_0.png"));
}

} // namespace
