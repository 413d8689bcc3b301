#pragma once
// How a drawn colour is combined with what is already there: a source and a
// destination factor for the colour channels, written with the OpenGL enum
// values because that is how particle emitter files store them
// (blendFuncSource / blendFuncDestination). Pixels in images and textures
// have straight (not premultiplied) alpha; the renderer adapts the factors
// itself for the few textures that hold premultiplied colour (render
// targets), so callers always say what they mean for a straight-alpha source.
#include <cstdint>

namespace engine {

struct BlendFunc {
    enum Factor : uint16_t {
        ZERO = 0,
        ONE = 1,
        SRC_COLOR = 0x0300,
        ONE_MINUS_SRC_COLOR = 0x0301,
        SRC_ALPHA = 0x0302,
        ONE_MINUS_SRC_ALPHA = 0x0303,
        DST_ALPHA = 0x0304,
        ONE_MINUS_DST_ALPHA = 0x0305,
        DST_COLOR = 0x0306,
        ONE_MINUS_DST_COLOR = 0x0307,
    };

    Factor src = SRC_ALPHA;
    Factor dst = ONE_MINUS_SRC_ALPHA;

    // Ordinary translucent drawing of straight-alpha pixels.
    static const BlendFunc NORMAL;
    // For sources whose colour is already multiplied by their alpha.
    static const BlendFunc PREMULTIPLIED;
    // Light adds up: glows and most particle effects.
    static const BlendFunc ADDITIVE;
    // Overwrites the destination, alpha included.
    static const BlendFunc DISABLE;

    // Builds a pair from the numbers of an emitter file. A number that is no
    // blend factor gives NORMAL and a log line; ok (when given) says whether
    // both numbers were understood.
    static BlendFunc fromGL(int src, int dst, bool* ok = nullptr);
    static bool isFactor(int value);

    // Whether what it draws only mixes with what is there, never adding
    // light past it: the result stays between the colours it is made of
    // and scales with them (normal and premultiplied drawing, copying,
    // multiplying by the destination). Added light can reach white and
    // stop there, so it is not undone in proportion by a darkening after.
    constexpr bool mixes() const
    {
        return *this == NORMAL || *this == PREMULTIPLIED || *this == DISABLE ||
               (src == DST_COLOR && (dst == ZERO || dst == ONE_MINUS_SRC_ALPHA)) ||
               (src == ZERO && (dst == SRC_COLOR || dst == ONE_MINUS_SRC_ALPHA));
    }

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
};

inline constexpr BlendFunc BlendFunc::NORMAL{BlendFunc::SRC_ALPHA, BlendFunc::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::PREMULTIPLIED{BlendFunc::ONE, BlendFunc::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{BlendFunc::SRC_ALPHA, BlendFunc::ONE};
inline constexpr BlendFunc BlendFunc::DISABLE{BlendFunc::ONE, BlendFunc::ZERO};

} // namespace engine
