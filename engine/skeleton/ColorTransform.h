#pragma once
// A slot's colour change: each channel is multiplied (0..1) and then offset
// (-255..255), the way skeleton files describe tints and fades.
namespace engine {

struct ColorTransform {
    float alphaMultiplier = 1;
    float redMultiplier = 1;
    float greenMultiplier = 1;
    float blueMultiplier = 1;
    float alphaOffset = 0;
    float redOffset = 0;
    float greenOffset = 0;
    float blueOffset = 0;

    static ColorTransform lerp(const ColorTransform& from, const ColorTransform& to, float t)
    {
        auto mix = [t](float a, float b) { return a + (b - a) * t; };
        return {mix(from.alphaMultiplier, to.alphaMultiplier), mix(from.redMultiplier, to.redMultiplier),
                mix(from.greenMultiplier, to.greenMultiplier), mix(from.blueMultiplier, to.blueMultiplier),
                mix(from.alphaOffset, to.alphaOffset),         mix(from.redOffset, to.redOffset),
                mix(from.greenOffset, to.greenOffset),         mix(from.blueOffset, to.blueOffset)};
    }
    bool operator==(const ColorTransform&) const = default;
};

} // namespace engine
