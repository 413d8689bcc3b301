#pragma once
// Fades the target to full opacity (255) over the duration.
#include "engine/actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }

    FadeIn* clone() const override;
    // A FadeOut of the same duration.
    FadeTo* reverse() const override;
};

} // namespace engine
