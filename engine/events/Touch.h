#pragma once
// One finger on the screen, from touch began to ended or cancelled. The
// dispatcher owns it and updates it as the finger moves; handlers may retain
// it. Locations are window points with y up.
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;
    // Starts the touch: start, previous and current location are all point.
    void begin(int id, const Vec2& point);
    // Moves on: the current location becomes the previous one.
    void moveTo(const Vec2& point);

    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previous_; }
    const Vec2& getStartLocation() const { return start_; }
    // Movement since the previous location.
    Vec2 getDelta() const { return location_ - previous_; }

protected:
    ~Touch() override = default;

private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

} // namespace engine
