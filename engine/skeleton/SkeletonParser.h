#pragma once
// Reads skeleton files (DragonBones JSON, format versions 4.5 to 5.5 and the
// later ones that keep that layout) into SkeletonData. What we read:
//   version, frameRate, name, armature[]: name, frameRate, defaultActions,
//     bone[]: name, parent, length, inheritTranslation, inheritRotation,
//             inheritScale, transform {x, y, skX, skY, scX, scY}
//     slot[]: name, parent (bone), displayIndex, blendMode, z (drawing
//             order), color {aM rM gM bM aO rO gO bO}
//     skin[]: name, slot[]: name, display[]: type (image, mesh, armature,
//             boundingBox), name, path, transform; meshes also vertices,
//             uvs, triangles, weights, slotPose, bonePose, share; armature
//             displays also actions [{gotoAndPlay}]
//     ik[]: name, bone, target, chain (0 or 1), bendPositive, weight
//     animation[]: name, duration, playTimes, scale,
//       bone[]: name, scale, offset, translateFrame[] {x, y}, rotateFrame[]
//               {rotate, skew, clockwise}, scaleFrame[] {x, y}, or (older
//               exports) frame[] {tweenRotate, transform {...}}
//       slot[]: name, scale, offset, displayFrame[] {value}, colorFrame[]
//               {value {...}}, or frame[] {displayIndex, color {...}}
//       ffd[]: name, slot, skin, scale, offset, frame[] {offset, vertices}
//       zOrder: frame[] {zOrder [slot, offset, ...]}
//       ik[]: name (the constraint), frame[] {weight, bendPositive}
//     where every key has duration (frames) and tweenEasing (null or "NaN"
//     for none) or curve.
// Events, sounds, actions and fade times are skipped: they move nothing.
// Features we know but do not play (blend modes other than add, IK chains
// of more than two bones, displays of other kinds, ...) are read past and
// listed in one log line per file. Files older than 4.5 (another layout) and files in
// armature space ("isGlobal") are refused with a log line.
//
// The file comes from outside the program: bad JSON, members of the wrong
// kind, impossible numbers and names that refer to nothing fail the whole
// file with one log line and a null result, never a half-read skeleton.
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
    // Files stating an older format version are refused.
    static constexpr double kOldestVersion = 4.5;

    // source names the input in log lines (a file name, or "" for bytes).
    static std::shared_ptr<SkeletonData> parse(const char* data, std::size_t size, const std::string& source = {});
    static std::shared_ptr<SkeletonData> parse(const std::string& text, const std::string& source = {});
};

} // namespace engine
