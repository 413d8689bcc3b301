#pragma once
// Runs a function once, at the moment its turn comes: the usual way to act
// at the end of an animation (Sequence of a move and a CallFunc).
//
// The function may remove the action's own node, with or without clean-up:
// the call-back keeps itself alive while it runs, and the sequence or repeat
// around it stops at once instead of touching the node again.
#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    // An empty function is allowed and does nothing.
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);

    void update(float t) override;
    CallFunc* clone() const override;
    // A call-back has no opposite; reversing a sequence keeps its calls.
    CallFunc* reverse() const override;

private:
    std::function<void()> function_;
};

} // namespace engine
