/*
 * Turns emitter settings into property-list text. visitSettings feeds names and values into a map,
 * toPlist() adds four more entries, and the map then goes through PlistWriter, so the written
 * order does not depend on the visiting order. burst() works from the lifespan, so that has to be
 * set first.
 */
#include "tools/assetgen/ParticleEmitter.h"

#include <cmath>
#include <map>
#include <variant>

#include "engine/particles/ParticleFileFormat.h"
#include "tools/assetgen/PlistWriter.h"

namespace assetgen {

namespace {

namespace format = engine::particlefile;
namespace key = engine::particlefile::key;

// Collects every key with its value, sorted by key.
class Entries {
public:
    using Value = std::variant<double, long long, std::string>;

    void number(const char* name, float value) { entries_[name] = double(value); }
    // Only the first spelling is written.
    void number(const char* name, const char*, float value) { number(name, value); }
    // The stored type picks the tag: a long long becomes an integer element, a double a real one.
    void count(const char* name, int value) { entries_[name] = static_cast<long long>(value); }
    void mode(const char* name, engine::EmitterSettings::Mode value) { entries_[name] = static_cast<long long>(value); }
    void blend(const char* sourceKey, const char* destinationKey, const engine::BlendFunc& value)
    {
        entries_[sourceKey] = static_cast<long long>(value.src);
        entries_[destinationKey] = static_cast<long long>(value.dst);
    }
    void text(const char* name, const std::string& value) { entries_[name] = value; }

    void write(PlistWriter& p) const
    {
        for (const auto& [name, value] : entries_) {
            p.key(name);
            if (const auto* real = std::get_if<double>(&value)) {
                p.real(*real);
            } else if (const auto* integer = std::get_if<long long>(&value)) {
                p.integer(*integer);
            } else {
                p.string(std::get<std::string>(value));
            }
        }
    }

private:
    std::map<std::string, Value> entries_;
};

} // namespace

void ParticleEmitter::burst(int count, double seconds)
{
    settings.duration = static_cast<float>(seconds);
    // The pool is worked out from the lifespan as the file states it, to
    // the four decimals it is written with, not from its float.
    const double life = std::round(double(settings.life) * 1e4) / 1e4;
    // 60 particles over 0.1 seconds with a lifespan of 0.5 need a pool of 300, emitted at 600 a
    // second. Rounding the lifespan first matters at halves: 30 at 0.35 over 1 second is 10.5 and
    // gives 11, where the float just below 0.35 would give 10. seconds must not be 0.
    settings.maxParticles = static_cast<int>(std::lround(count * life / seconds));
}

std::string ParticleEmitter::toPlist() const
{
    Entries entries;
    format::visitSettings(settings, entries);
    entries.text(key::kConfigName, configName);
    entries.count(key::kPositionType, static_cast<int>(format::PositionType::Free));
    entries.number(key::kSourcePositionX, 0);
    entries.number(key::kSourcePositionY, 0);

    PlistWriter p;
    p.beginDict();
    entries.write(p);
    p.endDict();
    return p.finish();
}

} // namespace assetgen
