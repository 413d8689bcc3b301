#pragma once
// Multiplies the target's scale by a factor over the duration (uniformly or
// per axis): a node at scale 0.5 under ScaleBy 2 ends at exactly 1.
#include "engine/actions/ScaleTo.h"

namespace engine {

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    // Scales by 1 / factor; null for a factor of 0, which cannot be undone.
    ScaleBy* reverse() const override;
};

} // namespace engine
