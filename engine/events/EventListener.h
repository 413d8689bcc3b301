#pragma once
// Something that wants input, registered with the event dispatcher either
// for a node (served in the node's place in the scene graph, and only while
// the node is running and not paused) or with a fixed priority. The
// dispatcher retains a registered listener; the node does not.
#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };

    Type getType() const { return type_; }
    // A disabled listener stays registered but receives nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Set by the dispatcher while the listener's node is outside the
    // running scene or paused.
    bool isPaused() const { return paused_; }
    bool isRegistered() const { return registered_; }
    // The node of a scene-graph listener; null for a fixed-priority one.
    Node* getSceneGraphNode() const { return node_; }
    // 0 for a scene-graph listener.
    int getFixedPriority() const { return fixedPriority_; }
    // Whether the listener has the handlers it needs to be registered.
    virtual bool checkAvailable() const = 0;

protected:
    explicit EventListener(Type type) : type_(type) {}
    ~EventListener() override = default;

private:
    friend class EventDispatcher;

    Type type_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    // Changes with every registration, so a dispatch already under way can
    // tell a listener that was removed and added again from the one it saw.
    uint64_t registration_ = 0;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
};

} // namespace engine
