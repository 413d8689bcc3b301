/*
 * Measures text layout and checks drawn pixels. A test builds a label, usually through label(),
 * then either reads its line count, line widths and content size, or renders it with drawn() and
 * searches the image for ink. Expected sizes come from measuring other labels instead of fixed
 * numbers, so layout checks follow the metrics of the font in use. The later tests watch the
 * label's render count and textures, which change when it is drawn in a frame or when
 * updateTextures() is called directly.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/FontCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Utf8.h"
#include "tests/support/SceneRenderFixture.h"

namespace {

using engine::Label;
using engine::RefPtr;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;
using testsupport::near;

class LabelTest : public testsupport::SceneRenderFixture {
protected:
    // A width or height of 0 leaves that side open: the text is not wrapped, or the label grows as
    // tall as its lines need. The size stays at 24 so that measurements from two labels can be
    // compared.
    static Label* label(const std::string& text, float width = 0, float height = 0)
    {
        return Label::createWithSystemFont(text, "Arial", 24, Size(width, height));
    }

    // Leftmost and rightmost columns with ink, or (-1, -1).
    static std::pair<int, int> inkColumns(const engine::Image& image)
    {
        int first = -1, last = -1;
        // Columns form the outer loop, so the first hit is the leftmost column and the latest hit
        // the rightmost. Any alpha above 0 counts, which includes the faint edges of smoothed
        // glyphs.
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixel(x, y).a > 0) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
        return {first, last};
    }

    // Changes the label's anchor to its bottom-left corner, so that the text extends right and up
    // from its position. The casts drop fractions, so a width of 57.6 gives 57 + 2 = 59 columns
    // and the last partial column still fits.
    RefPtr<engine::Image> drawn(Label& l)
    {
        l.setAnchorPoint({0, 0});
        return drawAlone(l, int(l.getContentSize().width) + 2, int(l.getContentSize().height) + 2);
    }
};

TEST_F(LabelTest, HeightGrowsByOneLineHeightPerLine)
{
    // Empty text has no line at all and therefore no height. A trailing newline opens one more,
    // empty line, so "noodles\n" has two, and "\r\n" is one break, not two.
    struct Case {
        const char* text;
        int lines;
    } cases[] = {{"", 0}, {"pan", 1}, {"pan\nfeast", 2}, {"pan\n\nfeast", 3}, {"noodles\n", 2}, {"a\r\nb", 2}};
    const float lineHeight = label("x")->getLineHeight();
    // Stops the test if the line height is useless: with 0, each height comparison below would
    // hold for any line count.
    ASSERT_GT(lineHeight, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* l = label(c.text);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->getStringNumLines(), c.lines);
        EXPECT_FLOAT_EQ(l->getContentSize().height, lineHeight * float(c.lines));
    }
    // The width is the widest line's.
    Label* wide = label("pan\nfeast");
    Label* feast = label("feast");
    EXPECT_FLOAT_EQ(wide->getContentSize().width, feast->getContentSize().width);
}

TEST_F(LabelTest, WrapsBetweenWordsWithinTheWidth)
{
    // The wrapping width is derived from these two measurements. If one word took 80 and two with
    // their space 170, the midpoint would be 125: enough for one word, too little for two.
    const float wordWidth = label("noodle")->getContentSize().width;
    const float twoWords = label("noodle noodle")->getContentSize().width;
    ASSERT_GT(twoWords, wordWidth * 2);

    // Room for one word but not two: one word per line, none cut.
    Label* l = label("noodle noodle noodle", (wordWidth + twoWords) / 2);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->getStringNumLines(), 3);
    // Each line is exactly as wide as the bare word, so the space at a break adds nothing to the
    // line's width.
    for (float w : l->getLineWidths())
        EXPECT_FLOAT_EQ(w, wordWidth);
    // With a width given, the content keeps that width even though its lines are narrower.
    EXPECT_FLOAT_EQ(l->getContentSize().width, (wordWidth + twoWords) / 2);

    // Room for two.
    EXPECT_EQ(label("noodle noodle noodle", twoWords + 1)->getStringNumLines(), 2);
}

TEST_F(LabelTest, OverlongWordsAndTextWithoutSpacesBreakWhereTheyOverflow)
{
    // None of these texts has a space to break at, so the breaks must fall inside a word or
    // between characters.
    struct Case {
        const char* name;
        std::string text;
        float width;
    } cases[] = {
        {"long word", "supercalifragilisticexpialidocious", 80},
        {"chinese", "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C",
         60}, // 你好世界你好世界
        {"thai", "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5\xE0\xB8\x84\xE0\xB8\xA3"
                 "\xE0\xB8\xB1\xE0\xB8\x9A\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5",
         50}, // สวัสดีครับสวัสดี
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Measured without a width limit, as the reference for the sum of the wrapped lines.
        const float unwrapped = label(c.text)->getContentSize().width;
        Label* l = label(c.text, c.width);
        ASSERT_TRUE(l);
        EXPECT_GT(l->getStringNumLines(), 1);
        float total = 0;
        // A line may fill the width but not pass it, and a width of 0 would mean that a break had
        // produced an empty line.
        for (float w : l->getLineWidths()) {
            EXPECT_LE(w, c.width);
            EXPECT_GT(w, 0);
            total += w;
        }
        // Nothing lost and nothing doubled by the breaks.
        EXPECT_NEAR(total, unwrapped, 2.0f * float(l->getStringNumLines()));
    }
}

TEST_F(LabelTest, TextAreaSizedFromTheRenderedHeight)
{
    // The policy viewer's steps: 640 wide and as tall as needed, read the
    // height, then give the area 50 more.
    std::string policy;
    // Forty sentences are far more than three lines of 640 can hold, so the height really comes
    // from wrapping.
    for (int i = 0; i < 40; ++i)
        policy += "We keep no data about the child who plays. ";
    Label* info = label("x");
    // The area is set before the text: width fixed, height 0, so the later setString() has to lay
    // the text out again and find the height itself.
    info->setDimensions(640, 0);
    info->setString(policy);
    const Size first = info->getContentSize();
    EXPECT_FLOAT_EQ(first.width, 640);
    EXPECT_GT(info->getStringNumLines(), 3);
    EXPECT_FLOAT_EQ(first.height, info->getLineHeight() * float(info->getStringNumLines()));

    info->setDimensions(640, first.height + 50);
    // Once both sides are given, the content size is exactly the area, whatever the text needs.
    EXPECT_EQ(info->getContentSize(), Size(640, first.height + 50));

    // The text keeps to the top of the taller area.
    info->setAnchorPoint({0, 0});
    RefPtr<engine::Image> image = drawAlone(*info, 642, int(first.height) + 52);
    ASSERT_TRUE(image);
    // Rows count from the top of the image, so this ends as the lowest row with ink. For a text
    // height of 280 and a line height of 28 it must lie between 252 and 282. Text placed at the
    // bottom of the area would end about 50 rows lower.
    int lastInkRow = -1;
    for (int y = 0; y < image->getHeight(); ++y)
        for (int x = 0; x < image->getWidth(); ++x)
            if (image->getPixel(x, y).a > 0)
                lastInkRow = y;
    EXPECT_GT(lastInkRow, int(first.height) - int(info->getLineHeight()));
    EXPECT_LT(lastInkRow, int(first.height) + 2);
}

TEST_F(LabelTest, EachCharacterComesFromTheFirstFontThatHasIt)
{
    struct Case {
        const char* name;
        char32_t character;
        const char* fontFile;
    } cases[] = {
        {"latin", U'a', "DejaVuSans.ttf"},
        {"arabic", U'\u0628', "DejaVuSans.ttf"},
        {"chinese", U'\u4E2D', "wqy-microhei.ttc"},
        {"japanese kana", U'\u3042', "wqy-microhei.ttc"},
        {"korean", U'\uD55C', "wqy-microhei.ttc"},
        {"thai", U'\u0E01', "Loma.ttf"},
    };
    engine::FontCache& fonts = engine::FontCache::getInstance();
    // The chain lists the fonts in the order they are tried, and pickFont() returns an index into
    // it. The count is asserted first because the cases below expect characters from three
    // different files.
    const auto& chain = fonts.getChain(fonts.resolveFontFile("Arial"), 24);
    ASSERT_EQ(chain.size(), 3u) << "a fallback font is not installed (scripts/setup.sh)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = fonts.getFontFile(chain[engine::FontCache::pickFont(chain, c.character)]);
        // Only part of the path is compared, so the folder where the fonts are installed does not
        // matter.
        EXPECT_NE(file.find(c.fontFile), std::string::npos) << file;
    }
}

TEST_F(LabelTest, TextInOtherScriptsRendersInk)
{
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"chinese", "\xE9\x9D\xA2\xE6\x9D\xA1"},                                         // 面条
        {"thai", "\xE0\xB8\x81\xE0\xB9\x8B\xE0\xB8\xA7\xE0\xB8\xA2\xE0\xB9\x80\xE0\xB8\x95\xE0\xB8\xB5\xE0\xB9\x8B\xE0\xB8\xA2\xE0\xB8\xA7"}, // ก๋วยเตี๋ยว
        {"arabic", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"},                         // مرحبا
        {"korean", "\xEA\xB5\xAD\xEC\x88\x98"},                                         // 국수
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* l = label(c.text);
        ASSERT_TRUE(l);
        // An assertion, because an almost empty label would make the image check below
        // meaningless.
        ASSERT_GT(l->getContentSize().width, 10);
        RefPtr<engine::Image> image = drawn(*l);
        ASSERT_TRUE(image);
        // A pixel count shows that something was drawn, not which glyphs. The choice of font has
        // its own test above.
        EXPECT_GT(testsupport::coveredPixels(*image), 40);
    }
}

TEST_F(LabelTest, DrawnInTextColourTimesTintAndOpacity)
{
    Label* l = label("\xE2\x96\x88"); // a full block: solid ink
    ASSERT_TRUE(l);
    // Text colour and tint multiply per channel: green is 255 * 128 / 255 = 128, and blue is 0 *
    // 255 / 255 = 0. Opacity goes to alpha alone, so the expected red stays 255 at alpha 128.
    l->setTextColor(engine::Color4B(255, 255, 0, 255));
    l->setColor(engine::Color3B(255, 128, 255));
    l->setOpacity(128);
    RefPtr<engine::Image> image = drawn(*l);
    ASSERT_TRUE(image);
    const engine::Size size = l->getContentSize();
    // The block fills the middle of the label, so this pixel is clear of smoothed edges.
    EXPECT_TRUE(near(image->getPixel(int(size.width / 2), int(size.height / 2)), engine::Color4B(255, 128, 0, 128)));
}

TEST_F(LabelTest, HorizontalAlignmentPlacesEachLine)
{
    // The area is 300 wider than the letter, so its left edge belongs near 0, 150 or 300. The
    // ranges leave room for the blank margin that a glyph carries at its sides.
    struct Case {
        TextHAlignment alignment;
        int minLeft, maxLeft;
    } cases[] = {{TextHAlignment::Left, 0, 4}, {TextHAlignment::Center, 140, 160}, {TextHAlignment::Right, 290, 310}};
    const int inkWidth = int(label("I")->getContentSize().width);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        Label* l = Label::createWithSystemFont("I", "", 24, Size(300 + float(inkWidth), 0), c.alignment);
        ASSERT_TRUE(l);
        RefPtr<engine::Image> image = drawn(*l);
        ASSERT_TRUE(image);
        int left = inkColumns(*image).first;
        EXPECT_GE(left, c.minLeft);
        EXPECT_LE(left, c.maxLeft);
    }
}

TEST_F(LabelTest, PictureIsRenderedAgainOnlyWhenTheLayoutChanges)
{
    Label* l = label("9");
    scene()->addChild(l);
    // The first frame renders the picture. The second shows that an unchanged label is not
    // rendered again.
    advanceFrames(2);
    EXPECT_EQ(l->getRenderCount(), 1u);
    ASSERT_EQ(l->getTextures().size(), 1u);
    engine::Texture* first = l->getTextures().front().get();

    // Setting the same text is no change, and colour, opacity and position are applied to the
    // finished picture, so the count and the texture object must stay as they are.
    l->setString("9");
    l->setTextColor(engine::Color4B(255, 0, 0, 255));
    l->setOpacity(100);
    l->setPosition(30, 40);
    advanceFrames(2);
    EXPECT_EQ(l->getRenderCount(), 1u);
    EXPECT_EQ(l->getTextures().front().get(), first);

    struct Change {
        const char* name;
        void (*apply)(Label&);
    } changes[] = {
        {"text", [](Label& x) { x.setString("8"); }},
        {"size", [](Label& x) { x.setSystemFontSize(30); }},
        {"area", [](Label& x) { x.setDimensions(200, 0); }},
        {"alignment", [](Label& x) { x.setHorizontalAlignment(TextHAlignment::Right); }},
        {"font", [](Label& x) { x.setSystemFontName("DejaVu Sans Bold"); }},
    };
    // The changes pile up on one label, so the count goes 2, 3, 4, 5, 6. Two frames per change
    // would expose a label that renders in each frame.
    unsigned expected = 1;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply(*l);
        advanceFrames(2);
        EXPECT_EQ(l->getRenderCount(), ++expected);
    }
}

TEST_F(LabelTest, TallTextIsSplitIntoStripsThatLineUp)
{
    std::string text;
    // The last newline adds a line, giving 121. At more than 20 per line that is over 2420, safely
    // past the 2048 asserted below.
    for (int i = 0; i < 120; ++i)
        text += "line\n";
    Label* l = label(text);
    ASSERT_TRUE(l);
    ASSERT_GT(l->getContentSize().height, 2048);
    l->setAnchorPoint({0, 0});
    // Renders the strips directly, without putting the label in a scene or running a frame.
    l->updateTextures(*renderer);
    ASSERT_GE(l->getTextures().size(), 2u);
    int rows = 0;
    for (const auto& strip : l->getTextures())
        rows += strip->getPixelsHigh();
    // The strip heights add up to the full height rounded up, so no row is missing or repeated
    // between strips.
    EXPECT_EQ(rows, int(std::ceil(l->getContentSize().height)));
}

TEST_F(LabelTest, BrokenTextAndFontsDoNotStopTheGame)
{
    // Invalid UTF-8 shows replacement characters.
    Label* l = label("ok\xFF\xC3(");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->getStringNumLines(), 1);
    EXPECT_GT(l->getContentSize().width, label("ok(")->getContentSize().width);
    // A sequence cut short gives one replacement for each of its bytes, here two, not one for the
    // whole.
    EXPECT_EQ(engine::Utf8::decode("a\xE4\xBD"), (std::u32string{U'a', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(engine::Utf8::decode("\xC0\x80\xED\xA0\x80"), std::u32string(5, 0xFFFD)); // overlong, surrogate

    // A file that does not exist gives no label, while one that exists but cannot be read as a
    // font still gives a usable label. Both leave a message in the log.
    EXPECT_EQ(Label::createWithTTF("x", "fonts/none.ttf", 20), nullptr);
    EXPECT_TRUE(logs.contains("fonts/none.ttf"));
    write("fonts/bad.ttf", "not a font");
    Label* bad = Label::createWithTTF("x", "fonts/bad.ttf", 20);
    ASSERT_TRUE(bad); // drawn with the fallbacks
    EXPECT_GT(bad->getContentSize().width, 0);
    EXPECT_TRUE(logs.contains("cannot open"));
}

} // namespace
