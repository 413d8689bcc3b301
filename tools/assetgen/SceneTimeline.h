#pragma once
// The frame animation stored in a scene file: frame rate, length, named
// animations and the keyframe tracks of the nodes it moves.
#include <memory>
#include <string>
#include <vector>

#include "tools/assetgen/SceneTrack.h"

namespace assetgen {

class JsonWriter;
class SceneNode;

class SceneTimeline {
public:
    SceneTimeline(double frameRate, int duration);

    SceneTimeline& animation(const std::string& name, int start, int end);
    SceneTrack& track(const std::string& target, SceneTrack::Property property);

    double frameRate() const { return frameRate_; }
    int duration() const { return duration_; }
    const std::vector<std::unique_ptr<SceneTrack>>& tracks() const { return tracks_; }

    // Empty when every track reaches a node of root and is well formed.
    std::string check(const SceneNode& root) const;
    void write(JsonWriter& json) const;

private:
    struct Animation {
        std::string name;
        int start;
        int end;
    };

    double frameRate_;
    int duration_;
    std::vector<Animation> animations_;
    std::vector<std::unique_ptr<SceneTrack>> tracks_;
};

} // namespace assetgen
