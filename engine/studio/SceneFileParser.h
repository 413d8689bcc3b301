#pragma once
// Reads the text of a scene file (our JSON layout format, described in
// docs/scene-format.md) into a SceneFileData: the node tree and the timeline,
// with every default filled in. It touches no file, picture or font, so any
// bytes can be handed to it.
//
// A file that is not a scene file at all (not JSON, not an object, another
// format or version, no root) gives null. Smaller faults keep as much as
// they can: a member of the wrong type keeps its default, an unknown node
// type loads as a plain node, a broken track or keyframe is dropped. Every
// fault is logged with the file's name; after a few dozen lines for one
// file the rest are counted, not printed, so a hostile file cannot flood
// the log. The limits below bound what a file can make us build.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/studio/SceneFileData.h"

namespace engine {

class SceneFileParser {
public:
    static constexpr size_t kMaxFileBytes = size_t(16) << 20;
    // Nesting of nodes; the root is depth 1. Deeper children are dropped.
    static constexpr int kMaxDepth = 64;
    static constexpr size_t kMaxNodes = 20000;
    static constexpr size_t kMaxKeyframes = 200000;
    // Frame numbers (and the duration) lie in 0..kMaxFrame.
    static constexpr int kMaxFrame = 10'000'000;
    // Largest magnitude of a length, scale or angle; beyond it a value is
    // treated as broken rather than fed to the transforms.
    static constexpr double kMaxMagnitude = 1e7;
    static constexpr float kMaxFontSize = 512;
    static constexpr float kMaxFrameRate = 1000;
    // Fault lines printed per file before the rest are only counted.
    static constexpr int kMaxReports = 32;

    // Null when the text is no scene file; fileName is only used in logs.
    static std::unique_ptr<SceneFileData> parse(std::string_view text, const std::string& fileName);
};

} // namespace engine
