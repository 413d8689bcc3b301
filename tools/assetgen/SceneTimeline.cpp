/*
 * Holds the frame rate, named frame ranges and property tracks of a scene, checks them against the
 * node tree and writes them as JSON. Animations and tracks are stored as given; nothing is
 * validated until check() runs, which returns the first problem as text, or an empty string.
 * write() does no checking, so check() has to come first.
 */
#include "tools/assetgen/SceneTimeline.h"

#include <set>

#include "tools/assetgen/JsonWriter.h"
#include "tools/assetgen/SceneNode.h"

namespace assetgen {

namespace {

namespace key = engine::scenefile::key;

// A track path must not depend on which of two same-named siblings the
// reader takes first.
bool pathIsUnambiguous(const SceneNode& root, const std::string& path)
{
    // Walks the path one step at a time: for a/b, step a sets begin to 2, then step b sets it to
    // the length 3 and ends the loop. An empty path names the root and passes at once.
    const SceneNode* node = &root;
    std::size_t begin = 0;
    while (node && begin < path.size()) {
        const std::size_t slash = path.find('/', begin);
        const std::string step = path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
        const SceneNode* next = nullptr;
        int count = 0;
        for (const auto& child : node->children()) {
            if (child->name() == step) {
                next = next ? next : child.get();
                ++count;
            }
        }
        // 0 means the step is missing, 2 or more that it is ambiguous.
        if (count != 1) {
            return false;
        }
        node = next;
        begin = slash == std::string::npos ? path.size() : slash + 1;
    }
    return node != nullptr;
}

} // namespace

SceneTimeline::SceneTimeline(double frameRate, int duration) : frameRate_(frameRate), duration_(duration) {}

SceneTimeline& SceneTimeline::animation(const std::string& name, int start, int end)
{
    animations_.push_back(Animation{name, start, end});
    return *this;
}

SceneTrack& SceneTimeline::track(const std::string& target, SceneTrack::Property property)
{
    // Kept by pointer, so a returned track stays valid while more are added.
    tracks_.push_back(std::make_unique<SceneTrack>(target, property));
    return *tracks_.back();
}

std::string SceneTimeline::check(const SceneNode& root) const
{
    if (frameRate_ <= 0 || duration_ <= 0) {
        return "timeline needs a positive frame rate and duration";
    }
    std::set<std::string> names;
    for (const Animation& a : animations_) {
        if (!names.insert(a.name).second) {
            return "animation '" + a.name + "' named twice";
        }
        // The end may equal the duration: with a duration of 60, 0 to 60 passes and 50 to 61
        // fails.
        if (a.start < 0 || a.start > a.end || a.end > duration_) {
            return "animation '" + a.name + "' has frames outside the timeline";
        }
    }
    std::set<std::pair<std::string, int>> seen;
    for (const auto& track : tracks_) {
        const SceneNode* node = root.find(track->target());
        if (!node) {
            return "track target '" + track->target() + "' is not in the tree";
        }
        // find() takes the first match silently, so a path it resolves may still be ambiguous.
        if (!pathIsUnambiguous(root, track->target())) {
            return "track target '" + track->target() + "' passes through siblings of the same name";
        }
        if (track->property() == SceneTrack::Property::Image && node->type() != SceneNode::Type::Sprite) {
            return "image track on '" + track->target() + "', which is not a sprite";
        }
        // Different properties of one node may each have a track; the pair of path and property
        // must be unique.
        if (!seen.insert({track->target(), static_cast<int>(track->property())}).second) {
            return "two tracks of one property on '" + track->target() + "'";
        }
        const std::string problem = track->check(duration_);
        if (!problem.empty()) {
            return problem;
        }
    }
    return "";
}

void SceneTimeline::write(JsonWriter& json) const
{
    json.beginObject();
    json.key(key::kFrameRate);
    json.value(frameRate_);
    json.key(key::kDuration);
    json.value(duration_);
    json.key(key::kAnimations);
    // Written even when empty, unlike a node's children.
    json.beginArray();
    for (const Animation& a : animations_) {
        json.beginObject();
        json.key(key::kName);
        json.value(a.name);
        json.key(key::kStart);
        json.value(a.start);
        json.key(key::kEnd);
        json.value(a.end);
        json.endObject();
    }
    json.endArray();
    json.key(key::kTracks);
    json.beginArray();
    for (const auto& track : tracks_) {
        track->write(json);
    }
    json.endArray();
    json.endObject();
}

} // namespace assetgen
