#pragma once
// One node of a scene file under construction. Layout code builds the tree
// with chained calls that read like the screen they describe:
//
//     root.sprite("start", "kaichang/start.png").at(340, 300);
//
// Only properties that differ from the format's defaults are written out
// (docs/scene-format.md), so the files show what a layout means.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/studio/SceneFileFormat.h"

namespace assetgen {

class JsonWriter;

class SceneNode {
public:
    using Type = engine::scenefile::NodeType;

    SceneNode(Type type, std::string name);

    // Children, added in drawing order.
    SceneNode& node(const std::string& name, double width = 0, double height = 0);
    SceneNode& sprite(const std::string& name, const std::string& image);
    SceneNode& text(const std::string& name, const std::string& text, double fontSize);
    SceneNode& bitmapText(const std::string& name, const std::string& font, const std::string& text);
    SceneNode& particle(const std::string& name, const std::string& file);

    // Properties; each returns the node for chaining.
    SceneNode& at(double x, double y);
    SceneNode& anchor(double ax, double ay);
    SceneNode& size(double width, double height);
    SceneNode& scale(double s) { return scale(s, s); }
    SceneNode& scale(double sx, double sy);
    SceneNode& rotation(double degrees);
    SceneNode& skew(double skewX, double skewY);
    SceneNode& opacity(int value);
    SceneNode& hidden();
    SceneNode& color(int r, int g, int b);
    SceneNode& z(int zOrder);
    SceneNode& tag(int value);
    SceneNode& align(const std::string& alignment);
    SceneNode& wrap(double width);
    SceneNode& font(const std::string& file);

    Type type() const { return type_; }
    const std::string& name() const { return name_; }
    double x() const { return position_[0]; }
    double y() const { return position_[1]; }
    const std::vector<std::unique_ptr<SceneNode>>& children() const { return children_; }
    // The file this node draws from (picture, font, emitter), or "".
    const std::string& file() const { return file_; }

    // Every property with the format's defaults filled in.
    struct Properties {
        double x, y, anchorX, anchorY, width, height, scaleX, scaleY, rotation;
        int opacity;
        bool visible;
        std::array<int, 3> color;
        int zOrder;
        std::string text;
        double fontSize, wrapWidth;
        std::string align;
    };
    Properties properties() const;

    // The node at a '/'-separated path of child names ("" is this node);
    // each step takes the first child of that name. Null when missing.
    const SceneNode* find(const std::string& path) const;

    void write(JsonWriter& json) const;

private:
    SceneNode& add(Type type, const std::string& name);

    Type type_;
    std::string name_;
    std::array<double, 2> position_{0, 0};
    std::optional<std::array<double, 2>> anchor_;
    std::optional<std::array<double, 2>> size_;
    std::optional<std::array<double, 2>> scale_;
    std::optional<double> rotation_;
    std::optional<std::array<double, 2>> skew_;
    std::optional<int> opacity_;
    bool visible_ = true;
    std::optional<std::array<int, 3>> color_;
    std::optional<int> zOrder_;
    std::optional<int> tag_;
    std::string file_;
    std::string text_;
    std::optional<double> fontSize_;
    std::optional<std::string> align_;
    std::optional<double> wrap_;
    std::vector<std::unique_ptr<SceneNode>> children_;
};

} // namespace assetgen
