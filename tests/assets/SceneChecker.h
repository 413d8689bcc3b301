#pragma once
// Checks a scene file as the engine reads it: the engine's parser must take
// it without a single complaint; then the root the placement code relies on
// (a plain node of the design size anchored at its bottom-left corner), the
// files the nodes use, the timeline's tracks against the tree, the node
// paths the game looks up and, for the nodes a child must see and touch,
// that they lie inside the design.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace assettest {

class AssetChecker;

class SceneChecker {
public:
    explicit SceneChecker(const AssetChecker& files);

    // The smallest item a child can be asked to drag or tap, in design units.
    static constexpr float kFingertip = 90;

    struct Expectations {
        std::vector<std::string> nodes;     // paths that must exist ("ren/yanpi")
        std::vector<std::string> onScreen;  // paths whose box lies inside the design
        std::vector<std::string> touchable; // paths a child drags or taps: at least kFingertip square
        bool timeline = false;              // the file must carry a timeline
        // "parent/name" -> the tags of parent's children of that name, in
        // any order ("yingzi" -> the root's shadows, "miantiao/miantiao").
        std::map<std::string, std::vector<int>> tags;
    };

    testing::AssertionResult check(const std::string& path, const Expectations& expect) const;

private:
    const AssetChecker& files_;
};

} // namespace assettest
