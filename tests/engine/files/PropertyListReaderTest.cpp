/*
 * Feeds property list text to PropertyListReader::parse and checks the Value tree it returns. Good
 * input covers each kind of element, exact string text and a root without the plist wrapper. Bad
 * input must give a null Value and a log line with the reason, which the tests read through a
 * LogCapture. Nesting is tried at the depth limit, just past it and far beyond it.
 */
#include <gtest/gtest.h>

#include "engine/files/PropertyListReader.h"
#include "tests/support/LogCapture.h"

using engine::PropertyListReader;
using engine::Value;

namespace {

// Opens depth arrays and closes them again, so the text is well-formed at any depth and only the
// nesting can have it refused. A depth of 2 gives <plist><array><array></array></array></plist>.
std::string nestedArrays(int depth)
{
    std::string text = "<plist>";
    for (int i = 0; i < depth; ++i)
        text += "<array>";
    for (int i = 0; i < depth; ++i)
        text += "</array>";
    return text + "</plist>";
}

} // namespace

TEST(PropertyListReaderTest, ReadsEveryKindIntoNestedValues)
{
    // The values are chosen for their edges: an integer with spaces and a plus sign, a real with
    // an exponent (-2.5e1 is -25), and base64 split over indented lines that joins to "aGVsbG8=",
    // which is "hello". Dates stay text and data becomes a string.
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>name</key><string>Noodle &amp; Soup</string>
  <key>count</key><integer> +42 </integer>
  <key>negative</key><integer>-7</integer>
  <key>speed</key><real>-2.5e1</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>when</key><date>2024-01-02T03:04:05Z</date>
  <key>blob</key><data>
    aGVs
    bG8=
  </data>
  <key>list</key>
  <array>
    <dict><key>id</key><string>hello</string><key>info</key><string>面条</string></dict>
    <array/>
    <string></string>
  </array>
</dict>
</plist>)";
    Value root = PropertyListReader::parse(text);
    ASSERT_EQ(root.getType(), Value::Type::Map);
    const auto& map = root.asValueMap();
    EXPECT_EQ(map.size(), 9u);
    EXPECT_EQ(map.at("name"), Value("Noodle & Soup"));
    EXPECT_EQ(map.at("count"), Value(42));
    EXPECT_EQ(map.at("negative"), Value(-7));
    EXPECT_EQ(map.at("speed"), Value(-25.0));
    EXPECT_EQ(map.at("on"), Value(true));
    EXPECT_EQ(map.at("off"), Value(false));
    EXPECT_EQ(map.at("when"), Value("2024-01-02T03:04:05Z"));
    EXPECT_EQ(map.at("blob"), Value("hello"));
    const auto& list = map.at("list").asValueVector();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asValueMap().at("info").asString(), "面条");
    // An empty array and an empty string must keep their kinds; a null Value stands for failure.
    EXPECT_EQ(list[1].getType(), Value::Type::Vector);
    EXPECT_TRUE(list[1].asValueVector().empty());
    EXPECT_EQ(list[2], Value(""));
}

TEST(PropertyListReaderTest, KeepsStringTextExactly)
{
    struct Case {
        const char* xml;
        std::string expected;
    };
    // Whitespace is kept even when it is the whole string, text on both sides of a CDATA section
    // joins up with it, and character references are resolved: &#x41; is A.
    const Case cases[] = {
        {"<plist><string>  padded  </string></plist>", "  padded  "},
        {"<plist><string> </string></plist>", " "},
        {"<plist><string><![CDATA[<b>&]]></string></plist>", "<b>&"},
        {"<plist><string>a<![CDATA[b]]>c</string></plist>", "abc"},
        {"<plist><string>line\none</string></plist>", "line\none"},
        {"<plist><string>&#x41;&lt;&gt;&quot;</string></plist>", "A<>\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(PropertyListReader::parse(std::string(c.xml)), Value(c.expected));
    }
}

TEST(PropertyListReaderTest, AcceptsAnArrayRootWithoutThePlistWrapper)
{
    // Without the wrapper the array itself is the root. When the wrapper is present it must hold
    // exactly one element, as the "holds 0" and "holds 2" rows of the next test show.
    Value root = PropertyListReader::parse(std::string("<array><integer>1</integer><integer>2</integer></array>"));
    ASSERT_EQ(root.getType(), Value::Type::Vector);
    EXPECT_EQ(root.asValueVector().size(), 2u);
}

TEST(PropertyListReaderTest, MalformedInputGivesNullAndSaysWhy)
{
    struct Case {
        std::string input;
        const char* logged;
    };
    // Some rows are broken XML, others well-formed XML that breaks the property list rules. A key
    // followed by another key has no value, 99999999999 does not fit a 32-bit int, and "@@@@" has
    // a valid base64 length but no valid characters. The row with a zero byte gives its length, as
    // the text would otherwise end at once.
    const Case cases[] = {
        {"", "empty input"},
        {"this is not xml", "bad XML"},
        {std::string("\0\xff\xfe<\x01", 5), "bad XML"},
        {"<plist><dict><key>a</key>", "bad XML"},
        {"<plist><dict><key>a</key></dict></plist>", "key \"a\" has no value"},
        {"<plist><dict><key>a</key><key>b</key><true/></dict></plist>", "key \"a\" has no value"},
        {"<plist><dict><string>x</string></dict></plist>", "without a key"},
        {"<plist><dict><key>a</key><float>1</float></dict></plist>", "unknown element <float>"},
        {"<plist><integer>12x</integer></plist>", "bad integer"},
        {"<plist><integer></integer></plist>", "bad integer"},
        {"<plist><integer>99999999999</integer></plist>", "bad integer"},
        {"<plist><real>1.5.2</real></plist>", "bad real"},
        {"<plist><string>a<b/></string></plist>", "<string> holds elements"},
        {"<plist><key><x/></key></plist>", "holds elements"},
        {"<plist><dict><key><x/></key><true/></dict></plist>", "<key> holds elements"},
        {"<plist><data>@@@@</data></plist>", "bad base64"},
        {"<plist></plist>", "holds 0 elements"},
        {"<plist><true/><false/></plist>", "holds 2 elements"},
        {"<unknown/>", "unknown element <unknown>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        testsupport::LogCapture capture;
        EXPECT_TRUE(PropertyListReader::parse(c.input, "lang.xml").isNull());
        // The first captured line is printed when the check fails; the empty test guards the index
        // in case nothing was logged.
        EXPECT_TRUE(capture.contains(c.logged)) << (capture.lines().empty() ? "" : capture.lines()[0]);
        // The source name passed to parse has to appear in the log, so that a bad file can be
        // found.
        EXPECT_TRUE(capture.contains("lang.xml"));
    }
}

TEST(PropertyListReaderTest, RefusesNestingBeyondTheLimitWithoutExhaustingTheStack)
{
    // The limit itself is still accepted, and the plist wrapper does not count towards it.
    EXPECT_EQ(PropertyListReader::parse(nestedArrays(PropertyListReader::kMaxDepth)).getType(), Value::Type::Vector);

    // One level too many pins the boundary. 200000 levels would overrun the stack if the reader
    // went down through all of them before checking the depth.
    for (int depth : {PropertyListReader::kMaxDepth + 1, 200000}) {
        testsupport::LogCapture capture;
        EXPECT_TRUE(PropertyListReader::parse(nestedArrays(depth)).isNull()) << depth;
        EXPECT_TRUE(capture.contains("nested deeper than"));
    }
}
