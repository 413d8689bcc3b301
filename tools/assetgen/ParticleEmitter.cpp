#include "tools/assetgen/ParticleEmitter.h"

#include <cmath>

#include "tools/assetgen/PlistWriter.h"

namespace assetgen {

void ParticleEmitter::burst(int count, double seconds) {
    duration = seconds;
    maxParticles = static_cast<int>(std::lround(count * lifespan / seconds));
}

std::string ParticleEmitter::toPlist() const {
    PlistWriter p;
    p.beginDict();
    // Keys in alphabetical order, as editors write them.
    auto real = [&](const char* name, double value) {
        p.key(name);
        p.real(value);
    };
    auto integer = [&](const char* name, long long value) {
        p.key(name);
        p.integer(value);
    };
    real("angle", angle);
    real("angleVariance", angleVariance);
    integer("blendFuncDestination", blendDestination);
    integer("blendFuncSource", blendSource);
    p.key("configName");
    p.string(configName);
    real("duration", duration);
    integer("emitterType", emitterType);
    real("finishColorAlpha", finishColor.a);
    real("finishColorBlue", finishColor.b);
    real("finishColorGreen", finishColor.g);
    real("finishColorRed", finishColor.r);
    real("finishColorVarianceAlpha", finishColorVariance.a);
    real("finishColorVarianceBlue", finishColorVariance.b);
    real("finishColorVarianceGreen", finishColorVariance.g);
    real("finishColorVarianceRed", finishColorVariance.r);
    real("finishParticleSize", finishSize);
    real("finishParticleSizeVariance", finishSizeVariance);
    real("gravityx", gravityX);
    real("gravityy", gravityY);
    integer("maxParticles", maxParticles);
    real("maxRadius", maxRadius);
    real("maxRadiusVariance", maxRadiusVariance);
    real("minRadius", minRadius);
    real("minRadiusVariance", minRadiusVariance);
    real("particleLifespan", lifespan);
    real("particleLifespanVariance", lifespanVariance);
    integer("positionType", positionType);
    real("radialAccelVariance", radialAccelVariance);
    real("radialAcceleration", radialAcceleration);
    real("rotatePerSecond", rotatePerSecond);
    real("rotatePerSecondVariance", rotatePerSecondVariance);
    real("rotationEnd", rotationEnd);
    real("rotationEndVariance", rotationEndVariance);
    real("rotationStart", rotationStart);
    real("rotationStartVariance", rotationStartVariance);
    real("sourcePositionVariancex", sourceVarianceX);
    real("sourcePositionVariancey", sourceVarianceY);
    real("sourcePositionx", 0);
    real("sourcePositiony", 0);
    real("speed", speed);
    real("speedVariance", speedVariance);
    real("startColorAlpha", startColor.a);
    real("startColorBlue", startColor.b);
    real("startColorGreen", startColor.g);
    real("startColorRed", startColor.r);
    real("startColorVarianceAlpha", startColorVariance.a);
    real("startColorVarianceBlue", startColorVariance.b);
    real("startColorVarianceGreen", startColorVariance.g);
    real("startColorVarianceRed", startColorVariance.r);
    real("startParticleSize", startSize);
    real("startParticleSizeVariance", startSizeVariance);
    real("tangentialAccelVariance", tangentialAccelVariance);
    real("tangentialAcceleration", tangentialAcceleration);
    p.key("textureFileName");
    p.string(textureFileName);
    p.endDict();
    return p.finish();
}

} // namespace assetgen
