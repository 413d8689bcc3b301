/*
 * Draws scene documents into PNG files with cairo, one picture per requested frame. For each frame
 * a new canvas is flipped to y up, timeline values at that frame are collected for the nodes of
 * all documents, and the trees are then drawn in list order, later ones on top. Drawing recurses
 * with cairo's transform stack, so a child inherits its parent's position, rotation and scale, but
 * not its opacity. For the properties previewed, a timeline value wins over the node's own, and
 * pictures are loaded once per frame.
 */
#include "tools/assetgen/ScenePreview.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/FontLibrary.h"
#include "tools/assetgen/SceneDocument.h"

namespace assetgen {

namespace {

struct Overrides {
    std::map<SceneTrack::Property, SceneTrack::Value> values;
};

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

// Needs at least one keyframe, in ascending frame order. Before the first and after the last key
// the end values hold; between them, keys (10, 0) and (20, 100) give t = 0.5 and 50 at frame 15.
SceneTrack::Value valueAt(const SceneTrack& track, int frame)
{
    const auto& keys = track.keyframes();
    if (frame <= keys.front().frame) {
        return keys.front().value;
    }
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const auto& a = keys[i];
        const auto& b = keys[i + 1];
        // Moves on to the interval holding the frame. A frame equal to b.frame belongs to the next
        // one, which also means keys sharing a frame never lead to a division by zero.
        if (frame >= b.frame) {
            continue;
        }
        const double t = static_cast<double>(frame - a.frame) / (b.frame - a.frame);
        if (engine::scenefile::easeNamed(a.ease) == engine::scenefile::Ease::Constant) {
            return a.value;
        }
        if (const auto* x = std::get_if<double>(&a.value)) {
            return lerp(*x, std::get<double>(b.value), t);
        }
        if (const auto* p = std::get_if<SceneTrack::Pair>(&a.value)) {
            const auto& q = std::get<SceneTrack::Pair>(b.value);
            return SceneTrack::Pair{lerp(p->a, q.a, t), lerp(p->b, q.b, t)};
        }
        return a.value; // steps: visible, image (colour is not previewed)
    }
    return keys.back().value;
}

// Nodes are looked up by address, so the documents must stay alive and unmoved between prepare()
// and draw().
class Renderer {
public:
    Renderer(Canvas& canvas, const AssetWriter& out, const FontLibrary& fonts) : c_(canvas), out_(out), fonts_(fonts) {}
    ~Renderer()
    {
        for (auto& [name, surface] : images_) {
            cairo_surface_destroy(surface);
        }
    }

    void prepare(const SceneDocument& doc, int frame)
    {
        if (!doc.timelineIfAny()) {
            return;
        }
        for (const auto& track : doc.timelineIfAny()->tracks()) {
            if (const SceneNode* node = doc.root().find(track->target())) {
                overrides_[node].values[track->property()] = valueAt(*track, frame);
            }
        }
    }

    void draw(const SceneNode& node)
    {
        const Overrides* o = overrides_.count(&node) ? &overrides_.at(&node) : nullptr;
        auto get = [&](SceneTrack::Property p) -> const SceneTrack::Value* {
            if (!o) {
                return nullptr;
            }
            auto it = o->values.find(p);
            return it == o->values.end() ? nullptr : &it->second;
        };
        const SceneNode::Properties p = node.properties();
        bool visible = p.visible;
        if (const auto* v = get(SceneTrack::Property::Visible)) {
            visible = std::get<bool>(*v);
        }
        // Leaves before the children are reached, so a hidden node hides its whole subtree.
        if (!visible) {
            return;
        }
        double x = p.x, y = p.y;
        if (const auto* v = get(SceneTrack::Property::Position)) {
            x = std::get<SceneTrack::Pair>(*v).a;
            y = std::get<SceneTrack::Pair>(*v).b;
        }
        double sx = p.scaleX, sy = p.scaleY;
        if (const auto* v = get(SceneTrack::Property::Scale)) {
            sx = std::get<SceneTrack::Pair>(*v).a;
            sy = std::get<SceneTrack::Pair>(*v).b;
        }
        double rotation = p.rotation;
        if (const auto* v = get(SceneTrack::Property::Rotation)) {
            rotation = std::get<double>(*v);
        }
        double opacity = p.opacity;
        if (const auto* v = get(SceneTrack::Property::Opacity)) {
            opacity = std::get<double>(*v);
        }
        if (std::fabs(sx) < 1e-6 || std::fabs(sy) < 1e-6) {
            return; // nothing to see, and cairo cannot invert the transform
        }
        std::string image = node.file();
        if (const auto* v = get(SceneTrack::Property::Image)) {
            image = std::get<std::string>(*v);
        }

        // w and h form the box that the anchor refers to: content size for a plain node, pixel
        // size for a sprite, measured lines for text. Other types keep 0 and draw just their
        // children.
        double w = p.width, h = p.height;
        cairo_surface_t* picture = nullptr;
        std::vector<std::string> lines;
        const double fontSize = p.fontSize;
        const double lineHeight = fontSize * 1.164;
        if (node.type() == SceneNode::Type::Sprite) {
            picture = load(image);
            if (picture) {
                w = cairo_image_surface_get_width(picture);
                h = cairo_image_surface_get_height(picture);
            }
        } else if (node.type() == SceneNode::Type::Text) {
            lines = layout(p.text, fontSize, p.wrapWidth);
            for (const std::string& line : lines) {
                w = std::max(w, c_.textWidth(fonts_, line, fontSize));
            }
            if (p.wrapWidth > 0) {
                w = p.wrapWidth;
            }
            h = lineHeight * static_cast<double>(lines.size());
        }
        const double ax = p.anchorX, ay = p.anchorY;

        cairo_t* cr = c_.cr();
        cairo_save(cr);
        // Calls apply to points in reverse: the anchor point goes to the origin first, then scale
        // and rotation act around it, then it lands on x, y. Children are therefore placed from
        // the bottom-left corner of the box.
        cairo_translate(cr, x, y);
        // Negated because y points up here, where cairo's positive angles turn counter-clockwise;
        // positive degrees thus turn clockwise.
        cairo_rotate(cr, -rotation * kPi / 180);
        cairo_scale(cr, sx, sy);
        cairo_translate(cr, -ax * w, -ay * h);
        if (picture) {
            // Stretched pictures keep their edge pixels, as a GPU's clamped
            // sampling does.
            cairo_save(cr);
            // Image rows run from the top down, so y is flipped inside the box.
            cairo_translate(cr, 0, h);
            cairo_scale(cr, 1, -1);
            // Without the clip, the padded edges would spread over the whole canvas.
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_clip(cr);
            cairo_set_source_surface(cr, picture, 0, 0);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint_with_alpha(cr, opacity / 255.0);
            cairo_restore(cr);
        }
        if (!lines.empty()) {
            const auto colour = p.color;
            const std::string& align = p.align;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const double lw = c_.textWidth(fonts_, lines[i], fontSize);
                // For w = 200 and lw = 120, right gives 80 and any name other than left or right
                // gives the centred 40.
                const double left = align == "left" ? 0 : align == "right" ? w - lw : (w - lw) / 2;
                // At size 20, two lines make h = 46.56, with baselines at 28 and 4.72.
                const double baseline = h - lineHeight * static_cast<double>(i) - fontSize * 0.928;
                cairo_save(cr);
                cairo_translate(cr, left, baseline);
                cairo_scale(cr, 1, -1);
                c_.text(fonts_, lines[i], fontSize, 0, 0, Canvas::Align::Left);
                cairo_restore(cr);
                // cairo_restore does not touch the current path, so outlines added under the flip
                // can be filled here.
                cairo_set_source_rgba(cr, colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0, opacity / 255.0);
                cairo_fill(cr);
            }
        }
        std::vector<const SceneNode*> children;
        for (const auto& child : node.children()) {
            children.push_back(child.get());
        }
        // Stable, so siblings of equal zOrder keep the order they were added in. The node's own
        // picture or text is already down, so a negative zOrder does not put a child behind it.
        std::stable_sort(children.begin(), children.end(), [](const SceneNode* a, const SceneNode* b) {
            return a->properties().zOrder < b->properties().zOrder;
        });
        for (const SceneNode* child : children) {
            draw(*child);
        }
        cairo_restore(cr);
    }

private:
    cairo_surface_t* load(const std::string& name)
    {
        auto it = images_.find(name);
        if (it != images_.end()) {
            return it->second;
        }
        const std::string path = (out_.root() / out_.resolve(name)).string();
        cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            surface = nullptr;
        }
        images_[name] = surface;
        return surface;
    }

    std::vector<std::string> layout(const std::string& text, double size, double wrap)
    {
        std::vector<std::string> lines;
        std::istringstream paragraphs(text);
        std::string paragraph;
        while (std::getline(paragraphs, paragraph)) {
            std::istringstream words(paragraph);
            std::string word, line;
            while (words >> word) {
                const std::string candidate = line.empty() ? word : line + " " + word;
                // Fills each line greedily. The empty-line test lets a word wider than wrap stand
                // on a line of its own instead of pushing out an empty one first.
                if (wrap > 0 && !line.empty() && c_.textWidth(fonts_, candidate, size) > wrap) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
            }
            // Runs for a blank paragraph too, which keeps its height as an empty line; empty text
            // yields no lines at all.
            lines.push_back(line);
        }
        return lines;
    }

    Canvas& c_;
    const AssetWriter& out_;
    const FontLibrary& fonts_;
    std::map<std::string, cairo_surface_t*> images_;
    std::map<const SceneNode*, Overrides> overrides_;
};

} // namespace

void ScenePreview::render(AssetWriter& out, const FontLibrary& fonts, const std::vector<const SceneDocument*>& docs,
                          const std::string& name, const std::vector<int>& frames)
{
    if (out.previewFolder().empty() || docs.empty()) {
        return;
    }
    for (int frame : frames) {
        Canvas canvas(static_cast<int>(docs.front()->width()), static_cast<int>(docs.front()->height()));
        cairo_t* cr = canvas.cr();
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
        cairo_paint(cr);
        // Design space, y up.
        cairo_translate(cr, 0, canvas.height());
        cairo_scale(cr, 1, -1);
        {
            // The inner block destroys the renderer, and with it the loaded pictures and
            // overrides, before the canvas is written; the next frame starts afresh.
            Renderer renderer(canvas, out, fonts);
            for (const SceneDocument* doc : docs) {
                renderer.prepare(*doc, frame);
            }
            for (const SceneDocument* doc : docs) {
                renderer.draw(doc->root());
            }
        }
        const std::string path = out.previewFolder() + "/" + name + "_f" + std::to_string(frame) + ".png";
        cairo_surface_flush(canvas.surface());
        if (cairo_surface_write_to_png(canvas.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
            out.fail("cannot write preview '" + path + "'");
        }
    }
}

} // namespace assetgen
