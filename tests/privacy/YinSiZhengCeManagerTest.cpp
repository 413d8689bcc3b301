// The policy text's conversion from the server's HTML-like text to plain
// lines, and the reading of the server's reply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "privacy/YinSiZhengCeManager.h"
#include "tests/support/GameTestFixture.h"

namespace {

using Pieces = std::vector<std::string>;

TEST(YinSiZhengCeManagerTest, SplitKeepsEmptyPiecesButNotAnEmptyRest)
{
    const struct {
        const char* text;
        const char* separator;
        Pieces pieces;
    } cases[] = {
        {"a</p>b</p>", "</p>", {"a", "b"}},
        {"a</p>b", "</p>", {"a", "b"}},
        {"</p>a", "</p>", {"", "a"}},
        {"a</p></p>b", "</p>", {"a", "", "b"}},
        {"</p>", "</p>", {""}},
        {"", "</p>", {""}},
        {"no separator", "<br/>", {"no separator"}},
        {"x<br/><br/>", "<br/>", {"x", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQie(c.text, c.separator), c.pieces) << c.text;
}

TEST(YinSiZhengCeManagerTest, CleaningDropsTagsAndTurnsEntitiesIntoOneSpace)
{
    const struct {
        const char* line;
        const char* clean;
    } cases[] = {
        {"<strong>Title</strong>", "Title"},
        {"a&nbsp;b", "a b"},
        {"a&amp;&lt;b", "a  b"},
        // A stray ">" before the first tag stays; only "<" to the next ">" goes.
        {"x > y <b>z", "x > y z"},
        // Without a later ">" or ";" the rest stays as it is.
        {"a <b c", "a <b c"},
        {"a & b", "a & b"},
        {"<i>a</i> & b", "a & b"},
        // Tags first, so an entity that a tag split is joined up and replaced.
        {"&am<i>p;x", " x"},
        // An entity pass cannot make a tag: the tags are gone by then.
        {"&lt;b&gt;", " b "},
        {"<<a>>", ">"},
        {"plain text stays byte for byte: \xE4\xB8\xAD", "plain text stays byte for byte: \xE4\xB8\xAD"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQu(c.line), c.clean) << c.line;
}

class YinSiZhengCeDecodeTest : public testsupport::GameTestFixture {};

TEST_F(YinSiZhengCeDecodeTest, ParagraphsAndLineBreaksBecomeLinesEachEndedByALineFeed)
{
    const struct {
        const char* html;
        const char* text;
    } cases[] = {
        // Two paragraphs: word, entity, word; then word, line break, word.
        {"<p>one&nbsp;two</p><p>three<br/>four</p>", "one two\nthree\nfour\n"},
        {"", "\n"},
        {"just text", "just text\n"},
        {"<p>a</p><p></p><p>b</p>", "a\n\nb\n"},
        {"a<br/>", "a\n"},
        // The empty rest after the last line break is no line either.
        {"<p><br/></p>", "\n"},
        {"<p>a<br/><br/>b</p>", "a\n\nb\n"},
    };
    YinSiZhengCeManager* manager = YinSiZhengCeManager::getInstance();
    for (const auto& c : cases) {
        manager->decodeNeiRong(c.html);
        EXPECT_EQ(manager->getYinSiNeiRong(), c.text) << c.html;
    }
}

TEST(YinSiZhengCeManagerTest, OnlyAnObjectWithDataHoldingStringContentIsAPolicy)
{
    const struct {
        const char* body;
        bool policy;
        const char* content;
    } cases[] = {
        {R"({"data":{"p_content":"<p>hi</p>"}})", true, "<p>hi</p>"},
        {R"({"code":200,"data":{"p_type":1,"p_content":""}})", true, ""},
        {R"({"data":{"p_content":"a\u0000b"}})", true, nullptr},
        {R"({"data":{"p_content":7}})", false, nullptr},
        {R"({"data":{"p_content":null}})", false, nullptr},
        {R"({"data":["p_content"]})", false, nullptr},
        {R"({"data":"p_content"})", false, nullptr},
        {R"({"p_content":"top level"})", false, nullptr},
        {R"([{"data":{"p_content":"x"}}])", false, nullptr},
        {R"({"data":{"p_content":"cut)", false, nullptr},
        {"", false, nullptr},
        {"<html>502 Bad Gateway</html>", false, nullptr},
    };
    for (const auto& c : cases) {
        std::optional<std::string> content = YinSiZhengCeManager::parseReply(c.body);
        EXPECT_EQ(content.has_value(), c.policy) << c.body;
        if (content && c.content) {
            EXPECT_EQ(*content, c.content);
        }
    }
    // Text after a NUL comes through whole.
    EXPECT_EQ(YinSiZhengCeManager::parseReply(R"({"data":{"p_content":"a\u0000b"}})").value(), std::string("a\0b", 3));
}

} // namespace
