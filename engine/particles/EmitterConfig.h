#pragma once
// The settings of a particle emitter as the usual emitter files (.plist
// dictionaries written by particle design tools) store them. Kept apart from
// ParticleSystem so a file is read and checked in one place: the files come
// from outside the program, so every number is read leniently, anything
// missing takes a harmless default and anything absurd (a negative count, a
// lifespan that is not a number, an unknown emitter type) is corrected with a
// log line instead of failing the whole effect.
#include <string>

#include "engine/base/Color4F.h"
#include "engine/base/Vec2.h"
#include "engine/files/Value.h"
#include "engine/render/BlendFunc.h"

namespace engine {

class EmitterConfig {
public:
    enum class Mode { Gravity = 0, Radius = 1 };

    // Duration meaning "emit until stopped".
    static constexpr float kEndless = -1.0f;
    // More particles than this in one system is a broken file, not an effect.
    static constexpr int kMaxParticlesCap = 20000;

    // Reads a dictionary; false (with a log line naming `source`) only when
    // there is nothing to read at all. Questionable values are fixed up.
    bool readFrom(const ValueMap& dict, const std::string& source);

    Mode mode = Mode::Gravity;
    int maxParticles = 0;
    float duration = kEndless;
    float life = 1, lifeVar = 0;
    // Degrees, counter-clockwise from +x.
    float angle = 90, angleVar = 0;
    // Spread of the emission point around the emitter's origin.
    Vec2 sourcePositionVar;

    float startSize = 0, startSizeVar = 0;
    // kSameAsStart keeps each particle at its start size.
    static constexpr float kSameAsStart = -1.0f;
    float endSize = kSameAsStart, endSizeVar = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    // Spin in degrees, clockwise like node rotation.
    float startSpin = 0, startSpinVar = 0;
    float endSpin = 0, endSpinVar = 0;

    // Gravity mode: particles fly off with a speed and accelerate.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;

    // Radius mode: particles circle the origin while the radius goes from
    // startRadius to endRadius.
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    BlendFunc blendFunc = BlendFunc::NORMAL;
    std::string textureFileName;

    // Particles per second: maxParticles spread over one lifespan, so a
    // steady endless system holds about maxParticles.
    float emissionRate() const;
};

} // namespace engine
