#pragma once
// Fades the target to transparent (opacity 0) over the duration. It stays
// visible: a caller that means "gone" hides or removes it afterwards.
#include "engine/actions/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }

    FadeOut* clone() const override;
    // A FadeIn of the same duration.
    FadeTo* reverse() const override;
};

} // namespace engine
