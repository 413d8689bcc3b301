#pragma once
// Reads skeleton files ("..._ske.json", the DragonBones 5.x JSON layout) into
// SkeletonData. What we read:
//   frameRate, name, armature[]: name, frameRate,
//     bone[]: name, parent, transform {x, y, skX, skY, scX, scY}
//     slot[]: name, parent (bone), displayIndex, color {aM rM gM bM aO rO gO bO}
//     skin[]: name, slot[]: name, display[]: type, name, path, transform
//     animation[]: name, duration, playTimes,
//       bone[]: name, translateFrame[] {x, y}, rotateFrame[] {rotate, skew,
//               clockwise}, scaleFrame[] {x, y}
//       slot[]: name, displayFrame[] {value}, colorFrame[] {value {...}}
//     where every key has duration (frames) and tweenEasing or curve.
// Anything else (meshes' vertices, events, IK, z-order timelines, actions) is
// skipped. The file comes from outside the program: bad JSON, members of the
// wrong kind, impossible numbers and names that refer to nothing fail the
// whole file with one log line and a null result, never a half-read
// skeleton.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

class SkeletonParser {
public:
    // Longest animation, and longest single key, in frames.
    static constexpr int64_t kMaxFrames = 1000000;
    static constexpr int kMaxFrameRate = 1000;

    // source names the input in log lines (a file name, or "" for bytes).
    static std::shared_ptr<SkeletonData> parse(const char* data, std::size_t size, const std::string& source = {});
    static std::shared_ptr<SkeletonData> parse(const std::string& text, const std::string& source = {});
};

} // namespace engine
