#pragma once
// Something that changes a node over time. The action manager steps running
// actions once per frame with the frame's time; an action knows when it is
// done. Actions are ref-counted and owned by the manager while they run.
//
// An action does not keep its node: the handles read null once the node has
// gone, so an action kept by someone after its node died still answers.
#include "engine/base/Ref.h"
#include "engine/base/WeakPtr.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Binds the action to its target and resets it to its start.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is removed; the target is unbound.
    virtual void stop();
    // Advances by dt seconds of game time.
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1] (interval actions), or runs (instant ones).
    virtual void update(float t) {}
    virtual bool isDone() const = 0;
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_.get(); }
    // The node the action was started on, kept after stop() while it lives.
    Node* getOriginalTarget() const { return originalTarget_.get(); }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    WeakPtr<Node> target_;
    WeakPtr<Node> originalTarget_;
    int tag_ = INVALID_TAG;
};

} // namespace engine
