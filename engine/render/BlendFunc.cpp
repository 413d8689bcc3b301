/*
 * Checks raw numbers against the Factor values before casting them, so a pair holds either two
 * listed factors or, when one number is unknown, NORMAL as a whole.
 */
#include "engine/render/BlendFunc.h"

#include "engine/base/Log.h"

namespace engine {

bool BlendFunc::isFactor(int value)
{
    return value == ZERO || value == ONE || (value >= SRC_COLOR && value <= ONE_MINUS_DST_COLOR);
}

BlendFunc BlendFunc::fromGL(int src, int dst, bool* ok)
{
    bool known = isFactor(src) && isFactor(dst);
    if (ok)
        *ok = known;
    if (!known) {
        log("blend: unknown factor pair (%d, %d), drawing normally", src, dst);
        return NORMAL;
    }
    return {static_cast<Factor>(src), static_cast<Factor>(dst)};
}

} // namespace engine
