#pragma once
// Makes the target invisible at once (it keeps running its actions).
#include "engine/actions/ActionInstant.h"

namespace engine {

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }

    void update(float t) override;
    Hide* clone() const override;
    // A Show.
    ActionInstant* reverse() const override;
};

} // namespace engine
