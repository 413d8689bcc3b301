/*
 * Gathers the keyframes of one property of one node, tests them and writes them out as a JSON
 * object. key() stores what it is given, in call order and untested, and returns the track so that
 * calls can be chained. Mistakes come to light in check(), which stops at the first one and
 * returns it as text. write() tests nothing itself, so check() has to come back empty before its
 * output can be relied on.
 */
#include "tools/assetgen/SceneTrack.h"

#include "tools/assetgen/JsonWriter.h"

namespace assetgen {

namespace {

namespace format = engine::scenefile;
namespace key = engine::scenefile::key;

// Index of the variant alternative each property takes.
std::size_t expectedKind(SceneTrack::Property property)
{
    // The numbers follow the order of the alternatives in Value: double 0, Pair 1, Rgb 2, bool 3,
    // string 4. Reordering Value without changing them makes check() refuse good keys.
    switch (property) {
    case SceneTrack::Property::Position:
    case SceneTrack::Property::Scale: return 1;
    case SceneTrack::Property::Rotation:
    case SceneTrack::Property::Opacity: return 0;
    case SceneTrack::Property::Color: return 2;
    case SceneTrack::Property::Visible: return 3;
    case SceneTrack::Property::Image: return 4;
    }
    return 0;
}

} // namespace

std::string SceneTrack::propertyName(Property property)
{
    return std::string(format::nameOf(property));
}

SceneTrack::SceneTrack(std::string target, Property property) : target_(std::move(target)), property_(property) {}

SceneTrack& SceneTrack::key(int frame, Value value, const std::string& ease)
{
    keys_.push_back(Keyframe{frame, std::move(value), ease});
    return *this;
}

std::string SceneTrack::check(int duration) const
{
    const std::string where = "track " + propertyName(property_) + " of '" + target_ + "'";
    if (propertyName(property_).empty()) {
        return where + ": the format has no such property";
    }
    if (keys_.empty()) {
        return where + " has no keyframes";
    }
    // Starting at -1 lets the first key sit on frame 0. A repeated frame is refused as well as a
    // step back: 0, 10, 10 fails at the second 10.
    int previous = -1;
    for (const Keyframe& k : keys_) {
        if (k.frame <= previous) {
            return where + ": keyframes not in increasing frame order at frame " + std::to_string(k.frame);
        }
        if (k.frame < 0 || k.frame > duration) {
            return where + ": frame " + std::to_string(k.frame) + " outside 0.." + std::to_string(duration);
        }
        // Has to come before the opacity test below, whose std::get<double> throws when the value
        // holds another kind.
        if (k.value.index() != expectedKind(property_)) {
            return where + ": value of the wrong kind at frame " + std::to_string(k.frame);
        }
        if (!format::easeNamed(k.ease)) {
            return where + ": unknown ease '" + k.ease + "'";
        }
        if (property_ == Property::Opacity) {
            const double o = std::get<double>(k.value);
            if (o < 0 || o > format::kOpaque) {
                return where + ": opacity out of range";
            }
        }
        previous = k.frame;
    }
    return "";
}

void SceneTrack::write(JsonWriter& json) const
{
    json.beginObject();
    json.key(key::kTarget);
    json.value(target_);
    json.key(key::kProperty);
    json.value(propertyName(property_));
    json.key(key::kKeyframes);
    json.beginArray();
    for (const Keyframe& k : keys_) {
        json.beginObject();
        json.key(key::kFrame);
        json.value(k.frame);
        json.key(key::kValue);
        // The form written follows the kind the value holds, not the property: a number, a list of
        // two or three numbers, a flag or a string.
        if (const auto* number = std::get_if<double>(&k.value)) {
            json.value(*number);
        } else if (const auto* pair = std::get_if<Pair>(&k.value)) {
            json.numbers({pair->a, pair->b});
        } else if (const auto* rgb = std::get_if<Rgb>(&k.value)) {
            json.numbers({double(rgb->r), double(rgb->g), double(rgb->b)});
        } else if (const auto* flag = std::get_if<bool>(&k.value)) {
            json.value(*flag);
        } else {
            json.value(std::get<std::string>(k.value));
        }
        // A linear ease is left out, so a reader has to take a missing ease as linear.
        if (k.ease != kLinear) {
            json.key(key::kEase);
            json.value(k.ease);
        }
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

} // namespace assetgen
