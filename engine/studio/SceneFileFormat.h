#pragma once
// The scene-file format (docs/scene-format.md) in one place: the member
// names, the node types, alignments, animated properties and easing names
// with their spellings, and the defaults a file may leave out. The engine's
// reader, the content generator that writes the files and the asset tests
// that check them all take their names from here, so the three cannot drift
// apart. Header only, and free of the rest of the engine, so the generator
// includes it without linking the engine.
//
// Lookups by name give no value for a name the format does not have; the
// name of a value outside the tables is "" (never a made-up name).
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine::scenefile {

inline constexpr std::string_view kFormatName = "panfeast-scene";
inline constexpr int kVersion = 1;
inline constexpr float kDesignWidth = 680;
inline constexpr float kDesignHeight = 1024;

// Member names, as the file spells them.
namespace key {
// The document.
inline constexpr char kFormat[] = "format";
inline constexpr char kVersion[] = "version";
inline constexpr char kDesignSize[] = "designSize";
inline constexpr char kRoot[] = "root";
inline constexpr char kTimeline[] = "timeline";
// Every node.
inline constexpr char kType[] = "type";
inline constexpr char kName[] = "name";
inline constexpr char kTag[] = "tag";
inline constexpr char kPosition[] = "position";
inline constexpr char kAnchor[] = "anchor";
inline constexpr char kContentSize[] = "contentSize";
inline constexpr char kScaleX[] = "scaleX";
inline constexpr char kScaleY[] = "scaleY";
inline constexpr char kRotation[] = "rotation";
inline constexpr char kRotationSkewX[] = "rotationSkewX";
inline constexpr char kRotationSkewY[] = "rotationSkewY";
inline constexpr char kOpacity[] = "opacity";
inline constexpr char kVisible[] = "visible";
inline constexpr char kColor[] = "color";
inline constexpr char kZOrder[] = "zOrder";
inline constexpr char kChildren[] = "children";
// The kinds of node.
inline constexpr char kImage[] = "image";
inline constexpr char kFile[] = "file";
inline constexpr char kAutoStart[] = "autoStart";
inline constexpr char kText[] = "text";
inline constexpr char kFont[] = "font";
inline constexpr char kFontSize[] = "fontSize";
inline constexpr char kAlign[] = "align";
inline constexpr char kWrapWidth[] = "wrapWidth";
// The timeline.
inline constexpr char kFrameRate[] = "frameRate";
inline constexpr char kDuration[] = "duration";
inline constexpr char kAnimations[] = "animations";
inline constexpr char kStart[] = "start";
inline constexpr char kEnd[] = "end";
inline constexpr char kTracks[] = "tracks";
inline constexpr char kTarget[] = "target";
inline constexpr char kProperty[] = "property";
inline constexpr char kKeyframes[] = "keyframes";
inline constexpr char kFrame[] = "frame";
inline constexpr char kValue[] = "value";
inline constexpr char kEase[] = "ease";
} // namespace key

enum class NodeType { Node, Sprite, Text, BitmapText, Particle };
enum class Align { Left, Center, Right };
enum class Property { Position, Scale, Rotation, Opacity, Color, Visible, Image };
// "constant" holds a value until the next key; the others are the curves
// the format defines (section 6 of the format document).
enum class Ease {
    Linear, Constant,
    SineIn, SineOut, SineInOut,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    BackIn, BackOut, BackInOut,
    ElasticOut, BounceOut,
};

template <class E>
struct Named {
    std::string_view name;
    E value;
};

inline constexpr Named<NodeType> kNodeTypes[] = {
    {"Node", NodeType::Node},
    {"Sprite", NodeType::Sprite},
    {"Text", NodeType::Text},
    {"BitmapText", NodeType::BitmapText},
    {"Particle", NodeType::Particle},
};

inline constexpr Named<Align> kAligns[] = {
    {"left", Align::Left},
    {"center", Align::Center},
    {"right", Align::Right},
};

inline constexpr Named<Property> kProperties[] = {
    {"position", Property::Position},
    {"scale", Property::Scale},
    {"rotation", Property::Rotation},
    {"opacity", Property::Opacity},
    {"color", Property::Color},
    {"visible", Property::Visible},
    {"image", Property::Image},
};

inline constexpr Named<Ease> kEases[] = {
    {"linear", Ease::Linear},         {"constant", Ease::Constant},
    {"sineIn", Ease::SineIn},         {"sineOut", Ease::SineOut},       {"sineInOut", Ease::SineInOut},
    {"quadIn", Ease::QuadIn},         {"quadOut", Ease::QuadOut},       {"quadInOut", Ease::QuadInOut},
    {"cubicIn", Ease::CubicIn},       {"cubicOut", Ease::CubicOut},     {"cubicInOut", Ease::CubicInOut},
    {"backIn", Ease::BackIn},         {"backOut", Ease::BackOut},       {"backInOut", Ease::BackInOut},
    {"elasticOut", Ease::ElasticOut}, {"bounceOut", Ease::BounceOut},
};

template <class E, std::size_t N>
constexpr std::optional<E> lookUp(const Named<E> (&table)[N], std::string_view name)
{
    for (const Named<E>& entry : table)
        if (entry.name == name)
            return entry.value;
    return std::nullopt;
}

template <class E, std::size_t N>
constexpr std::string_view nameIn(const Named<E> (&table)[N], E value)
{
    for (const Named<E>& entry : table)
        if (entry.value == value)
            return entry.name;
    return {};
}

constexpr std::optional<NodeType> nodeTypeNamed(std::string_view name) { return lookUp(kNodeTypes, name); }
constexpr std::optional<Align> alignNamed(std::string_view name) { return lookUp(kAligns, name); }
constexpr std::optional<Property> propertyNamed(std::string_view name) { return lookUp(kProperties, name); }
constexpr std::optional<Ease> easeNamed(std::string_view name) { return lookUp(kEases, name); }

constexpr std::string_view nameOf(NodeType value) { return nameIn(kNodeTypes, value); }
constexpr std::string_view nameOf(Align value) { return nameIn(kAligns, value); }
constexpr std::string_view nameOf(Property value) { return nameIn(kProperties, value); }
constexpr std::string_view nameOf(Ease value) { return nameIn(kEases, value); }

// --- Defaults of what a file leaves out -------------------------------------

inline constexpr int kNoTag = -1;
inline constexpr int kOpaque = 255;
inline constexpr float kDefaultFontSize = 24;
inline constexpr float kDefaultFrameRate = 60;

// Plain nodes hang from their bottom-left corner, every other kind from its
// centre.
constexpr float defaultAnchor(NodeType type) { return type == NodeType::Node ? 0.0f : 0.5f; }
// Bitmap labels lay out from the left; system-font labels centre their lines.
constexpr Align defaultAlign(NodeType type) { return type == NodeType::BitmapText ? Align::Left : Align::Center; }
// The kinds that cannot do without another file (picture, bitmap font,
// emitter), and the member naming it; null for the others.
constexpr const char* requiredFileKey(NodeType type)
{
    switch (type) {
    case NodeType::Sprite: return key::kImage;
    case NodeType::BitmapText: return key::kFont;
    case NodeType::Particle: return key::kFile;
    case NodeType::Node:
    case NodeType::Text: break;
    }
    return nullptr;
}
// The property a track's keys step between rather than blend.
constexpr bool isStep(Property property) { return property == Property::Visible || property == Property::Image; }

} // namespace engine::scenefile
