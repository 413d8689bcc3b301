#pragma once
// One thing the monkey does to the game: a tap, a drag, a second finger, a
// back key or a pause, spelled out frame by frame. Each event is complete
// in itself: every finger it puts down it also lifts, so the next event
// starts with no touch down.
#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace desktop {

class MonkeyEvent {
public:
    enum class Kind { Tap, Drag, SecondFinger, Back, Wait };
    static constexpr int kKindCount = 5;

    // One input handed to the event dispatcher before a frame.
    struct Input {
        enum class Type { Down, Move, Up, BackPressed, BackReleased } type = Type::Down;
        // Touch id (0 the first finger, 1 the second); unused for keys.
        int id = 0;
        // Window points, y up; unused for keys.
        engine::Vec2 at;
    };

    Kind kind = Kind::Wait;
    // frames[i]: what is dispatched before the event's i-th frame (often nothing).
    std::vector<std::vector<Input>> frames;
    // Where the event started and, for drags, where it ended.
    engine::Vec2 from;
    engine::Vec2 to;
    // Whether the start point was the centre of a node rather than random.
    bool aimed = false;
    // A gesture the scene asked for (see MonkeyGestureFinder), and which.
    bool purposeful = false;
    std::string what;

    static const char* kindName(Kind kind);
    // "tap (120, 300) aimed", "drag (1, 2) -> (3, 4) in 12 frames", ...
    std::string describe() const;
};

} // namespace desktop
