#pragma once
// Fades the target's own opacity (0..255) to a value over the duration,
// from whatever it is when the action starts; the end value is exact.
// Eases that overshoot are held within 0..255.
#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

    uint8_t getEndOpacity() const { return end_; }

protected:
    uint8_t start_ = 255;
    uint8_t end_ = 255;
};

} // namespace engine
