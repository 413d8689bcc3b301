#pragma once
// Scales the target to a scale over the duration, uniformly or per axis,
// from whatever scale it has when the action starts; the end scale is exact.
#include "engine/actions/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

    float getEndScaleX() const { return endX_; }
    float getEndScaleY() const { return endY_; }

protected:
    // The values given at creation: the end scale here, a factor in ScaleBy.
    float givenX_ = 1;
    float givenY_ = 1;
    float startX_ = 1;
    float startY_ = 1;
    float endX_ = 1;
    float endY_ = 1;
};

} // namespace engine
