#pragma once
// Takes the target out of its parent: the last part of a "play, then go
// away" sequence. With clean-up (the default) the node's actions, timers and
// listeners stop too, this sequence included; a sequence around RemoveSelf
// runs nothing after it then.
#include "engine/actions/ActionInstant.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);

    void update(float t) override;
    RemoveSelf* clone() const override;
    bool isCleanup() const { return cleanup_; }

private:
    bool cleanup_ = true;
};

} // namespace engine
