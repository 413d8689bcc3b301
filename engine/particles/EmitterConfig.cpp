#include "engine/particles/EmitterConfig.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Reads one number; a missing key gives the fallback silently, a value that
// is not a finite number gives it with a log line.
class Reader {
public:
    Reader(const ValueMap& dict, const std::string& source) : dict_(dict), source_(source) {}

    bool has(const char* key) const { return dict_.find(key) != dict_.end(); }

    float number(const char* key, float fallback) const
    {
        auto it = dict_.find(key);
        if (it == dict_.end())
            return fallback;
        double value = it->second.asDouble();
        // Beyond this nothing in an emitter makes sense, and squaring it
        // would already overflow a float.
        constexpr double kLimit = 1e7;
        if (!std::isfinite(value) || std::fabs(value) > kLimit) {
            log("particles: %s: \"%s\" is not a usable number, using %g", source_.c_str(), key,
                static_cast<double>(fallback));
            return fallback;
        }
        return static_cast<float>(value);
    }

    // The first of two spellings present (files disagree on some names).
    float number(const char* key, const char* otherKey, float fallback) const
    {
        return has(key) ? number(key, fallback) : number(otherKey, fallback);
    }

    Color4F colour(const char* prefix, const Color4F& fallback) const
    {
        std::string p(prefix);
        return {number((p + "Red").c_str(), fallback.r), number((p + "Green").c_str(), fallback.g),
                number((p + "Blue").c_str(), fallback.b), number((p + "Alpha").c_str(), fallback.a)};
    }

    std::string text(const char* key) const
    {
        auto it = dict_.find(key);
        return it == dict_.end() ? std::string() : it->second.asString();
    }

private:
    const ValueMap& dict_;
    const std::string& source_;
};

} // namespace

bool EmitterConfig::readFrom(const ValueMap& dict, const std::string& source)
{
    if (dict.empty()) {
        log("particles: %s: no emitter settings", source.c_str());
        return false;
    }
    Reader r(dict, source);

    float type = r.number("emitterType", 0);
    if (type == 0) {
        mode = Mode::Gravity;
    } else if (type == 1) {
        mode = Mode::Radius;
    } else {
        log("particles: %s: unknown emitterType %g, using gravity", source.c_str(), static_cast<double>(type));
        mode = Mode::Gravity;
    }

    float count = r.number("maxParticles", 0);
    if (count < 0 || count > kMaxParticlesCap) {
        int fixed = count < 0 ? 0 : kMaxParticlesCap;
        log("particles: %s: maxParticles %g out of range, using %d", source.c_str(), static_cast<double>(count),
            fixed);
        count = static_cast<float>(fixed);
    }
    maxParticles = static_cast<int>(count);

    duration = r.number("duration", kEndless);
    if (duration < 0)
        duration = kEndless;
    life = std::max(0.0f, r.number("particleLifespan", 1));
    lifeVar = r.number("particleLifespanVariance", 0);
    angle = r.number("angle", 90);
    angleVar = r.number("angleVariance", 0);
    sourcePositionVar = {r.number("sourcePositionVariancex", 0), r.number("sourcePositionVariancey", 0)};

    startSize = r.number("startParticleSize", 0);
    startSizeVar = r.number("startParticleSizeVariance", 0);
    endSize = r.number("finishParticleSize", kSameAsStart);
    endSizeVar = r.number("finishParticleSizeVariance", 0);
    startColor = r.colour("startColor", {1, 1, 1, 1});
    startColorVar = r.colour("startColorVariance", {0, 0, 0, 0});
    endColor = r.colour("finishColor", {1, 1, 1, 0});
    endColorVar = r.colour("finishColorVariance", {0, 0, 0, 0});
    startSpin = r.number("rotationStart", 0);
    startSpinVar = r.number("rotationStartVariance", 0);
    endSpin = r.number("rotationEnd", 0);
    endSpinVar = r.number("rotationEndVariance", 0);

    gravity = {r.number("gravityx", 0), r.number("gravityy", 0)};
    speed = r.number("speed", 0);
    speedVar = r.number("speedVariance", 0);
    radialAccel = r.number("radialAcceleration", 0);
    radialAccelVar = r.number("radialAccelVariance", "radialAccelerationVariance", 0);
    tangentialAccel = r.number("tangentialAcceleration", 0);
    tangentialAccelVar = r.number("tangentialAccelVariance", "tangentialAccelerationVariance", 0);

    startRadius = r.number("maxRadius", 0);
    startRadiusVar = r.number("maxRadiusVariance", 0);
    endRadius = r.number("minRadius", 0);
    endRadiusVar = r.number("minRadiusVariance", 0);
    rotatePerSecond = r.number("rotatePerSecond", 0);
    rotatePerSecondVar = r.number("rotatePerSecondVariance", 0);

    int src = static_cast<int>(r.number("blendFuncSource", BlendFunc::SRC_ALPHA));
    int dst = static_cast<int>(r.number("blendFuncDestination", BlendFunc::ONE_MINUS_SRC_ALPHA));
    blendFunc = BlendFunc::fromGL(src, dst);

    textureFileName = r.text("textureFileName");
    if (textureFileName.empty() && r.has("textureImageData"))
        log("particles: %s: pictures stored inside the file are not read; give a textureFileName", source.c_str());
    if (maxParticles > 0 && life <= 0)
        log("particles: %s: particleLifespan is 0, nothing will be emitted", source.c_str());
    return true;
}

float EmitterConfig::emissionRate() const
{
    return life > 0 ? static_cast<float>(maxParticles) / life : 0.0f;
}

} // namespace engine
