/*
 * Checks the text form of a settings store in memory, without touching the disk. Entries turned
 * into text must parse back equal, while text that is cut short, malformed or inconsistent must be
 * refused with a reason and leave the caller's entries as they were. The tests reach the parser
 * through a small adapter for strings and share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/settings/SettingsFile.h"

using engine::SettingsFile;
using engine::Value;

namespace {

bool parse(const std::string& text, SettingsFile::Entries& out, std::string& error)
{
    // The length comes from size(), not from a terminator, so a text with NUL bytes inside it
    // reaches the parser whole.
    return SettingsFile::parse(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out, error);
}

SettingsFile::Entries sample()
{
    // One entry of each type. The ampersand is reserved in XML, so the text holds an escaped
    // character as well.
    return {
        {"yinsi_agree", Value(true)},
        {"language", Value(5)},
        {"nick", Value("Tom & Jerry")},
    };
}

} // namespace

TEST(SettingsFileTest, TrickyKeysAndValuesComeBackByteForByte)
{
    // Each text aims at a different hazard of XML: markup characters, text that already looks like
    // an escape, section and comment marks, tabs and line breaks that attribute normalization
    // would turn into spaces, control characters that XML 1.0 mostly forbids, outer blanks and
    // invalid UTF-8.
    const std::string texts[] = {
        "<&>\"'",
        "&amp; is not decoded twice",
        "]]> and <!-- -->",
        "面条 🍜 ñ",
        "\t tab, \n newline, \r return, \r\n both",
        std::string("\x01\x02\x1f\x7f"),
        "  spaces at both ends  ",
        " ",
        "\xff\xfe not UTF-8",
    };
    SettingsFile::Entries entries;
    int n = 0;
    for (const auto& text : texts) {
        // The text is both key and value here; the next line stores it again under a plain key
        // (key0, key1 and so on), which separates trouble with values from trouble with keys.
        entries[text] = Value(text);
        entries["key" + std::to_string(n++)] = Value(text);
    }
    entries["empty"] = Value("");
    entries["min"] = Value(INT_MIN);
    entries["max"] = Value(INT_MAX);
    entries["no"] = Value(false);

    SettingsFile::Entries loaded;
    std::string error;
    ASSERT_TRUE(parse(SettingsFile::serialize(entries), loaded, error)) << error;
    EXPECT_EQ(loaded, entries);
}

TEST(SettingsFileTest, EveryCutShortFileIsRefused)
{
    const std::string whole = SettingsFile::serialize(sample());
    // The loop below relies on this last byte: for a text of 100 bytes it cuts at lengths 0 to 98
    // and leaves out 99, where just the line break is gone.
    ASSERT_EQ(whole.back(), '\n');
    // Only the final line break may go missing.
    for (size_t length = 0; length + 1 < whole.size(); ++length) {
        SettingsFile::Entries out;
        std::string error;
        EXPECT_FALSE(parse(whole.substr(0, length), out, error)) << "cut at " << length;
        // Entries read before the cut must not leak out of a refused parse.
        EXPECT_TRUE(out.empty());
    }
}

TEST(SettingsFileTest, DamagedFilesAreRefusedWithTheReason)
{
    const std::string head = "<?xml version=\"1.0\"?>\n";
    struct Case {
        std::string text;
        const char* reason;
    };
    // Each reason is a fragment looked for in the error. A text that does not end with the closing
    // settings tag counts as cut short even when it is well-formed, as with the lone "other"
    // element; one that does end with it but is broken before that, say by an unclosed comment, is
    // bad XML.
    const Case cases[] = {
        {"", "empty file"},
        {std::string("\0\0\0\0", 4), "cut short"},
        {"\x89PNG garbage", "cut short"},
        {head + "<settings version=\"1\" count=\"0\"/>", "cut short"},
        {head + "<settings version=\"1\" count=\"0\"></settings>trailing", "cut short"},
        {head + "<settings version=\"1\" count=\"0\"><int</settings>", "bad XML"},
        {head + "<prefs version=\"1\" count=\"0\"></prefs><!-- </settings>", "bad XML"},
        {head + "<prefs version=\"1\" count=\"0\"><settings></settings></prefs> </settings>", "bad XML"},
        {head + "<prefs><x>1</x></prefs>\n<!-- --></settings>", "bad XML"},
        {head + "<settings version=\"2\" count=\"0\"></settings>", "unknown version"},
        {head + "<settings version=\"1\"></settings>", "bad count"},
        {head + "<settings version=\"1\" count=\"-1\"></settings>", "bad count"},
        {head + "<settings version=\"1\" count=\"2\"><int key=\"a\" value=\"1\"/></settings>", "count says 2"},
        {head + "<settings version=\"1\" count=\"0\"><int key=\"a\" value=\"1\"/></settings>", "count says 0"},
        {head + "<settings version=\"1\" count=\"1\"><int key=\"a\" value=\"12a\"/></settings>", "bad int"},
        {head + "<settings version=\"1\" count=\"1\"><int key=\"a\" value=\"99999999999\"/></settings>", "bad int"},
        {head + "<settings version=\"1\" count=\"1\"><int key=\"a\" value=\"\"/></settings>", "bad int"},
        {head + "<settings version=\"1\" count=\"1\"><bool key=\"a\" value=\"yes\"/></settings>", "bad bool"},
        {head + "<settings version=\"1\" count=\"1\"><float key=\"a\" value=\"1\"/></settings>", "unknown entry type"},
        {head + "<settings version=\"1\" count=\"1\"><int key=\"a\"/></settings>", "malformed <int>"},
        {head + "<settings version=\"1\" count=\"1\"><int value=\"1\"/></settings>", "malformed <int>"},
        {head + "<settings version=\"1\" count=\"1\"><int key=\"a\" value=\"1\" x=\"\"/></settings>", "malformed"},
        {head + "<settings version=\"1\" count=\"1\"><int key=\"a\" value=\"1\">2</int></settings>", "malformed"},
        {head + "<settings version=\"1\" count=\"1\"><int key=\"\" value=\"1\"/></settings>", "empty key"},
        {head + "<settings version=\"1\" count=\"2\"><int key=\"a\" value=\"1\"/><bool key=\"a\" value=\"true\"/>"
                "</settings>",
         "appears twice"},
        {head + "<settings version=\"1\" count=\"0\">stray text</settings>", "text between entries"},
        {head + "<other/><settings version=\"1\" count=\"0\"></settings>", "outside <settings>"},
        {head + "<other></other>", "cut short"},
        {head + "<other>1</other><!-- </settings> -->", "cut short"},
        {head + "<other version=\"1\" count=\"0\"></other><x></settings>", "bad XML"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting with one entry shows a refusal that clears the map or adds to it: the size must
        // still be 1 afterwards.
        SettingsFile::Entries out{{"untouched", Value(1)}};
        std::string error;
        EXPECT_FALSE(parse(c.text, out, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(out.size(), 1u);
    }
}
