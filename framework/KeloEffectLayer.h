#pragma once
// The top root layer: particles, twinkling screen stars, the guide hands,
// the loading curtain and the rating dialog live here, above everything
// else. It spans the window from the origin without a transform, so its
// coordinates are window coordinates.
//
// While a dragged copy ("drop_view") is in this layer, the layer swallows
// every further touch, so a second finger cannot start anything; otherwise
// touches pass through it.
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class ParticleSystem;
class Touch;
} // namespace engine

class KeloEffectLayer : public engine::Layer {
public:
    // Fixed priority of the drag guard: after the dialogs (-4), before
    // every scene-graph listener.
    static constexpr int kGuardTouchPriority = -3;
    // The dragged copy whose presence turns the guard on.
    static constexpr const char* kDropViewName = "drop_view";
    // The empty node that carries the stars' repeating action.
    static constexpr const char* kStarEmitterName = "screen_star";

    static KeloEffectLayer* getInstance();
    static void destroyInstance();

    void onEnter() override;
    void onExit() override;
    // True (touch swallowed) exactly while "drop_view" is a child.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // A particle effect from file at position (window coordinates), scaled
    // to the screen; it stays until the layer is cleared. Null (logged) when
    // the file cannot be loaded.
    engine::ParticleSystem* addParticle(const char* file, const engine::Vec2& position);
    // The same at node's position in world space.
    engine::ParticleSystem* addParticle(const char* file, engine::Node* node);
    // Starts the stars: one new star every 0.1 s at a random place, each
    // living 1.1 s, until the layer is cleared.
    void addScreenStar();

protected:
    ~KeloEffectLayer() override = default;

private:
    void addOneStar();

    engine::RefPtr<engine::EventListenerTouchOneByOne> guardListener_;
};
