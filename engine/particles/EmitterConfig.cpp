/*
 * Turns a parsed dictionary into checked emitter settings. readFrom resets the settings to their
 * defaults, then visitSettings drives a Reader that overwrites those whose keys are present and
 * usable. Fix-ups follow once the values are in, since some depend on several keys. emissionRate
 * works from the stored result, so it is meaningful after readFrom.
 */
#include "engine/particles/EmitterConfig.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/particles/ParticleFileFormat.h"

namespace engine {

namespace {

namespace key = particlefile::key;

// Reads each setting over its default: a missing key keeps the default
// silently, a value that is not usable keeps it with a log line.
class Reader {
public:
    Reader(const ValueMap& dict, const std::string& source) : dict_(dict), source_(source) {}

    bool has(const char* key) const { return dict_.find(key) != dict_.end(); }

    void number(const char* key, float& out) const
    {
        auto it = dict_.find(key);
        if (it == dict_.end())
            return;
        double value = it->second.asDouble();
        // Beyond this nothing in an emitter makes sense, and squaring it
        // would already overflow a float.
        constexpr double kLimit = 1e7;
        // NaN compares false with everything, so the limit test alone would let it through.
        if (!std::isfinite(value) || std::fabs(value) > kLimit) {
            log("particles: %s: \"%s\" is not a usable number, using %g", source_.c_str(), key,
                static_cast<double>(out));
            return;
        }
        out = static_cast<float>(value);
    }

    // The first of two spellings present.
    void number(const char* key, const char* otherKey, float& out) const { number(has(key) ? key : otherKey, out); }

    void count(const char* key, int& out) const
    {
        // Goes through number() for its checks, then clamps before the cast drops any fraction:
        // 12.7 gives 12, 25000 gives 20000 with a log line.
        float count = static_cast<float>(out);
        number(key, count);
        if (count < 0 || count > EmitterConfig::kMaxParticlesCap) {
            int fixed = count < 0 ? 0 : EmitterConfig::kMaxParticlesCap;
            log("particles: %s: %s %g out of range, using %d", source_.c_str(), key, static_cast<double>(count),
                fixed);
            count = static_cast<float>(fixed);
        }
        out = static_cast<int>(count);
    }

    void mode(const char* key, EmitterSettings::Mode& out) const
    {
        // Starts from the current mode, so a missing key matches a branch below without logging.
        // The match is exact: 0.5 is unknown.
        float type = static_cast<float>(out);
        number(key, type);
        if (type == static_cast<float>(EmitterSettings::Mode::Gravity)) {
            out = EmitterSettings::Mode::Gravity;
        } else if (type == static_cast<float>(EmitterSettings::Mode::Radius)) {
            out = EmitterSettings::Mode::Radius;
        } else {
            log("particles: %s: unknown %s %g, using gravity", source_.c_str(), key, static_cast<double>(type));
            out = EmitterSettings::Mode::Gravity;
        }
    }

    void blend(const char* sourceKey, const char* destinationKey, BlendFunc& out) const
    {
        // Seeded from the current pair, so a file naming one factor keeps the default for the
        // other.
        float src = out.src, dst = out.dst;
        number(sourceKey, src);
        number(destinationKey, dst);
        out = BlendFunc::fromGL(static_cast<int>(src), static_cast<int>(dst));
    }

    void text(const char* key, std::string& out) const
    {
        auto it = dict_.find(key);
        if (it != dict_.end())
            out = it->second.asString();
    }

private:
    // References, so a Reader must not outlive the arguments of readFrom.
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
    Reader reader(dict, source);
    // Without this reset a second read would keep the previous file's value wherever a key is
    // missing. An empty dictionary has returned earlier and leaves the old settings alone.
    static_cast<EmitterSettings&>(*this) = EmitterSettings{};
    particlefile::visitSettings(static_cast<EmitterSettings&>(*this), reader);

    // ParticleSystem::update compares with kEndless exactly; a duration of -5 left as it is would
    // stop the emitter on its first update.
    if (duration < 0)
        duration = kEndless;
    life = std::max(0.0f, life);
    if (textureFileName.empty() && reader.has(key::kTextureImageData))
        log("particles: %s: pictures stored inside the file are not read; give a textureFileName", source.c_str());
    if (maxParticles > 0 && life <= 0)
        log("particles: %s: particleLifespan is 0, nothing will be emitted", source.c_str());
    return true;
}

float EmitterConfig::emissionRate() const
{
    // 100 particles living 2 s give 50 per second. A zero lifespan gives rate 0, which
    // ParticleSystem::update takes as no emission.
    return life > 0 ? static_cast<float>(maxParticles) / life : 0.0f;
}

} // namespace engine
