/*
 * Converts text between standard UTF-8 and JNI's form, one code point at a time. Both directions
 * read through decodeOne, which flags a bad sequence and still moves at least one byte, so the
 * loops end on malformed input too. The callers judge surrogates, then write through appendUpTo3
 * or appendStandard. No state outlives a call.
 */
#include "engine/host/detail/ModifiedUtf8.h"

#include <cstdint>

namespace engine {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes one standard sequence of up to four bytes at text[i]; advances i.
// Surrogates and overlong forms are invalid in standard UTF-8. With
// allowNulPair, C0 80 (modified UTF-8's NUL) reads as U+0000.
char32_t decodeOne(std::string_view text, size_t& i, bool allowNulPair, bool& bad)
{
    unsigned char lead = static_cast<unsigned char>(text[i]);
    bad = false;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    size_t length;
    char32_t value;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        bad = true;
        return kReplacement;
    }
    // A sequence cut off by the end of the text gives up its lead byte only, so E2 82 at the end
    // becomes two U+FFFD.
    if (i + length > text.size()) {
        ++i;
        bad = true;
        return kReplacement;
    }
    for (size_t k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(text[i + k]);
        // Only the lead is skipped, which keeps a good byte behind it: C3 41 reads as U+FFFD, then
        // "A".
        if (!isContinuation(next)) {
            ++i;
            bad = true;
            return kReplacement;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // Must come before the minimum check, which would reject C0 80 as overlong.
    if (allowNulPair && length == 2 && value == 0) {
        i += 2;
        return 0;
    }
    // C1 81 decodes to 0x41, below 0x80, and is refused. Surrogates pass here because toUtf8 has
    // to pair them.
    if (value < minimum || value > 0x10FFFF) {
        ++i;
        bad = true;
        return kReplacement;
    }
    i += length;
    return value;
}

bool isHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Encodes one value of up to U+FFFF (surrogates included) in one to three
// bytes; U+0000 as C0 80 when modified.
void appendUpTo3(std::string& out, char32_t c, bool modified)
{
    // A plain zero byte would end the C string that JNI reads.
    if (c == 0 && modified) {
        out += '\xC0';
        out += '\x80';
    } else if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendStandard(std::string& out, char32_t c)
{
    if (c < 0x10000) {
        appendUpTo3(out, c, false);
        return;
    }
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
}
} // namespace

std::string ModifiedUtf8::fromUtf8(std::string_view utf8, size_t* replaced)
{
    std::string out;
    // A first guess only: a four-byte character grows to six bytes, a bad byte to three.
    out.reserve(utf8.size());
    size_t bad = 0;
    for (size_t i = 0; i < utf8.size();) {
        bool invalid;
        char32_t c = decodeOne(utf8, i, false, invalid);
        if (invalid || isHighSurrogate(c) || isLowSurrogate(c)) {
            ++bad;
            c = kReplacement;
        }
        if (c >= 0x10000) {
            // U+1F600 leaves offset 0xF600, which splits into D83D and DE00.
            char32_t offset = c - 0x10000;
            appendUpTo3(out, 0xD800 + (offset >> 10), true);
            appendUpTo3(out, 0xDC00 + (offset & 0x3FF), true);
        } else {
            appendUpTo3(out, c, true);
        }
    }
    // Counts replacements made here; a U+FFFD already in the input is not counted.
    if (replaced)
        *replaced = bad;
    return out;
}

std::string ModifiedUtf8::toUtf8(std::string_view modified, size_t* replaced)
{
    std::string out;
    out.reserve(modified.size());
    size_t bad = 0;
    for (size_t i = 0; i < modified.size();) {
        bool invalid;
        char32_t c = decodeOne(modified, i, true, invalid);
        // Modified UTF-8 has no four-byte forms.
        if (!invalid && c >= 0x10000)
            invalid = true;
        if (!invalid && isHighSurrogate(c)) {
            // A second cursor, so that a failed pairing leaves i just past the high surrogate and
            // whatever follows is decoded afresh.
            size_t next = i;
            bool lowInvalid = true;
            char32_t low = next < modified.size() ? decodeOne(modified, next, false, lowInvalid) : 0;
            if (!lowInvalid && isLowSurrogate(low)) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i = next;
            } else {
                invalid = true;
            }
        } else if (!invalid && isLowSurrogate(c)) {
            invalid = true;
        }
        if (invalid) {
            ++bad;
            c = kReplacement;
        }
        appendStandard(out, c);
    }
    if (replaced)
        *replaced = bad;
    return out;
}

} // namespace engine
