#pragma once
// The settings of a particle emitter, as an emitter file holds them (see
// ParticleFileFormat.h for the key of each): plain data with the defaults a
// file may leave out, a quiet gravity-mode emitter. EmitterConfig reads them
// from a file; the content generator fills them in and writes the files.
#include <string>

#include "engine/base/Color4F.h"
#include "engine/base/Vec2.h"
#include "engine/render/BlendFunc.h"

namespace engine {

struct EmitterSettings {
    // The numbers of emitterType.
    enum class Mode { Gravity = 0, Radius = 1 };

    // Duration meaning "emit until stopped".
    static constexpr float kEndless = -1.0f;
    // An end size that keeps each particle at its start size.
    static constexpr float kSameAsStart = -1.0f;

    Mode mode = Mode::Gravity;
    int maxParticles = 0;
    float duration = kEndless;
    float life = 1, lifeVar = 0;
    // Degrees, counter-clockwise from +x.
    float angle = 90, angleVar = 0;
    // Spread of the emission point around the emitter's origin.
    Vec2 sourcePositionVar;

    float startSize = 0, startSizeVar = 0;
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
    // Relative to the folder of the emitter file.
    std::string textureFileName;
};

} // namespace engine
