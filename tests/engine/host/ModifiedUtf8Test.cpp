#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/host/detail/ModifiedUtf8.h"

using engine::ModifiedUtf8;

namespace {

struct Pair {
    const char* what;
    std::string utf8;
    std::string modified;
};

TEST(ModifiedUtf8Test, ConvertsBothWays)
{
    const Pair pairs[] = {
        {"ASCII", "https://example.org/?a=1&b=2", "https://example.org/?a=1&b=2"},
        {"two and three byte forms are shared", "caf\xC3\xA9 \xE4\xB8\xAD", "caf\xC3\xA9 \xE4\xB8\xAD"},
        {"NUL is C0 80", std::string("a\0b", 3), "a\xC0\x80" "b"},
        // U+1F35C (steaming bowl) is the surrogate pair D83C DF5C.
        {"past U+FFFF as two surrogates", "\xF0\x9F\x8D\x9C", "\xED\xA0\xBC\xED\xBD\x9C"},
        {"the last character", "\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},
        {"empty", "", ""},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.what);
        size_t replaced = 99;
        EXPECT_EQ(ModifiedUtf8::fromUtf8(pair.utf8, &replaced), pair.modified);
        EXPECT_EQ(replaced, 0u);
        EXPECT_EQ(ModifiedUtf8::toUtf8(pair.modified, &replaced), pair.utf8);
        EXPECT_EQ(replaced, 0u);
    }
}

struct BadCase {
    const char* what;
    std::string input;
    std::string expected;
    size_t replaced;
};

const std::string kFFFD = "\xEF\xBF\xBD";

TEST(ModifiedUtf8Test, MalformedStandardTextBecomesReplacementCharacters)
{
    const BadCase cases[] = {
        {"stray continuation", "a\x80z", "a" + kFFFD + "z", 1},
        {"truncated at the end", "ab\xE4\xB8", "ab" + kFFFD + kFFFD, 2},
        {"overlong slash", "\xC0\xAF", kFFFD + kFFFD, 2},
        {"overlong NUL is not ours to accept", "\xC0\x80", kFFFD + kFFFD, 2},
        {"encoded surrogate", "\xED\xA0\xBC", "\xEF\xBF\xBD", 1},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kFFFD + kFFFD + kFFFD + kFFFD, 4},
        {"invalid lead", "\xFF", kFFFD, 1},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        size_t replaced = 0;
        EXPECT_EQ(ModifiedUtf8::fromUtf8(c.input, &replaced), c.expected);
        EXPECT_EQ(replaced, c.replaced);
    }
}

TEST(ModifiedUtf8Test, MalformedJavaTextBecomesReplacementCharacters)
{
    const BadCase cases[] = {
        {"lone high surrogate", "\xED\xA0\xBC" "a", kFFFD + "a", 1},
        {"lone low surrogate", "\xED\xBD\x9C", kFFFD, 1},
        {"pair in the wrong order", "\xED\xBD\x9C\xED\xA0\xBC", kFFFD + kFFFD, 2},
        {"high surrogate at the end", "x\xED\xA0\xBC", "x" + kFFFD, 1},
        {"four-byte form", "\xF0\x9F\x8D\x9C", kFFFD, 1},
        {"truncated", "\xE4\xB8", kFFFD + kFFFD, 2},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        size_t replaced = 0;
        EXPECT_EQ(ModifiedUtf8::toUtf8(c.input, &replaced), c.expected);
        EXPECT_EQ(replaced, c.replaced);
    }
}

// Whatever bytes come in, each direction hands the other well-formed text.
TEST(ModifiedUtf8Test, RandomBytesAlwaysConvertToWellFormedText)
{
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> length(0, 24);
    // Biased towards lead and continuation bytes, where the faults are.
    const unsigned char alphabet[] = {0x00, 0x41, 0x7F, 0x80, 0xBF, 0xC0, 0xC2, 0xDF,
                                      0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xA0};
    std::uniform_int_distribution<size_t> pick(0, sizeof(alphabet) - 1);
    for (int round = 0; round < 5000; ++round) {
        std::string bytes;
        for (int i = length(random); i > 0; --i)
            bytes += static_cast<char>(alphabet[pick(random)]);

        size_t replaced = 0;
        std::string standard = ModifiedUtf8::toUtf8(bytes);
        std::string modified = ModifiedUtf8::fromUtf8(standard, &replaced);
        ASSERT_EQ(replaced, 0u) << "toUtf8 made malformed UTF-8 from round " << round;
        EXPECT_EQ(modified.find('\0'), std::string::npos);
        ASSERT_EQ(ModifiedUtf8::toUtf8(modified, &replaced), standard);
        ASSERT_EQ(replaced, 0u) << "fromUtf8 made malformed modified UTF-8 from round " << round;

        modified = ModifiedUtf8::fromUtf8(bytes);
        ModifiedUtf8::toUtf8(modified, &replaced);
        ASSERT_EQ(replaced, 0u) << "round " << round;
    }
}

} // namespace
