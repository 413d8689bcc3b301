#pragma once
// Moves the target by an offset over the duration. Moves add up: when
// something else moves the node meanwhile (another MoveBy, a JumpBy, a
// drag), this one keeps adding its own share on top instead of pulling the
// node back. Left alone, the node ends exactly at start + delta.
#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    // The same move backwards (-delta).
    MoveBy* reverse() const override;

    const Vec2& getDelta() const { return delta_; }

private:
    Vec2 delta_;
    Vec2 start_;
    Vec2 end_;
    Vec2 lastSet_; // where this move last put the node
    Vec2 offset_;  // what others moved it by meanwhile
};

} // namespace engine
