#pragma once
// The settings of a particle emitter as the usual emitter files (.plist
// dictionaries written by particle design tools) store them. Kept apart from
// ParticleSystem so a file is read and checked in one place: the files come
// from outside the program, so every number is read leniently, anything
// missing takes a harmless default and anything absurd (a negative count, a
// lifespan that is not a number, an unknown emitter type) is corrected with a
// log line instead of failing the whole effect.
#include <string>

#include "engine/files/Value.h"
#include "engine/particles/EmitterSettings.h"

namespace engine {

class EmitterConfig : public EmitterSettings {
public:
    // More particles than this in one system is a broken file, not an effect.
    static constexpr int kMaxParticlesCap = 20000;

    // Reads a dictionary; false (with a log line naming `source`) only when
    // there is nothing to read at all. Questionable values are fixed up.
    bool readFrom(const ValueMap& dict, const std::string& source);

    // Particles per second: maxParticles spread over one lifespan, so a
    // steady endless system holds about maxParticles.
    float emissionRate() const;
};

} // namespace engine
