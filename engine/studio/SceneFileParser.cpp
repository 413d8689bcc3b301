/*
 * Turns the text of a scene file into a SceneFileData, forgiving most faults on the way.
 * SceneFileParser::parse first checks size, JSON syntax, format name, version and root; a failure
 * there logs a line and gives null. After that a single Parse object walks the node tree
 * recursively and then the timeline, and a fault only costs the member, node, keyframe, track or
 * animation it sits in, with a warning. That object carries the running counts of nodes, keyframes
 * and warnings, so the limits hold for the file as a whole. Its value readers are static, leave
 * their output untouched when they refuse a value, and so let callers preset defaults.
 */
#include "engine/studio/SceneFileParser.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <unordered_set>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/studio/SceneFileFormat.h"

namespace engine {

namespace {

using Json = rapidjson::Value;
using Keyframe = TimelineTrackData::Keyframe;
using Property = TimelineTrackData::Property;
using scenefile::Ease;
namespace key = scenefile::key;

// The engine's curve for each of the format's eases; null holds the value.
tween::Curve curveOf(Ease ease)
{
    switch (ease) {
    case Ease::Linear: return tween::linear;
    case Ease::Constant: return nullptr;
    case Ease::SineIn: return tween::sineIn;
    case Ease::SineOut: return tween::sineOut;
    case Ease::SineInOut: return tween::sineInOut;
    case Ease::QuadIn: return tween::quadIn;
    case Ease::QuadOut: return tween::quadOut;
    case Ease::QuadInOut: return tween::quadInOut;
    case Ease::CubicIn: return tween::cubicIn;
    case Ease::CubicOut: return tween::cubicOut;
    case Ease::CubicInOut: return tween::cubicInOut;
    case Ease::BackIn: return tween::backIn;
    case Ease::BackOut: return tween::backOut;
    case Ease::BackInOut: return tween::backInOut;
    // elasticOut takes its period as a second argument; the lambda fixes it so that the curve
    // takes only t, like the others.
    case Ease::ElasticOut: return [](float t) { return tween::elasticOut(t, tween::kElasticPeriod); };
    case Ease::BounceOut: return tween::bounceOut;
    }
    // Reached only by a value outside the enumerators, since the switch returns for each of them.
    return tween::linear;
}

// The parse of one file: its name for the log, the fault budget and the
// running counts the limits apply to.
class Parse {
public:
    // Keeps a reference to the name, not a copy, so the string must outlive this object.
    explicit Parse(const std::string& fileName) : file_(fileName) {}

    ~Parse()
    {
        // Tells how many warnings were held back: three past the limit gives "3 more problems not
        // shown". It runs when the Parse goes out of scope, so it follows every other warning
        // about the file.
        if (reports_ > SceneFileParser::kMaxReports)
            log("scene file %s: %d more problems not shown", file_.c_str(), reports_ - SceneFileParser::kMaxReports);
    }

    Parse(const Parse&) = delete;
    Parse& operator=(const Parse&) = delete;

    // The format string is argument 2 and the values start at 3, because the hidden this pointer
    // counts as argument 1.
    void warn(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        // Counting goes on past the limit, since the destructor needs the full number.
        if (++reports_ > SceneFileParser::kMaxReports)
            return;
        // vsnprintf cuts a longer message to 511 characters and still ends it with a zero, so long
        // names from the file cannot overrun the buffer.
        char text[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        log("scene file %s: %s", file_.c_str(), text);
    }

    // --- Values ------------------------------------------------------------

    static bool number(const Json& v, float& out)
    {
        if (!v.IsNumber())
            return false;
        double d = v.GetDouble();
        // The negated comparison refuses NaN too, because any ordered comparison with NaN is
        // false. The bound is applied to the double, before narrowing to float.
        if (!(std::fabs(d) <= SceneFileParser::kMaxMagnitude))
            return false;
        out = static_cast<float>(d);
        return true;
    }

    // The nearest integer, refused outside lo..hi.
    static bool integer(const Json& v, double lo, double hi, int& out)
    {
        if (!v.IsNumber())
            return false;
        // Halves round away from zero, so 2.5 becomes 3. The range is checked after rounding,
        // which means -0.4 passes a lower bound of 0 and is stored as 0. Callers must pass bounds
        // that fit an int, as the cast relies on them.
        double d = std::round(v.GetDouble());
        if (!(d >= lo && d <= hi))
            return false;
        out = static_cast<int>(d);
        return true;
    }

    // Opacity and colour channels: rounded, then clamped into a byte.
    // clamped tells whether the file's value lay outside 0..255.
    static bool byte(const Json& v, uint8_t& out, bool& clamped)
    {
        if (!v.IsNumber())
            return false;
        double d = std::round(v.GetDouble());
        // NaN has to go before the clamp: it would pass through std::clamp unchanged, and
        // converting it to an integer is undefined.
        if (std::isnan(d))
            return false;
        // Judged on the rounded number: 255.4 becomes 255 and does not count as clamped, while 256
        // becomes 255 and does.
        clamped = d < 0 || d > 255;
        out = static_cast<uint8_t>(std::clamp(d, 0.0, 255.0));
        return true;
    }

    static bool pair(const Json& v, float& a, float& b)
    {
        // Both numbers are read into locals first, so a pair such as [5, "x"] leaves a and b as
        // they were instead of changing only a.
        float x = 0, y = 0;
        if (!v.IsArray() || v.Size() != 2 || !number(v[0], x) || !number(v[1], y))
            return false;
        a = x;
        b = y;
        return true;
    }

    static bool colour(const Json& v, uint8_t (&rgb)[3], bool& clamped)
    {
        if (!v.IsArray() || v.Size() != 3)
            return false;
        // Collected here and copied out only when all three channels are good; callers count on
        // rgb staying unchanged after a refusal. clamped ends up true if at least one channel was
        // clamped.
        uint8_t channels[3];
        clamped = false;
        for (unsigned i = 0; i < 3; ++i) {
            bool out = false;
            if (!byte(v[i], channels[i], out))
                return false;
            clamped = clamped || out;
        }
        std::copy(channels, channels + 3, rgb);
        return true;
    }

    // Takes the length from the JSON value, so text holding a zero character is not cut short
    // there.
    static std::string string(const Json& v) { return std::string(v.GetString(), v.GetStringLength()); }

    // The value must be a JSON object, which callers check beforehand. The result points into the
    // document and is valid only as long as the document is; null means the member is absent.
    static const Json* member(const Json& object, const char* name)
    {
        auto it = object.FindMember(name);
        return it == object.MemberEnd() ? nullptr : &it->value;
    }

    // --- Nodes -------------------------------------------------------------

    bool node(const Json& json, int depth, SceneNodeData& out)
    {
        // Counts nodes over the entire file, not per parent. False means the budget is spent, and
        // readChildren then stops its loop. Parents further up still try their next child and are
        // refused here in turn, which is why the warning needs its own flag.
        if (++nodes_ > SceneFileParser::kMaxNodes) {
            if (!nodesReported_)
                warn("more than %zu nodes; the rest are dropped", SceneFileParser::kMaxNodes);
            nodesReported_ = true;
            return false;
        }
        out.name = readName(json);
        // Points into out.name, so the name must not be changed before this function returns.
        const char* who = out.name.c_str();
        out.type = readType(json, who);
        // Anchor and alignment defaults depend on the type. They must be set after readType and
        // before the members below, which overwrite them when the file gives its own.
        const float anchor = scenefile::defaultAnchor(out.type);
        out.anchor = {anchor, anchor};
        out.align = scenefile::defaultAlign(out.type);

        if (const Json* v = member(json, key::kTag))
            if (!integer(*v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), out.tag))
                badMember(who, key::kTag, "an integer");
        readPair(json, who, key::kPosition, out.position.x, out.position.y);
        readPair(json, who, key::kAnchor, out.anchor.x, out.anchor.y);
        if (out.type == SceneNodeData::Type::Node)
            readContentSize(json, who, out.contentSize);
        readNumber(json, who, key::kScaleX, out.scaleX);
        readNumber(json, who, key::kScaleY, out.scaleY);
        // "rotation" sets both skews, and the separate members then override one or both. With
        // rotation 30 and rotationSkewY 10 the node ends up with 30 in X and 10 in Y; reading them
        // in the other order would lose the 10.
        float rotation = 0;
        readNumber(json, who, key::kRotation, rotation);
        out.rotationSkewX = out.rotationSkewY = rotation;
        readNumber(json, who, key::kRotationSkewX, out.rotationSkewX);
        readNumber(json, who, key::kRotationSkewY, out.rotationSkewY);
        if (const Json* v = member(json, key::kOpacity)) {
            bool clamped = false;
            if (!byte(*v, out.opacity, clamped))
                badMember(who, key::kOpacity, "a number");
            else if (clamped)
                warn("node \"%s\": opacity outside 0..255, clamped to %d", who, int(out.opacity));
        }
        readBool(json, who, key::kVisible, out.visible);
        if (const Json* v = member(json, key::kColor)) {
            // Starts from the present colour because the assignment below runs even when the value
            // is refused; the old colour is then simply written back.
            uint8_t rgb[3] = {out.color.r, out.color.g, out.color.b};
            bool clamped = false;
            if (!colour(*v, rgb, clamped))
                badMember(who, key::kColor, "[r, g, b]");
            else if (clamped)
                warn("node \"%s\": colour channel outside 0..255, clamped", who);
            out.color = {rgb[0], rgb[1], rgb[2]};
        }
        if (const Json* v = member(json, key::kZOrder))
            if (!integer(*v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), out.zOrder))
                badMember(who, key::kZOrder, "an integer");

        readKindMembers(json, who, out);
        // Has to follow readKindMembers, which fills in the file name. A refused name is cleared
        // but the node stays, so its children and its place in the tree are kept.
        if (!out.file.empty() && FileUtils::leavesContentFolders(out.file) && !isSystemFont(out)) {
            warn("node \"%s\": refusing the file name \"%s\": it leads out of the content folders", who,
                 out.file.c_str());
            out.file.clear();
        }
        readChildren(json, depth, who, out);
        return true;
    }

    // Text nodes may name a font of the system's font folder by its path.
    static bool isSystemFont(const SceneNodeData& node)
    {
        static constexpr std::string_view kSystemFonts = "/usr/share/fonts/";
        // The prefix test comes first, so substr(1) never sees an empty name. It drops the leading
        // slash, and the rest is then judged as a relative path.
        return node.type == SceneNodeData::Type::Text && node.file.compare(0, kSystemFonts.size(), kSystemFonts) == 0 &&
               !FileUtils::leavesContentFolders(node.file.substr(1));
    }

    std::string readName(const Json& json)
    {
        const Json* v = member(json, key::kName);
        if (!v)
            return {};
        // A missing name is accepted silently. The warning cannot say which node it means, as the
        // name is what failed to load.
        if (v->IsString())
            return string(*v);
        warn("a node's \"name\" is not a string; left unnamed");
        return {};
    }

    SceneNodeData::Type readType(const Json& json, const char* who)
    {
        const Json* v = member(json, key::kType);
        if (!v || !v->IsString()) {
            // A node without a usable type is kept as a plain one rather than dropped, so the
            // subtree below it still loads.
            warn("node \"%s\": no \"type\"; loaded as a plain node", who);
            return SceneNodeData::Type::Node;
        }
        if (auto type = scenefile::nodeTypeNamed(std::string_view(v->GetString(), v->GetStringLength())))
            return *type;
        warn("node \"%s\": unknown type \"%s\"; loaded as a plain node", who, string(*v).c_str());
        return SceneNodeData::Type::Node;
    }

    // Reads the members that belong to one kind of node only, so out.type must be final by now.
    // Members of another kind, such as "text" on a sprite, are ignored without a warning.
    void readKindMembers(const Json& json, const char* who, SceneNodeData& out)
    {
        using Type = SceneNodeData::Type;
        switch (out.type) {
        case Type::Node:
            break;
        case Type::Sprite:
            readRequiredString(json, who, key::kImage, out.file);
            break;
        case Type::Particle:
            readRequiredString(json, who, key::kFile, out.file);
            readBool(json, who, key::kAutoStart, out.autoStart);
            break;
        case Type::Text:
        case Type::BitmapText:
            readString(json, who, key::kText, out.text);
            // A bitmap label is warned about when its font is missing; a system-font label may
            // leave it out silently.
            if (out.type == Type::BitmapText)
                readRequiredString(json, who, key::kFont, out.file);
            else
                readString(json, who, key::kFont, out.file);
            if (out.type == Type::Text) {
                // Starts from the default size, so a missing or unreadable fontSize passes on that
                // default. A number out of range, 0 included, is reported and the default stays.
                float size = out.fontSize;
                readNumber(json, who, key::kFontSize, size);
                if (size > 0 && size <= SceneFileParser::kMaxFontSize)
                    out.fontSize = size;
                else
                    warn("node \"%s\": font size %g out of range; using %g", who, double(size), double(out.fontSize));
            }
            readAlign(json, who, out.align);
            // Starts at 0, so a missing or unreadable wrapWidth is stored as 0, while a negative
            // one leaves the node's own default in place.
            float wrap = 0;
            readNumber(json, who, key::kWrapWidth, wrap);
            if (wrap >= 0)
                out.wrapWidth = wrap;
            else
                warn("node \"%s\": negative wrapWidth; no wrapping", who);
            break;
        }
    }

    void readAlign(const Json& json, const char* who, SceneNodeData::Align& out)
    {
        const Json* v = member(json, key::kAlign);
        if (!v)
            return;
        std::string_view name = v->IsString() ? std::string_view(v->GetString(), v->GetStringLength()) : "";
        if (auto align = scenefile::alignNamed(name))
            out = *align;
        else
            badMember(who, key::kAlign, "\"left\", \"center\" or \"right\"");
    }

    void readChildren(const Json& json, int depth, const char* who, SceneNodeData& out)
    {
        const Json* v = member(json, key::kChildren);
        if (!v)
            return;
        if (!v->IsArray()) {
            badMember(who, key::kChildren, "an array");
            return;
        }
        if (v->Empty())
            return;
        // The root is at depth 1, so nodes at depth kMaxDepth are loaded but their children are
        // not. This also bounds the recursion between node and readChildren. An empty children
        // array returns above and gives no warning.
        if (depth >= SceneFileParser::kMaxDepth) {
            if (!depthReported_)
                warn("nodes nested deeper than %d levels; the deeper ones are dropped", SceneFileParser::kMaxDepth);
            depthReported_ = true;
            return;
        }
        // Capped by the node limit, so a huge array does not reserve room for children that would
        // be dropped anyway.
        out.children.reserve(std::min<size_t>(v->Size(), SceneFileParser::kMaxNodes));
        for (const Json& child : v->GetArray()) {
            if (!child.IsObject()) {
                warn("node \"%s\": a child is not an object; skipped", who);
                continue;
            }
            SceneNodeData data;
            // False means the node budget is used up. The children read so far stay, and the
            // unfinished one is discarded with the local.
            if (!node(child, depth + 1, data))
                return;
            out.children.push_back(std::move(data));
        }
    }

    void readContentSize(const Json& json, const char* who, Size& out)
    {
        // Read into locals so that one negative side rejects the whole size: [-5, 100] leaves out
        // as it was, rather than storing half of it.
        float w = out.width, h = out.height;
        if (!readPair(json, who, key::kContentSize, w, h))
            return;
        if (w < 0 || h < 0) {
            warn("node \"%s\": negative content size; using [0, 0]", who);
            return;
        }
        out = {w, h};
    }

    // True when the member is present and valid.
    bool readPair(const Json& json, const char* who, const char* name, float& a, float& b)
    {
        const Json* v = member(json, name);
        if (!v)
            return false;
        if (pair(*v, a, b))
            return true;
        badMember(who, name, "[x, y]");
        return false;
    }

    void readNumber(const Json& json, const char* who, const char* name, float& out)
    {
        // Here and in the readers below, a missing member is no fault and leaves out alone; one of
        // the wrong type also leaves it alone but is reported. Callers therefore put the default
        // into out beforehand.
        if (const Json* v = member(json, name))
            if (!number(*v, out))
                badMember(who, name, "a number");
    }

    void readBool(const Json& json, const char* who, const char* name, bool& out)
    {
        if (const Json* v = member(json, name)) {
            if (v->IsBool())
                out = v->GetBool();
            else
                badMember(who, name, "true or false");
        }
    }

    void readString(const Json& json, const char* who, const char* name, std::string& out)
    {
        if (const Json* v = member(json, name)) {
            if (v->IsString())
                out = string(*v);
            else
                badMember(who, name, "a string");
        }
    }

    void readRequiredString(const Json& json, const char* who, const char* name, std::string& out)
    {
        // Only absence is handled here; a member of the wrong type gets its warning from
        // readString, so each fault is reported once.
        if (!member(json, name))
            warn("node \"%s\": \"%s\" is missing", who, name);
        else
            readString(json, who, name, out);
    }

    void badMember(const char* who, const char* name, const char* expected)
    {
        warn("node \"%s\": \"%s\" is not %s; keeping the default", who, name, expected);
    }

    // --- Timeline ----------------------------------------------------------

    std::shared_ptr<const TimelineData> timeline(const Json& json)
    {
        if (!json.IsObject()) {
            warn("\"timeline\" is not an object; the file has no animation");
            return nullptr;
        }
        auto data = std::make_shared<TimelineData>();
        if (const Json* v = member(json, key::kFrameRate)) {
            float rate = 0;
            if (number(*v, rate) && rate > 0 && rate <= SceneFileParser::kMaxFrameRate)
                data->frameRate = rate;
            else
                warn("timeline: frameRate is not a number in (0, %g]; using 60", double(SceneFileParser::kMaxFrameRate));
        }
        // Must be read before the animations, whose ranges are cut to this duration.
        if (const Json* v = member(json, key::kDuration))
            if (!integer(*v, 0, SceneFileParser::kMaxFrame, data->duration))
                warn("timeline: duration is not a frame number in 0..%d; using 0", SceneFileParser::kMaxFrame);
        if (const Json* v = member(json, key::kAnimations))
            animations(*v, *data);
        if (const Json* v = member(json, key::kTracks)) {
            if (v->IsArray()) {
                for (const Json& track : v->GetArray()) {
                    // Asked before each track as well as before each keyframe. Otherwise every
                    // track after the budget ran out would be reported as having no usable
                    // keyframe.
                    if (!keyframesLeft())
                        break;
                    TimelineTrackData parsed;
                    if (this->track(track, parsed))
                        data->tracks.push_back(std::move(parsed));
                }
            } else {
                warn("timeline: \"tracks\" is not an array");
            }
        }
        return data;
    }

    void animations(const Json& json, TimelineData& data)
    {
        if (!json.IsArray()) {
            warn("timeline: \"animations\" is not an array");
            return;
        }
        std::unordered_set<std::string> names;
        for (const Json& entry : json.GetArray()) {
            // The IsObject tests guard member, which must not be called on other kinds of value.
            // An entry that is not an object yields three nulls and is skipped below.
            const Json* name = entry.IsObject() ? member(entry, key::kName) : nullptr;
            const Json* start = entry.IsObject() ? member(entry, key::kStart) : nullptr;
            const Json* end = entry.IsObject() ? member(entry, key::kEnd) : nullptr;
            TimelineData::Animation animation;
            if (!name || !name->IsString() || !start || !end
                || !integer(*start, 0, SceneFileParser::kMaxFrame, animation.start)
                || !integer(*end, 0, SceneFileParser::kMaxFrame, animation.end)) {
                warn("timeline: an animation lacks a name, start or end; skipped");
                continue;
            }
            animation.name = string(*name);
            if (animation.start > animation.end) {
                warn("timeline: animation \"%s\" starts after it ends; skipped", animation.name.c_str());
                continue;
            }
            // With a duration of 100, an animation over 90..130 becomes 90..100. One over 120..130
            // has its start pulled back too and becomes the single frame 100..100, so start never
            // exceeds end.
            if (animation.end > data.duration) {
                warn("timeline: animation \"%s\" ends after frame %d; cut there", animation.name.c_str(),
                     data.duration);
                animation.end = data.duration;
                animation.start = std::min(animation.start, animation.end);
            }
            // The name is claimed only after the other checks have passed, so a skipped entry does
            // not block a later valid one of the same name.
            if (!names.insert(animation.name).second) {
                warn("timeline: animation \"%s\" named twice; the first is kept", animation.name.c_str());
                continue;
            }
            data.animations.push_back(std::move(animation));
        }
    }

    bool track(const Json& json, TimelineTrackData& out)
    {
        if (!json.IsObject()) {
            warn("timeline: a track is not an object; skipped");
            return false;
        }
        const Json* target = member(json, key::kTarget);
        const Json* property = member(json, key::kProperty);
        if (!target || !target->IsString() || !property || !property->IsString()) {
            warn("timeline: a track lacks its target or property; skipped");
            return false;
        }
        out.target = string(*target);
        const char* who = out.target.c_str();
        auto known = scenefile::propertyNamed(std::string_view(property->GetString(), property->GetStringLength()));
        if (!known) {
            warn("timeline: track \"%s\": unknown property \"%s\"; skipped", who, string(*property).c_str());
            return false;
        }
        // Target and property must be set before the keyframes are read: keyframe uses the target
        // in its warnings, and keyValue chooses the kind of value by the property.
        out.property = *known;

        const Json* keys = member(json, key::kKeyframes);
        if (!keys || !keys->IsArray()) {
            warn("timeline: track \"%s\": \"keyframes\" is not an array; skipped", who);
            return false;
        }
        for (const Json& key : keys->GetArray()) {
            if (!keyframesLeft())
                break;
            Keyframe parsed;
            if (keyframe(key, out, parsed)) {
                out.keyframes.push_back(std::move(parsed));
                // Only accepted keyframes use up the budget. Those that sortKeyframes removes
                // later as duplicates have already been counted.
                ++keyframes_;
            }
        }
        // A track that is returned therefore has at least one keyframe; sorting cannot empty it,
        // because it keeps one for every frame.
        if (out.keyframes.empty()) {
            warn("timeline: track \"%s\": no usable keyframe; skipped", who);
            return false;
        }
        sortKeyframes(out);
        return true;
    }

    // False once the file has used up its keyframes (logged once).
    bool keyframesLeft()
    {
        if (keyframes_ < SceneFileParser::kMaxKeyframes)
            return true;
        if (!keyframesReported_)
            warn("timeline: more than %zu keyframes; the rest are dropped", SceneFileParser::kMaxKeyframes);
        keyframesReported_ = true;
        return false;
    }

    bool keyframe(const Json& json, const TimelineTrackData& track, Keyframe& out)
    {
        const char* who = track.target.c_str();
        const Json* frame = json.IsObject() ? member(json, key::kFrame) : nullptr;
        // The frame is read first because the warnings about value and ease name it. Later member
        // calls on json rely on this return too, as a value that is not an object never gets past
        // it.
        if (!frame || !integer(*frame, 0, SceneFileParser::kMaxFrame, out.frame)) {
            warn("timeline: track \"%s\": a keyframe has no frame number in 0..%d; skipped", who,
                 SceneFileParser::kMaxFrame);
            return false;
        }
        const Json* value = member(json, key::kValue);
        if (!value || !keyValue(*value, track, out)) {
            warn("timeline: track \"%s\": the keyframe at frame %d has no usable value; skipped", who, out.frame);
            return false;
        }
        // A missing or faulty ease does not cost the keyframe: out.ease just keeps the value it
        // was created with. The name "constant" stores a null curve.
        if (const Json* ease = member(json, key::kEase)) {
            if (!ease->IsString()) {
                warn("timeline: track \"%s\": the ease at frame %d is not a name; linear", who, out.frame);
            } else if (auto known = scenefile::easeNamed(std::string_view(ease->GetString(), ease->GetStringLength()))) {
                out.ease = curveOf(*known);
            } else {
                warn("timeline: track \"%s\": unknown ease \"%s\" at frame %d; linear", who, string(*ease).c_str(),
                     out.frame);
            }
        }
        return true;
    }

    // Fills the part of the keyframe that the property uses: two numbers for position and scale,
    // one for rotation and opacity, three for colour, or else visible or image. Opacity and colour
    // are stored as whole numbers in 0..255, not as fractions. False makes the caller drop the
    // keyframe.
    bool keyValue(const Json& json, const TimelineTrackData& track, Keyframe& out)
    {
        bool clamped = false;
        switch (track.property) {
        case Property::Position:
        case Property::Scale:
            return pair(json, out.value[0], out.value[1]);
        case Property::Rotation:
            return number(json, out.value[0]);
        case Property::Opacity: {
            uint8_t opacity = 0;
            if (!byte(json, opacity, clamped))
                return false;
            if (clamped)
                warn("timeline: track \"%s\": opacity at frame %d clamped to %d", track.target.c_str(), out.frame,
                     int(opacity));
            out.value[0] = opacity;
            return true;
        }
        case Property::Color: {
            uint8_t rgb[3];
            if (!colour(json, rgb, clamped))
                return false;
            if (clamped)
                warn("timeline: track \"%s\": colour at frame %d clamped", track.target.c_str(), out.frame);
            std::copy(rgb, rgb + 3, out.value);
            return true;
        }
        case Property::Visible:
            if (!json.IsBool())
                return false;
            out.visible = json.GetBool();
            return true;
        case Property::Image:
            if (!json.IsString() || json.GetStringLength() == 0)
                return false;
            out.image = string(json);
            // Unlike a node, which survives with its file name cleared, a keyframe with a refused
            // image is dropped altogether. It gives two warnings, this one and the caller's about
            // an unusable value.
            if (FileUtils::leavesContentFolders(out.image)) {
                warn("timeline: track \"%s\": refusing the image name \"%s\": it leads out of the content folders",
                     track.target.c_str(), out.image.c_str());
                return false;
            }
            return true;
        }
        return false;
    }

    // The format asks for increasing frames; a file that breaks the rule
    // still plays, in frame order, with one key per frame.
    void sortKeyframes(TimelineTrackData& track)
    {
        auto& keys = track.keyframes;
        auto before = [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; };
        // Looks for a neighbour that does not come strictly later; finding none means the frames
        // already increase and nothing needs to be done. Using >= makes equal frames count as a
        // breach.
        bool increasing = std::adjacent_find(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) {
                              return a.frame >= b.frame;
                          }) == keys.end();
        if (increasing)
            return;
        warn("timeline: track \"%s\": keyframes out of order or on the same frame; sorted, first of each frame kept",
             track.target.c_str());
        // The stable sort keeps keys of the same frame in file order, so unique retains the one
        // written first. Keys at 10, 5 (A) and 5 (B) become 5 (A) and 10. Sorting has to come
        // first, since unique only compares neighbours.
        std::stable_sort(keys.begin(), keys.end(), before);
        keys.erase(std::unique(keys.begin(), keys.end(),
                               [](const Keyframe& a, const Keyframe& b) { return a.frame == b.frame; }),
                   keys.end());
    }

private:
    const std::string& file_;
    int reports_ = 0;
    size_t nodes_ = 0;
    size_t keyframes_ = 0;
    bool nodesReported_ = false;
    bool depthReported_ = false;
    bool keyframesReported_ = false;
};

} // namespace

std::unique_ptr<SceneFileData> SceneFileParser::parse(std::string_view text, const std::string& fileName)
{
    // Checked before parsing, so an oversized text costs no parsing work or memory.
    if (text.size() > kMaxFileBytes) {
        log("scene file %s: %zu bytes, more than the %zu a scene file may have", fileName.c_str(), text.size(),
            kMaxFileBytes);
        return nullptr;
    }
    // Iterative parsing: deeply nested input must not exhaust the stack.
    rapidjson::Document document;
    // The encoding flag makes text that is not valid UTF-8 a parse error, so names taken from the
    // document later are well formed.
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        log("scene file %s: not JSON (%s at byte %zu)", fileName.c_str(),
            rapidjson::GetParseError_En(document.GetParseError()), document.GetErrorOffset());
        return nullptr;
    }
    if (!document.IsObject()) {
        log("scene file %s: not a JSON object", fileName.c_str());
        return nullptr;
    }
    const Json* format = Parse::member(document, key::kFormat);
    if (!format || !format->IsString() || std::string_view(format->GetString(), format->GetStringLength()) != scenefile::kFormatName) {
        log("scene file %s: not a scene file (format is not \"panfeast-scene\")", fileName.c_str());
        return nullptr;
    }
    const Json* version = Parse::member(document, key::kVersion);
    int number = 0;
    // Both bounds are the supported version, so only a number that rounds to it is accepted.
    if (!version || !Parse::integer(*version, scenefile::kVersion, scenefile::kVersion, number)) {
        log("scene file %s: version is not %d", fileName.c_str(), scenefile::kVersion);
        return nullptr;
    }
    const Json* root = Parse::member(document, key::kRoot);
    if (!root || !root->IsObject()) {
        log("scene file %s: no root node", fileName.c_str());
        return nullptr;
    }

    // From here on faults are warnings and the result is no longer null. The checks above log
    // directly and need only Parse's static helpers, so they neither use up nor depend on its
    // warning limit.
    Parse parse(fileName);
    auto data = std::make_unique<SceneFileData>();
    if (const Json* design = Parse::member(document, key::kDesignSize)) {
        float w = 0, h = 0;
        // Needs both sides above 0; otherwise designSize keeps the default that SceneFileData
        // gives it.
        if (Parse::pair(*design, w, h) && w > 0 && h > 0)
            data->designSize = {w, h};
        else
            parse.warn("\"designSize\" is not [width, height]; using 680 x 1024");
    }
    // The root counts as the first node and sits at depth 1, the level the depth limit is measured
    // from.
    parse.node(*root, 1, data->root);
    // The root stands for the whole design; a file that leaves its size out
    // gets the design size, which placing and scaling rely on.
    if (data->root.type == SceneNodeData::Type::Node && !Parse::member(*root, key::kContentSize))
        data->root.contentSize = data->designSize;
    if (const Json* timeline = Parse::member(document, key::kTimeline))
        data->timeline = parse.timeline(*timeline);
    return data;
}

} // namespace engine
