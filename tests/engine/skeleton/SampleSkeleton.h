#pragma once
// The sample skeleton the skeleton tests share (data/sample_ske.json and
// data/sample_tex.json): armature "roller" with bones root > arm > hand,
// slots body (arm), tip (hand) and flag (root), a 143-frame looping "roll"
// and a 12-frame "wave", at 24 frames a second. The atlas picture is drawn
// here: solid colours, so read-back pixels say which picture is where.
#include <string>

#include "engine/base/Color4B.h"
#include "tests/support/ContentFolder.h"

namespace skeletontest {

constexpr engine::Color4B kStick{255, 0, 0, 255};
constexpr engine::Color4B kStickFlat{0, 255, 0, 255};
constexpr engine::Color4B kDot{0, 0, 255, 255};
// The flag's picture is yellow on its left half and cyan on its right; the
// atlas stores it a quarter turn clockwise (yellow on top).
constexpr engine::Color4B kFlagLeft{255, 255, 0, 255};
constexpr engine::Color4B kFlagRight{0, 255, 255, 255};

// The text of a file in data/.
std::string readData(const std::string& name);
// Writes both sample files and sample_tex.png into the folder; returns the
// folder's path with a trailing slash.
std::string writeSampleFiles(const testsupport::ContentFolder& folder);

} // namespace skeletontest
