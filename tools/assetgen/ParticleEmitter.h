#pragma once
// One particle emitter file: the engine's emitter settings, under the names
// the engine reads them by, and the name editors show for the effect.
// toPlist() writes every key of the format in alphabetical order, as
// editors do, so a file reads the same whichever tool saved it last.
#include <string>

#include "engine/particles/EmitterSettings.h"

namespace assetgen {

struct ParticleEmitter {
    std::string configName;
    engine::EmitterSettings settings;

    // Readers emit maxParticles / lifespan particles a second, so a burst
    // of many short-lived particles needs a pool much larger than the number
    // alive: this sets the duration and the pool so that about `count`
    // particles are thrown out over `seconds`, given the lifespan already set.
    void burst(int count, double seconds);

    // The emitter as XML property-list text.
    std::string toPlist() const;
};

} // namespace assetgen
