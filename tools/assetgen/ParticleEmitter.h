#pragma once
// The settings of one particle emitter file, in the key set that particle
// editors use (docs/scene-format.md, section 9). The defaults are a quiet
// gravity-mode emitter; each effect sets what makes it itself.
#include <string>

#include "tools/assetgen/Rgba.h"

namespace assetgen {

class ParticleEmitter {
public:
    // Blend factors, as GL numbers.
    static constexpr int kOne = 1;
    static constexpr int kSrcAlpha = 770;
    static constexpr int kOneMinusSrcAlpha = 771;

    // Readers emit maxParticles / lifespan particles a second, so a burst
    // of many short-lived particles needs a pool much larger than the
    // number alive: use burst() rather than setting these two by hand.
    int maxParticles = 50;
    double duration = -1;
    int emitterType = 0;
    int positionType = 0;
    double lifespan = 1, lifespanVariance = 0;
    double angle = 90, angleVariance = 0;
    double speed = 100, speedVariance = 0;
    double gravityX = 0, gravityY = 0;
    double radialAcceleration = 0, radialAccelVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelVariance = 0;
    double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;
    double sourceVarianceX = 0, sourceVarianceY = 0;
    double startSize = 32, startSizeVariance = 0, finishSize = -1, finishSizeVariance = 0;
    double rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    Rgba startColor{1, 1, 1, 1};
    Rgba startColorVariance{0, 0, 0, 0};
    Rgba finishColor{1, 1, 1, 0};
    Rgba finishColorVariance{0, 0, 0, 0};
    int blendSource = kSrcAlpha;
    int blendDestination = kOneMinusSrcAlpha;
    std::string textureFileName;
    std::string configName;

    // About `count` particles thrown out over `seconds`, given the lifespan
    // already set.
    void burst(int count, double seconds);

    // The emitter as XML property-list text.
    std::string toPlist() const;
};

} // namespace assetgen
