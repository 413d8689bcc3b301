#pragma once
// Tints the target to a colour over the duration, from its colour when the
// action starts; the end colour is exact.
#include "engine/actions/ActionInterval.h"
#include "engine/base/Color3B.h"

namespace engine {

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool init(float duration, const Color3B& color);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

    const Color3B& getEndColor() const { return end_; }

private:
    Color3B start_;
    Color3B end_;
};

} // namespace engine
