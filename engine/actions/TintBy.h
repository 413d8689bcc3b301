#pragma once
// Shifts the target's colour by signed amounts per channel over the
// duration. Channels stop at 0 and 255; the reverse shifts back by the same
// amounts.
#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Color3B.h"

namespace engine {

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* clone() const override;
    TintBy* reverse() const override;

private:
    int16_t deltaRed_ = 0;
    int16_t deltaGreen_ = 0;
    int16_t deltaBlue_ = 0;
    Color3B start_;
};

} // namespace engine
