#pragma once
// Moves the target to a position over the duration, in a straight line from
// wherever it is when the action starts; it always ends exactly there. Unlike
// MoveBy it owns the position while it runs: other moves are overridden.
#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

    const Vec2& getEndPosition() const { return end_; }

private:
    Vec2 start_;
    Vec2 end_;
};

} // namespace engine
