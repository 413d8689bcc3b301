#pragma once
// The emitter-file format in one place: the keys of the property-list
// dictionary that particle editors write (docs/scene-format.md, section 9),
// the numbers some of them take, and one list that pairs every key with the
// emitter setting it holds. The engine's reader (EmitterConfig) and the
// content generator's writer both walk that list, so a key is spelled once.
// Header only, so the generator includes it without linking the engine.
#include "engine/particles/EmitterSettings.h"

namespace engine::particlefile {

namespace key {
inline constexpr char kAngle[] = "angle";
inline constexpr char kAngleVariance[] = "angleVariance";
inline constexpr char kBlendFuncDestination[] = "blendFuncDestination";
inline constexpr char kBlendFuncSource[] = "blendFuncSource";
inline constexpr char kDuration[] = "duration";
inline constexpr char kEmitterType[] = "emitterType";
inline constexpr char kFinishColorAlpha[] = "finishColorAlpha";
inline constexpr char kFinishColorBlue[] = "finishColorBlue";
inline constexpr char kFinishColorGreen[] = "finishColorGreen";
inline constexpr char kFinishColorRed[] = "finishColorRed";
inline constexpr char kFinishColorVarianceAlpha[] = "finishColorVarianceAlpha";
inline constexpr char kFinishColorVarianceBlue[] = "finishColorVarianceBlue";
inline constexpr char kFinishColorVarianceGreen[] = "finishColorVarianceGreen";
inline constexpr char kFinishColorVarianceRed[] = "finishColorVarianceRed";
inline constexpr char kFinishParticleSize[] = "finishParticleSize";
inline constexpr char kFinishParticleSizeVariance[] = "finishParticleSizeVariance";
inline constexpr char kGravityX[] = "gravityx";
inline constexpr char kGravityY[] = "gravityy";
inline constexpr char kMaxParticles[] = "maxParticles";
inline constexpr char kMaxRadius[] = "maxRadius";
inline constexpr char kMaxRadiusVariance[] = "maxRadiusVariance";
inline constexpr char kMinRadius[] = "minRadius";
inline constexpr char kMinRadiusVariance[] = "minRadiusVariance";
inline constexpr char kParticleLifespan[] = "particleLifespan";
inline constexpr char kParticleLifespanVariance[] = "particleLifespanVariance";
inline constexpr char kRadialAccelVariance[] = "radialAccelVariance";
inline constexpr char kRadialAcceleration[] = "radialAcceleration";
inline constexpr char kRotatePerSecond[] = "rotatePerSecond";
inline constexpr char kRotatePerSecondVariance[] = "rotatePerSecondVariance";
inline constexpr char kRotationEnd[] = "rotationEnd";
inline constexpr char kRotationEndVariance[] = "rotationEndVariance";
inline constexpr char kRotationStart[] = "rotationStart";
inline constexpr char kRotationStartVariance[] = "rotationStartVariance";
inline constexpr char kSourcePositionVarianceX[] = "sourcePositionVariancex";
inline constexpr char kSourcePositionVarianceY[] = "sourcePositionVariancey";
inline constexpr char kSpeed[] = "speed";
inline constexpr char kSpeedVariance[] = "speedVariance";
inline constexpr char kStartColorAlpha[] = "startColorAlpha";
inline constexpr char kStartColorBlue[] = "startColorBlue";
inline constexpr char kStartColorGreen[] = "startColorGreen";
inline constexpr char kStartColorRed[] = "startColorRed";
inline constexpr char kStartColorVarianceAlpha[] = "startColorVarianceAlpha";
inline constexpr char kStartColorVarianceBlue[] = "startColorVarianceBlue";
inline constexpr char kStartColorVarianceGreen[] = "startColorVarianceGreen";
inline constexpr char kStartColorVarianceRed[] = "startColorVarianceRed";
inline constexpr char kStartParticleSize[] = "startParticleSize";
inline constexpr char kStartParticleSizeVariance[] = "startParticleSizeVariance";
inline constexpr char kTangentialAccelVariance[] = "tangentialAccelVariance";
inline constexpr char kTangentialAcceleration[] = "tangentialAcceleration";
inline constexpr char kTextureFileName[] = "textureFileName";

// Spellings some editors use for the two acceleration spreads; read, never
// written.
inline constexpr char kRadialAccelerationVariance[] = "radialAccelerationVariance";
inline constexpr char kTangentialAccelerationVariance[] = "tangentialAccelerationVariance";

// Written for the editors that open the files; the engine does not read
// them (a node places its emitter, and code sets how particles follow it).
inline constexpr char kConfigName[] = "configName";
inline constexpr char kPositionType[] = "positionType";
inline constexpr char kSourcePositionX[] = "sourcePositionx";
inline constexpr char kSourcePositionY[] = "sourcePositiony";
// A picture stored inside the file, which the engine does not decode.
inline constexpr char kTextureImageData[] = "textureImageData";
} // namespace key

// The numbers of positionType.
enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

// Calls the visitor once for every setting with the key (or keys) that hold
// it, in the order of EmitterSettings:
//   mode(key, EmitterSettings::Mode&)          emitterType
//   count(key, int&)                           maxParticles
//   number(key, float&)                        every real
//   number(key, otherSpelling, float&)         a real with a second spelling
//   blend(sourceKey, destinationKey, BlendFunc&)
//   text(key, std::string&)
// Settings is EmitterSettings or const EmitterSettings, so one list serves
// the reader and the writer.
template <class Settings, class Visitor>
void visitSettings(Settings& s, Visitor& v)
{
    v.mode(key::kEmitterType, s.mode);
    v.count(key::kMaxParticles, s.maxParticles);
    v.number(key::kDuration, s.duration);
    v.number(key::kParticleLifespan, s.life);
    v.number(key::kParticleLifespanVariance, s.lifeVar);
    v.number(key::kAngle, s.angle);
    v.number(key::kAngleVariance, s.angleVar);
    v.number(key::kSourcePositionVarianceX, s.sourcePositionVar.x);
    v.number(key::kSourcePositionVarianceY, s.sourcePositionVar.y);

    v.number(key::kStartParticleSize, s.startSize);
    v.number(key::kStartParticleSizeVariance, s.startSizeVar);
    v.number(key::kFinishParticleSize, s.endSize);
    v.number(key::kFinishParticleSizeVariance, s.endSizeVar);
    v.number(key::kStartColorRed, s.startColor.r);
    v.number(key::kStartColorGreen, s.startColor.g);
    v.number(key::kStartColorBlue, s.startColor.b);
    v.number(key::kStartColorAlpha, s.startColor.a);
    v.number(key::kStartColorVarianceRed, s.startColorVar.r);
    v.number(key::kStartColorVarianceGreen, s.startColorVar.g);
    v.number(key::kStartColorVarianceBlue, s.startColorVar.b);
    v.number(key::kStartColorVarianceAlpha, s.startColorVar.a);
    v.number(key::kFinishColorRed, s.endColor.r);
    v.number(key::kFinishColorGreen, s.endColor.g);
    v.number(key::kFinishColorBlue, s.endColor.b);
    v.number(key::kFinishColorAlpha, s.endColor.a);
    v.number(key::kFinishColorVarianceRed, s.endColorVar.r);
    v.number(key::kFinishColorVarianceGreen, s.endColorVar.g);
    v.number(key::kFinishColorVarianceBlue, s.endColorVar.b);
    v.number(key::kFinishColorVarianceAlpha, s.endColorVar.a);
    v.number(key::kRotationStart, s.startSpin);
    v.number(key::kRotationStartVariance, s.startSpinVar);
    v.number(key::kRotationEnd, s.endSpin);
    v.number(key::kRotationEndVariance, s.endSpinVar);

    v.number(key::kGravityX, s.gravity.x);
    v.number(key::kGravityY, s.gravity.y);
    v.number(key::kSpeed, s.speed);
    v.number(key::kSpeedVariance, s.speedVar);
    v.number(key::kRadialAcceleration, s.radialAccel);
    v.number(key::kRadialAccelVariance, key::kRadialAccelerationVariance, s.radialAccelVar);
    v.number(key::kTangentialAcceleration, s.tangentialAccel);
    v.number(key::kTangentialAccelVariance, key::kTangentialAccelerationVariance, s.tangentialAccelVar);

    v.number(key::kMaxRadius, s.startRadius);
    v.number(key::kMaxRadiusVariance, s.startRadiusVar);
    v.number(key::kMinRadius, s.endRadius);
    v.number(key::kMinRadiusVariance, s.endRadiusVar);
    v.number(key::kRotatePerSecond, s.rotatePerSecond);
    v.number(key::kRotatePerSecondVariance, s.rotatePerSecondVar);

    v.blend(key::kBlendFuncSource, key::kBlendFuncDestination, s.blendFunc);
    v.text(key::kTextureFileName, s.textureFileName);
}

} // namespace engine::particlefile
