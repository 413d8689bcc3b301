#pragma once
// The keyframes of one property of one node in a scene file's timeline.
// key() takes the value in the form the property needs; a value of the
// wrong kind is remembered as a mistake and reported when the file is saved.
#include <string>
#include <variant>
#include <vector>

#include "engine/studio/SceneFileFormat.h"

namespace assetgen {

class JsonWriter;

class SceneTrack {
public:
    using Property = engine::scenefile::Property;

    struct Pair {
        double a;
        double b;
    };
    struct Rgb {
        int r;
        int g;
        int b;
    };
    using Value = std::variant<double, Pair, Rgb, bool, std::string>;

    struct Keyframe {
        int frame;
        Value value;
        std::string ease;
    };

    // The ease a key takes unless it names another.
    static inline const std::string kLinear{engine::scenefile::nameOf(engine::scenefile::Ease::Linear)};

    SceneTrack(std::string target, Property property);

    SceneTrack& key(int frame, Value value, const std::string& ease = kLinear);
    // Convenience forms, one per kind of value, so that a literal picks the
    // right kind (a bare 0 is a number, false a flag, "a.png" a picture).
    SceneTrack& key(int frame, int number, const std::string& ease = kLinear)
    {
        return key(frame, Value{static_cast<double>(number)}, ease);
    }
    SceneTrack& key(int frame, double number, const std::string& ease = kLinear)
    {
        return key(frame, Value{number}, ease);
    }
    SceneTrack& key(int frame, bool flag, const std::string& ease = kLinear) { return key(frame, Value{flag}, ease); }
    SceneTrack& key(int frame, const char* image, const std::string& ease = kLinear)
    {
        return key(frame, Value{std::string(image)}, ease);
    }
    SceneTrack& key(int frame, double a, double b, const std::string& ease = kLinear)
    {
        return key(frame, Value{Pair{a, b}}, ease);
    }

    const std::string& target() const { return target_; }
    Property property() const { return property_; }
    const std::vector<Keyframe>& keyframes() const { return keys_; }

    // Empty when the track is well formed for a timeline of `duration`
    // frames; otherwise what is wrong.
    std::string check(int duration) const;
    void write(JsonWriter& json) const;

    // The file's name of the property; "" for a value the format lacks.
    static std::string propertyName(Property property);

private:
    std::string target_;
    Property property_;
    std::vector<Keyframe> keys_;
};

} // namespace assetgen
