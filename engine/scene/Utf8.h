#pragma once
// UTF-8 for the text nodes. Text comes from language files and from the
// network, so decoding never trusts its input: a malformed or overlong
// sequence, a surrogate or a value past U+10FFFF becomes U+FFFD and decoding
// goes on with the next byte.
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    static std::u32string decode(std::string_view text);
    // Appends the encoding of one code point (U+FFFD for an invalid one).
    static void append(std::string& out, char32_t codePoint);
    static std::string encode(std::u32string_view codePoints);
};

} // namespace engine
