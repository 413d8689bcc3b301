/*
 * Checks that a font description in text form is read into line metrics, page paths, glyphs and
 * kerning, and that damaged text gives null plus a logged reason. The shared description is used
 * in two ways: written to the content folder and loaded by path, or edited in memory and handed to
 * createWithText. The log lines captured by the fixture link each refusal to its cause, so they
 * are cleared before each damaged text is tried.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/BitmapFont.h"
#include "tests/engine/scene/BitmapFontFiles.h"
#include "tests/support/SceneRenderFixture.h"

namespace {

using engine::BitmapFont;
using engine::Rect;

class BitmapFontTest : public testsupport::SceneRenderFixture {};

TEST_F(BitmapFontTest, ReadsTheTextForm)
{
    write("fonts/test.fnt", widgettest::kTestFnt);
    BitmapFont* font = BitmapFont::getOrLoad("fonts/test.fnt");
    ASSERT_TRUE(font) << (logs.lines().empty() ? "" : logs.lines().back());
    EXPECT_FLOAT_EQ(font->getLineHeight(), 20);
    EXPECT_FLOAT_EQ(font->getBase(), 16);
    EXPECT_EQ(font->getScaleW(), 32);
    EXPECT_EQ(font->getScaleH(), 16);
    // Pages are found next to the .fnt file.
    ASSERT_EQ(font->getPageFiles().size(), 1u);
    EXPECT_EQ(font->getPageFiles()[0], (content.path() / "fonts" / "test_0.png").string());

    EXPECT_EQ(font->getGlyphCount(), 3u);
    // Glyphs are looked up by code point and a missing one gives null, as for Z below, so the
    // pointer is asserted before its fields are read.
    const BitmapFont::Glyph* a = font->getGlyph(U'A');
    ASSERT_TRUE(a);
    EXPECT_EQ(a->rect, Rect(0, 0, 8, 10));
    EXPECT_FLOAT_EQ(a->xOffset, 1);
    EXPECT_FLOAT_EQ(a->yOffset, 2);
    EXPECT_FLOAT_EQ(a->xAdvance, 10);
    EXPECT_EQ(font->getGlyph(U'Z'), nullptr);
    // Kerning belongs to an ordered pair: A then B gives -2, while B then A has no entry and gives
    // 0.
    EXPECT_FLOAT_EQ(font->getKerning(U'A', U'B'), -2);
    EXPECT_FLOAT_EQ(font->getKerning(U'B', U'A'), 0);

    // Parsed once, then found by its path.
    EXPECT_EQ(BitmapFont::getOrLoad("fonts/test.fnt"), font);
    // Windows line ends and no kerning section are fine too.
    std::string crlf;
    // Cuts the text just before the kerning section, then turns each \n into \r\n; the three chars
    // must survive both changes.
    for (char c : widgettest::kTestFnt.substr(0, widgettest::kTestFnt.find("kernings")))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    engine::RefPtr<BitmapFont> plain = BitmapFont::createWithText(crlf, "", "crlf.fnt");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getGlyphCount(), 3u);
    EXPECT_EQ(plain->getPageFiles()[0], "test_0.png");
}

TEST_F(BitmapFontTest, RefusesDamagedFilesWithALogLine)
{
    const std::string& good = widgettest::kTestFnt;
    // Edits a copy at the first match only. The text sought must occur, because replace throws
    // when given npos. With "x=8 " made "x=30 ", B spans 30 to 36 on a page 32 wide.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "no common line"},
        {"garbage", "\x89PNG\r\n\x1a\n\x00\x01garbage", "no common line"},
        {"binary form", "BMF\x03\x01\x00", "binary"},
        {"truncated in the chars", good.substr(0, good.find("char id=66")), "only 1 of 3 chars"},
        {"truncated inside a char line", good.substr(0, good.find("xadvance=7")), "without xadvance"},
        {"no page", replaced("page id=0 file=\"test_0.png\"\n", ""), "no page"},
        {"page without file", replaced("file=\"test_0.png\"", ""), "without file"},
        {"unclosed quote", replaced("file=\"test_0.png\"", "file=\"test_0.png"), "unclosed quote"},
        {"char outside the page", replaced("x=8 ", "x=30 "), "outside"},
        {"negative size", replaced("width=8 ", "width=-8 "), "width=-8"},
        {"number with junk", replaced("xadvance=10 ", "xadvance=1o "), "xadvance=1o"},
        {"huge line height", replaced("lineHeight=20", "lineHeight=99999999999"), "lineHeight"},
        {"char on a missing page", replaced("xadvance=10    page=0", "xadvance=10    page=3"), "page 3"},
        {"pages miscounted", replaced("pages=1", "pages=2"), "2 pages"},
        {"char before common", "char id=65 x=0 y=0 width=1 height=1 xadvance=1\n" + good, "before the common"},
        {"second common shrinking the page", good + "common lineHeight=20 scaleW=4 scaleH=4\n", "common given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        EXPECT_EQ(BitmapFont::createWithText(c.text, "", "bad.fnt"), nullptr);
        // One refusal logs exactly one line. This is an assertion because front() below needs a
        // line to exist.
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_TRUE(logs.contains("bad.fnt is malformed")) << logs.lines().front();
        EXPECT_TRUE(logs.contains(c.reason)) << logs.lines().front();
    }

    logs.clear();
    EXPECT_EQ(BitmapFont::getOrLoad("fonts/none.fnt"), nullptr);
    EXPECT_TRUE(logs.contains("fonts/none.fnt"));
}

} // namespace
