#pragma once
// A particle effect (sparkles, crumbs, confetti) read from an emitter file.
// The emitter gives birth to particles at a steady rate (maxParticles over
// one lifespan), each with its own random lifespan, motion, size, colour and
// spin drawn from the file's values and variances; a particle moves under
// gravity and radial/tangential acceleration (gravity mode) or circles the
// emitter (radius mode), and its colour, size and spin go from their start
// to their end values over its life.
//
// All randomness comes from engine::Random, so a seeded run repeats exactly.
// The system advances while it is in the running scene; a finite one stops
// emitting once its duration has passed and, with auto-remove on, takes
// itself out of its parent when its last particle has died. Where particles
// stay when the emitter moves is the position type. Every particle is drawn
// in a single batch of textured quads.
#include <string>
#include <vector>

#include "engine/base/Color4F.h"
#include "engine/base/RefPtr.h"
#include "engine/particles/EmitterConfig.h"
#include "engine/render/Texture.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    enum class PositionType {
        // Born particles stay where they are in the world when the emitter
        // (or any ancestor) moves: trails.
        Free,
        // They follow the emitter's parent but not the emitter itself.
        Relative,
        // They move with the emitter as one group.
        Grouped,
    };

    // One particle as it is now, for inspection. Position in the emitter's
    // own coordinates at this moment, size in points, spin in degrees.
    struct ParticleView {
        Vec2 position;
        float size = 0;
        float spin = 0;
        Color4F colour;
        float age = 0;
        float life = 0;
    };

    // From an emitter file (found through the search paths). Null with a log
    // line when the file is missing or holds no emitter.
    static ParticleSystem* create(const std::string& plistFile);
    // The picture an emitter made from this file draws with, found as the
    // emitter finds it (beside the file first); "" when the file cannot be
    // read or names none. For asking for it ahead of the emitter.
    static std::string getPictureFile(const std::string& plistFile);

    using Node::init;
    bool init(const std::string& plistFile);

    // --- Emission --------------------------------------------------------
    // Stops emitting; live particles play out their lives.
    void stopSystem();
    // Drops every particle and starts emitting again from time 0.
    void resetSystem();
    // True while the emitter emits (until stopped or its duration passed).
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    int getTotalParticles() const { return config_.maxParticles; }
    float getDuration() const { return config_.duration; }
    void setDuration(float seconds) { config_.duration = seconds < 0 ? EmitterConfig::kEndless : seconds; }
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond > 0 ? perSecond : 0; }

    // With true, a finished finite system removes itself from its parent.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }

    const EmitterConfig& getConfig() const { return config_; }
    ParticleView getParticle(size_t index) const;

    // --- Look ------------------------------------------------------------
    // Null draws plain squares.
    void setTexture(Texture* texture) { texture_ = texture; }
    Texture* getTexture() const { return texture_.get(); }
    void setBlendFunc(const BlendFunc& blend) { config_.blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return config_.blendFunc; }
    bool addsLight() const override { return !config_.blendFunc.mixes(); }

    // --- Node ------------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    // Ages, moves and emits particles; dt in seconds.
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    ParticleSystem() = default;

protected:
    ~ParticleSystem() override = default;

private:
    struct Particle {
        // Offset from the emission origin, in the emitter's coordinates.
        Vec2 pos;
        // Where the emitter's origin was at birth, in the space the position
        // type keeps particles in (world, parent or the emitter's own).
        Vec2 origin;
        Color4F startColour, endColour;
        float startSize = 0, endSize = 0;
        float startSpin = 0, endSpin = 0;
        float age = 0, life = 0;
        // Gravity mode.
        Vec2 velocity;
        float radialAccel = 0, tangentialAccel = 0;
        // Radius mode (angle in radians).
        float angle = 0, degreesPerSecond = 0;
        float startRadius = 0, endRadius = 0;
    };

    // The particle as it looks now, placed at origin (in our coordinates).
    static ParticleView viewOf(const Particle& p, const Vec2& origin);
    void emitParticle();
    void advanceParticle(Particle& p, float dt) const;
    // The emitter's origin in the position type's space.
    Vec2 currentOrigin() const;
    // Maps an origin stored at birth back into the emitter's coordinates now.
    Vec2 originInNodeSpace(const Vec2& origin) const;
    // A relative texture name is looked for in textureFolder first.
    void loadTexture(const std::string& textureFolder);

    EmitterConfig config_;
    float emissionRate_ = 0;
    std::vector<Particle> particles_;
    double emitCounter_ = 0;
    double elapsed_ = 0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    PositionType positionType_ = PositionType::Free;
    RefPtr<Texture> texture_;
    // Reused every frame so drawing does not allocate.
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace engine
