#pragma once
// Waits: does nothing to the node for its duration. Mostly the spacer in a
// Sequence ("wait 1.5 s, then call back").
#include "engine/actions/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }

    void update(float) override {}
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

} // namespace engine
