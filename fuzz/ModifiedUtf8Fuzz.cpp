// Strings cross the JNI bridge in modified UTF-8 both ways, and either side
// may hand the other anything. Neither conversion may fault; each gives
// well-formed output of its kind; and a string that is well-formed UTF-8
// without replacements comes back byte for byte through the round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/host/detail/ModifiedUtf8.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Standard UTF-8 with no NUL byte inside is exactly what the bridge's
// strings must be after toUtf8; modified UTF-8 never holds a NUL byte nor a
// four-byte sequence.
bool isModifiedUtf8Shape(std::string_view text)
{
    for (unsigned char c : text)
        if (c == 0 || c >= 0xF0)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);

    size_t replacedOut = 0;
    std::string modified = engine::ModifiedUtf8::fromUtf8(input, &replacedOut);
    check(isModifiedUtf8Shape(modified));
    size_t replacedBack = 0;
    std::string back = engine::ModifiedUtf8::toUtf8(modified, &replacedBack);
    // What fromUtf8 writes, toUtf8 reads without a replacement.
    check(replacedBack == 0);
    if (replacedOut == 0)
        check(back == input);

    // The other way round: any bytes from the Java side.
    size_t replaced = 0;
    std::string standard = engine::ModifiedUtf8::toUtf8(input, &replaced);
    std::string again = engine::ModifiedUtf8::fromUtf8(standard, &replacedOut);
    check(replacedOut == 0);
    check(engine::ModifiedUtf8::toUtf8(again) == standard);
    return 0;
}
