#pragma once
// The guide hands that show young players what to do: a tapping hand on a
// node that should be tapped, or a hand that glides again and again from an
// item to where it should be dragged. At most one hand is on screen: adding
// either kind first removes both. The hands are children of the effect
// layer, found there by name, so they outlive view changes until a step
// removes them or the scene changes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace engine {
class Node;
class Sprite;
} // namespace engine

// Where on a node the tapping hand points.
enum HEADPOSITION : int32_t {
    // The centre of the node's bounding box. The only placement the game
    // uses; other values point there as well (and log).
    HEAD_CENTER = 7,
};

// How the gliding hand is taken away.
enum MOVEHEAD_REMOVE_STYLE : int32_t {
    // Deleted at once. Other values leave the hand (and log).
    MOVEHEAD_REMOVE = 1,
};

class KeloHeadManager {
public:
    static constexpr const char* kClickHeadName = "click_head";
    static constexpr const char* kMoveHeadName = "move_head";
    // The pictures the hands are drawn with.
    static std::vector<std::string> getPictures();
    static constexpr int kHeadZOrder = 101;
    // Seconds per picture of the tapping hand, and of one glide.
    static constexpr float kClickFrameTime = 0.3f;
    static constexpr float kGlideTime = 3.0f;

    static KeloHeadManager* getInstance();
    static void destroyInstance();

    KeloHeadManager(const KeloHeadManager&) = delete;
    KeloHeadManager& operator=(const KeloHeadManager&) = delete;

    // Replaces any hand by a tapping hand on node (which must have a parent).
    // Returns the hand, or null when it could not be made.
    engine::Sprite* addClickHead(engine::Node* node, HEADPOSITION position);
    void removeClickHead();
    // Replaces any hand by a hand gliding from one node's position to the
    // other's, both taken now in world space.
    engine::Sprite* addMoveHead(engine::Node* from, engine::Node* to);
    // The same towards a fixed point of the effect layer.
    engine::Sprite* addMoveHead(engine::Node* from, const engine::Vec2& to);
    void removeMoveHead(MOVEHEAD_REMOVE_STYLE style);

    // Where the tapping hand's fingertip goes for node, in world space.
    static engine::Vec2 getClickPoint(engine::Node* node, HEADPOSITION position);

private:
    KeloHeadManager() = default;
    ~KeloHeadManager() = default;

    engine::Sprite* startGlide(const engine::Vec2& from, const engine::Vec2& to);
};
