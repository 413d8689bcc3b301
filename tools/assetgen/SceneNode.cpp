/*
 * Builds a tree of scene nodes through chained setters, then serialises it or reads it back with
 * defaults resolved. The child builders append to the parent and return the new child, while the
 * setters return the node itself, so a chain goes on with whatever was made last. Optional fields
 * record whether a value was ever set; properties() replaces the missing ones with defaults, and
 * write() leaves out most values that equal them. Both must agree on those defaults, or a preview
 * would differ from the written file.
 */
#include "tools/assetgen/SceneNode.h"

#include "tools/assetgen/JsonWriter.h"

namespace assetgen {

namespace {

namespace format = engine::scenefile;
namespace key = engine::scenefile::key;

std::string alignName(SceneNode::Type type)
{
    return std::string(format::nameOf(format::defaultAlign(type)));
}

} // namespace

SceneNode::SceneNode(Type type, std::string name) : type_(type), name_(std::move(name)) {}

SceneNode& SceneNode::add(Type type, const std::string& name)
{
    // Held by pointer so that the returned reference stays valid when later children make the
    // vector grow.
    children_.push_back(std::make_unique<SceneNode>(type, name));
    return *children_.back();
}

SceneNode& SceneNode::node(const std::string& name, double width, double height)
{
    SceneNode& child = add(Type::Node, name);
    // With both at 0 the size stays unset and no content size is written; size(0, 0) called
    // directly would write one.
    if (width != 0 || height != 0) {
        child.size(width, height);
    }
    return child;
}

SceneNode& SceneNode::sprite(const std::string& name, const std::string& image)
{
    SceneNode& child = add(Type::Sprite, name);
    child.file_ = image;
    return child;
}

SceneNode& SceneNode::text(const std::string& name, const std::string& text, double fontSize)
{
    SceneNode& child = add(Type::Text, name);
    child.text_ = text;
    child.fontSize_ = fontSize;
    return child;
}

SceneNode& SceneNode::bitmapText(const std::string& name, const std::string& font, const std::string& text)
{
    SceneNode& child = add(Type::BitmapText, name);
    child.file_ = font;
    child.text_ = text;
    return child;
}

SceneNode& SceneNode::particle(const std::string& name, const std::string& file)
{
    SceneNode& child = add(Type::Particle, name);
    child.file_ = file;
    return child;
}

SceneNode& SceneNode::at(double x, double y)
{
    position_ = {x, y};
    return *this;
}

SceneNode& SceneNode::anchor(double ax, double ay)
{
    anchor_ = std::array<double, 2>{ax, ay};
    return *this;
}

SceneNode& SceneNode::size(double width, double height)
{
    size_ = std::array<double, 2>{width, height};
    return *this;
}

SceneNode& SceneNode::scale(double sx, double sy)
{
    scale_ = std::array<double, 2>{sx, sy};
    return *this;
}

SceneNode& SceneNode::rotation(double degrees)
{
    rotation_ = degrees;
    return *this;
}

SceneNode& SceneNode::skew(double skewX, double skewY)
{
    skew_ = std::array<double, 2>{skewX, skewY};
    return *this;
}

SceneNode& SceneNode::opacity(int value)
{
    opacity_ = value;
    return *this;
}

SceneNode& SceneNode::hidden()
{
    // No setter makes the node visible again.
    visible_ = false;
    return *this;
}

SceneNode& SceneNode::color(int r, int g, int b)
{
    color_ = std::array<int, 3>{r, g, b};
    return *this;
}

SceneNode& SceneNode::z(int zOrder)
{
    zOrder_ = zOrder;
    return *this;
}

SceneNode& SceneNode::tag(int value)
{
    tag_ = value;
    return *this;
}

SceneNode& SceneNode::align(const std::string& alignment)
{
    align_ = alignment;
    return *this;
}

SceneNode& SceneNode::wrap(double width)
{
    wrap_ = width;
    return *this;
}

SceneNode& SceneNode::font(const std::string& file)
{
    // Shares its field with the picture of a sprite and the emitter of a particle, so calling it
    // on those replaces their file.
    file_ = file;
    return *this;
}

SceneNode::Properties SceneNode::properties() const
{
    const double defaultAnchor = format::defaultAnchor(type_);
    Properties p;
    p.x = position_[0];
    p.y = position_[1];
    p.anchorX = anchor_ ? (*anchor_)[0] : defaultAnchor;
    p.anchorY = anchor_ ? (*anchor_)[1] : defaultAnchor;
    // Only a plain node reports a size given to it; for other types it is 0, just as write()
    // leaves it out.
    p.width = size_ && type_ == Type::Node ? (*size_)[0] : 0;
    p.height = size_ && type_ == Type::Node ? (*size_)[1] : 0;
    p.scaleX = scale_ ? (*scale_)[0] : 1;
    p.scaleY = scale_ ? (*scale_)[1] : 1;
    p.rotation = rotation_.value_or(0);
    p.opacity = opacity_.value_or(format::kOpaque);
    p.visible = visible_;
    p.color = color_.value_or(std::array<int, 3>{255, 255, 255});
    p.zOrder = zOrder_.value_or(0);
    p.text = text_;
    p.fontSize = fontSize_.value_or(format::kDefaultFontSize);
    p.wrapWidth = wrap_.value_or(0);
    p.align = align_.value_or(alignName(type_));
    return p;
}

const SceneNode* SceneNode::find(const std::string& path) const
{
    // End of the recursion: find("a/b") calls find("b") on child a, which calls find("") on child
    // b.
    if (path.empty()) {
        return this;
    }
    const std::size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    for (const auto& child : children_) {
        if (child->name_ == head) {
            // No second try: if the first child named a lacks b, the answer is null even when a
            // later a has one.
            return child->find(rest);
        }
    }
    return nullptr;
}

void SceneNode::write(JsonWriter& json) const
{
    json.beginObject();
    json.key(key::kType);
    json.value(std::string(format::nameOf(type_)));
    if (!name_.empty()) {
        json.key(key::kName);
        json.value(name_);
    }
    // A tag has no default to compare with, so tag(0) is written as well.
    if (tag_) {
        json.key(key::kTag);
        json.value(*tag_);
    }
    // The one file field goes out under a key that depends on the type: image, font or file.
    switch (type_) {
    case Type::Sprite:
        json.key(key::kImage);
        json.value(file_);
        break;
    case Type::Text:
        json.key(key::kText);
        json.value(text_);
        // The font is optional here but written unconditionally for bitmap text.
        if (!file_.empty()) {
            json.key(key::kFont);
            json.value(file_);
        }
        if (fontSize_ && *fontSize_ != format::kDefaultFontSize) {
            json.key(key::kFontSize);
            json.value(*fontSize_);
        }
        break;
    case Type::BitmapText:
        json.key(key::kText);
        json.value(text_);
        json.key(key::kFont);
        json.value(file_);
        break;
    case Type::Particle:
        json.key(key::kFile);
        json.value(file_);
        break;
    case Type::Node: break;
    }
    // Alignment set on a sprite, particle or plain node is dropped, and so is one equal to the
    // type's default.
    if (align_ && *align_ != alignName(type_) && (type_ == Type::Text || type_ == Type::BitmapText)) {
        json.key(key::kAlign);
        json.value(*align_);
    }
    if (wrap_ && *wrap_ > 0) {
        json.key(key::kWrapWidth);
        json.value(*wrap_);
    }
    // The pair is written whole if either part is non-zero: at(0, 40) gives both numbers.
    if (position_[0] != 0 || position_[1] != 0) {
        json.key(key::kPosition);
        json.numbers({position_[0], position_[1]});
    }
    const double defaultAnchor = format::defaultAnchor(type_);
    // Both axes share one default per type, so a set anchor is dropped only when both match it.
    if (anchor_ && ((*anchor_)[0] != defaultAnchor || (*anchor_)[1] != defaultAnchor)) {
        json.key(key::kAnchor);
        json.numbers({(*anchor_)[0], (*anchor_)[1]});
    }
    if (size_ && type_ == Type::Node) {
        json.key(key::kContentSize);
        json.numbers({(*size_)[0], (*size_)[1]});
    }
    // Each axis stands alone, unlike position: scale(1, 2) writes only the Y key.
    if (scale_ && (*scale_)[0] != 1) {
        json.key(key::kScaleX);
        json.value((*scale_)[0]);
    }
    if (scale_ && (*scale_)[1] != 1) {
        json.key(key::kScaleY);
        json.value((*scale_)[1]);
    }
    if (rotation_ && *rotation_ != 0) {
        json.key(key::kRotation);
        json.value(*rotation_);
    }
    if (skew_ && (*skew_)[0] != (*skew_)[1]) {
        json.key(key::kRotationSkewX);
        json.value((*skew_)[0]);
        json.key(key::kRotationSkewY);
        json.value((*skew_)[1]);
    }
    if (opacity_ && *opacity_ != format::kOpaque) {
        json.key(key::kOpacity);
        json.value(*opacity_);
    }
    if (!visible_) {
        json.key(key::kVisible);
        json.value(false);
    }
    if (color_ && *color_ != std::array<int, 3>{255, 255, 255}) {
        json.key(key::kColor);
        json.numbers({double((*color_)[0]), double((*color_)[1]), double((*color_)[2])});
    }
    if (zOrder_ && *zOrder_ != 0) {
        json.key(key::kZOrder);
        json.value(*zOrder_);
    }
    if (!children_.empty()) {
        json.key(key::kChildren);
        json.beginArray();
        // Insertion order is kept; zOrder is written as a value, not applied as a sort.
        for (const auto& child : children_) {
            child->write(json);
        }
        json.endArray();
    }
    json.endObject();
}

} // namespace assetgen
