/*
 * Converts float colours to bytes, one channel at a time.
 */
#include "engine/base/Color4F.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
uint8_t toByte(float v)
{
    // Clamping keeps the cast in range; 0.5 gives 127.5, which lround takes to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

Color4B Color4F::toColor4B() const
{
    return {toByte(r), toByte(g), toByte(b), toByte(a)};
}

} // namespace engine
