/*
 * Assembles a scene from a node tree and a lazily made timeline, and turns it into JSON. Saving
 * runs in a fixed order: the tree is checked against the files the writer knows, then the timeline
 * against the tree, and only a document without problems is serialised and written. Problems
 * travel as strings, where an empty one means success.
 */
#include "tools/assetgen/SceneDocument.h"

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/JsonWriter.h"

namespace assetgen {

namespace {

namespace format = engine::scenefile;
namespace key = engine::scenefile::key;

std::string checkNode(const SceneNode& node, const AssetWriter& out)
{
    // Track paths are split at '/', so find() could never reach a node with one in its name.
    if (node.name().find('/') != std::string::npos) {
        return "node name '" + node.name() + "' contains '/'";
    }
    if (!format::alignNamed(node.properties().align)) {
        return "node '" + node.name() + "' has the unknown alignment '" + node.properties().align + "'";
    }
    const bool needsFile = format::requiredFileKey(node.type()) != nullptr;
    if (needsFile && out.resolve(node.file()).empty()) {
        return "node '" + node.name() + "' uses '" + node.file() + "', which was not generated";
    }
    // Depth first, stopping at the first problem, so one run reports a single problem per
    // document.
    for (const auto& child : node.children()) {
        const std::string problem = checkNode(*child, out);
        if (!problem.empty()) {
            return problem;
        }
    }
    return "";
}

} // namespace

SceneDocument::SceneDocument(double width, double height)
    : width_(width), height_(height), root_(SceneNode::Type::Node, "")
{
    root_.size(width, height).anchor(0, 0);
}

SceneTimeline& SceneDocument::timeline(double frameRate, int duration)
{
    // Arguments count only on the first call: timeline(30, 90) followed by timeline() returns the
    // same 30 fps, 90 frame timeline.
    if (!timeline_) {
        timeline_ = std::make_unique<SceneTimeline>(frameRate, duration);
    }
    return *timeline_;
}

std::string SceneDocument::check(const AssetWriter& out) const
{
    std::string problem = checkNode(root_, out);
    if (problem.empty() && timeline_) {
        problem = timeline_->check(root_);
    }
    return problem;
}

std::string SceneDocument::toJson() const
{
    JsonWriter json;
    json.beginObject();
    json.key(key::kFormat);
    json.value(std::string(format::kFormatName));
    json.key(key::kVersion);
    json.value(format::kVersion);
    json.key(key::kDesignSize);
    json.numbers({width_, height_});
    json.key(key::kRoot);
    root_.write(json);
    if (timeline_) {
        json.key(key::kTimeline);
        timeline_->write(json);
    }
    json.endObject();
    return json.text();
}

bool SceneDocument::save(AssetWriter& out, const std::string& name) const
{
    const std::string problem = check(out);
    if (!problem.empty()) {
        out.fail(name + ": " + problem);
        return false;
    }
    return out.write(name, toJson());
}

} // namespace assetgen
