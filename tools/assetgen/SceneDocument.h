#pragma once
// A whole scene file: the design size, the node tree (its root a plain
// node of the design size, anchored at its bottom-left corner) and an
// optional timeline. save() checks the document before writing it: every
// picture, font and emitter it names must already have been written, and
// every timeline track must reach a node unambiguously.
#include <memory>
#include <string>

#include "tools/assetgen/SceneNode.h"
#include "tools/assetgen/SceneTimeline.h"

namespace assetgen {

class AssetWriter;

class SceneDocument {
public:
    explicit SceneDocument(double width = engine::scenefile::kDesignWidth,
                           double height = engine::scenefile::kDesignHeight);

    SceneNode& root() { return root_; }
    const SceneNode& root() const { return root_; }
    // The timeline, created on first use.
    SceneTimeline& timeline(double frameRate = 60, int duration = 0);

    double width() const { return width_; }
    double height() const { return height_; }
    // The timeline, or null when the file has none.
    const SceneTimeline* timelineIfAny() const { return timeline_.get(); }

    // Empty when the document is consistent with what out has written.
    std::string check(const AssetWriter& out) const;
    std::string toJson() const;
    // Checks and writes the file; a problem is reported through out.fail.
    bool save(AssetWriter& out, const std::string& name) const;

private:
    double width_;
    double height_;
    SceneNode root_;
    std::unique_ptr<SceneTimeline> timeline_;
};

} // namespace assetgen
