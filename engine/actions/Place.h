#pragma once
// Puts the target at a position at once (a jump cut inside a sequence).
#include "engine/actions/ActionInstant.h"
#include "engine/base/Vec2.h"

namespace engine {

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);

    void update(float t) override;
    Place* clone() const override;
    const Vec2& getPlacePosition() const { return position_; }

private:
    Vec2 position_;
};

} // namespace engine
