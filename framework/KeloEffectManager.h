#pragma once
// The shared vocabulary of small feedback effects: pops, squeezes, a
// rocking that calls for attention, the dress-up sparkle and flying score
// labels. Each effect is one action on the node and leaves the node's other
// actions running, so two effects on one node play together.
//
// Scale effects read the node's uniform scale s at the call and come back
// to it; every ease is back-out.
#include <string>

#include "engine/base/Vec2.h"

namespace engine {
class Action;
class Node;
} // namespace engine

class KeloEffectManager {
public:
    static KeloEffectManager* getInstance();
    static void destroyInstance();

    KeloEffectManager(const KeloEffectManager&) = delete;
    KeloEffectManager& operator=(const KeloEffectManager&) = delete;

    // Each returns the action it started (null for a null node).
    // To 1.2 x s and back, 0.2 s each way: a pop.
    engine::Action* playToBigToSmall(engine::Node* node);
    // To 0.8 x s and back: a squeeze.
    engine::Action* playToSmallToBig(engine::Node* node);
    // To 0.8 x s across only and back: a horizontal squeeze.
    engine::Action* playToFineToWide(engine::Node* node);
    // Jumps to 1.1 x s, settles back in 0.2 s.
    engine::Action* playByBigToSmall(engine::Node* node);
    // From 0 up to s in 0.5 s: grows into view.
    engine::Action* playBySmallToBig(engine::Node* node);
    // Down to 0 in 0.5 s: shrinks away.
    engine::Action* PlayToSmall(engine::Node* node);
    // Rocks between -15 and 15 degrees, 0.5 s each way, for ever.
    engine::Action* playShake(engine::Node* node);
    // One of the three "sanhua" sparkles over node, and the dress chime.
    void addDressUpPar(engine::Node* node);
    // text in the "shu.fnt" font flies from from to to in 0.5 s on the
    // effect layer and goes.
    void addFlyLabel(const std::string& text, const engine::Vec2& from, const engine::Vec2& to);

private:
    KeloEffectManager() = default;
    ~KeloEffectManager() = default;
};
