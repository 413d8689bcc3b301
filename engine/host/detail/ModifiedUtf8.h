#pragma once
// JNI passes strings in "modified UTF-8": U+0000 is written C0 80 and a
// character past U+FFFF is written as its two UTF-16 surrogates, three bytes
// each. Our strings are standard UTF-8, so both directions convert; a plain
// copy would hand Java broken emoji and bring them back as six bytes of
// noise.
//
// Neither direction trusts its input: a malformed sequence, an overlong
// form, a stray surrogate or a value past U+10FFFF becomes U+FFFD and the
// conversion goes on with the next byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class ModifiedUtf8 {
public:
    // Standard UTF-8 to what NewStringUTF expects.
    static std::string fromUtf8(std::string_view utf8, size_t* replaced = nullptr);
    // What GetStringUTFChars hands back, to standard UTF-8.
    static std::string toUtf8(std::string_view modified, size_t* replaced = nullptr);
};

} // namespace engine
