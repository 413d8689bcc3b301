#pragma once
// Skips drawing that a later, opaque picture would hide. Before a frame is
// drawn, find() walks the trees in drawing order (as visit() would) and
// keeps the last node whose own drawing paints the whole area fully opaque:
// the cover. While the culler is active, visit() then skips every subtree
// drawn wholly before the cover and the own drawing of the cover's
// ancestors that comes before it; from the cover on everything draws.
//
// A cover may leave a hole (coversOpaquelyOutside: a curtain melting tile by
// tile): then what comes before it is not skipped but drawn clipped to the
// hole, and the clip ends where the cover is reached.
//
// Short of a cover, pictures are also trimmed by what covers them in part.
// find() keeps the opaque rectangles (Node::opaqueWorldRects) of the nodes
// it passes, as whole window pixels, and while the culler is active the
// renderer is told, before each node draws, those of the nodes not drawn
// yet: it leaves out what lies under them (Renderer::setOcclusion). A node
// drops out of that list when it draws, so a rectangle only ever hides what
// is drawn before it, whatever order the search met the nodes in.
//
// A see-through black layer over the whole area (a dialog's backdrop,
// Node::darkensUniformly) is not drawn either: find() keeps the last one not
// hidden by a cover, and the frame begins darkened by it (the renderer
// darkens everything drawn into the window, see Renderer::setDarkening)
// until the layer's turn comes, when the darkening ends. What comes after
// the layer is drawn as it is, as it would be over the layer. Light added
// before such a layer (Node::addsLight) can reach white and stop there, so a
// layer after it is drawn as usual.
//
// Only drawing is skipped: the nodes stay where they are, run their actions
// and take touches as before. Subtrees drawn into a picture of their own or
// clipped (nodes whose drawsChildrenDirectly() is false) are never searched
// for a cover, since what covers their picture covers nothing on screen.
#include <span>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/render/Image.h"

namespace engine {

class Node;
class Renderer;

class DrawCuller {
public:
    // Looks for the cover of area (world space) among the trees, drawn one
    // after another in that order, each from the identity transform.
    void find(std::span<Node* const> roots, const Rect& area);
    // The cover found, or null.
    const Node* getCover() const { return cover_; }
    // The see-through rectangle the cover leaves; empty for a whole cover.
    const Rect& getHole() const { return hole_; }
    // What the frame begins darkened to, when a layer is left out for it
    // (see Renderer::setDarkening); 1 when none is.
    float getDarkening() const { return darkener_ ? keep_ : 1.0f; }
    // How many node draws and subtrees were skipped since find().
    int getSkipped() const { return skipped_; }
    // The opaque rectangles kept, in window pixels with rows from the top
    // (what a node draws hides what lies there of the drawing before it).
    const std::vector<PixelBox>& getOccluders() const { return boxes_; }

    // At most this many rectangles are kept a frame, the largest.
    static constexpr size_t kMaxOccluders = 32;
    // Smaller ones are not worth their cost.
    static constexpr int kMinOccluderSide = 16;

    // Whether the rectangle (0, 0, size) of a node, taken to world space by
    // toWorld, holds every point of area: the test a cover makes.
    static bool rectangleHolds(const AffineTransform& toWorld, const Size& size, const Rect& area);
    // Whether some node below node (not node itself), drawn directly into
    // the same output, covers area: what a node drawing its children into
    // a picture of its own asks to know that the picture is opaque.
    static bool childrenCover(const Node& node, const AffineTransform& nodeToWorld, const Rect& area);

    // While a culler is active, visit() asks it; one at a time. The
    // renderer (may be null) clips to a cover's hole until the cover, and
    // unless trim is false, leaves out what the opaque rectangles hide.
    // The frame must have begun with getDarkening() when trim is true, and
    // with none otherwise: then every node draws as it is.
    static DrawCuller* active() { return active_; }
    void activate(Renderer* renderer = nullptr, bool trim = true);
    static void deactivate();

    // Whether node's whole subtree is drawn before the cover and hidden.
    bool skipsSubtree(const Node* node)
    {
        if (reached_ || onPath(node) || holed())
            return false;
        ++skipped_;
        return true;
    }
    // Whether node's own drawing is hidden; reaching the cover ends skipping
    // (and the clip to its hole).
    bool skipsDraw(const Node* node)
    {
        if (!occluders_.empty())
            passOccluder(node);
        if (node == darkener_ && darkening_) {
            endDarkening();
            ++skipped_;
            return true;
        }
        if (reached_)
            return false;
        if (node == cover_) {
            reach();
            return false;
        }
        if (holed())
            return false;
        ++skipped_;
        return true;
    }

private:
    bool holed() const { return hole_.size.width > 0 && hole_.size.height > 0; }
    void reach();
    void search(Node* node, const AffineTransform& parentToWorld, const Rect& area);
    void keepOccluder(const Node* node, const Rect& world, const Rect& area);
    // Whether anything visible in the subtree adds light.
    static bool subtreeAddsLight(const Node& node);
    // The node is about to draw: its rectangle, and those found before it,
    // no longer hide anything.
    void passOccluder(const Node* node);
    void applyOcclusion();
    void endDarkening();
    bool onPath(const Node* node) const
    {
        for (const Node* n : path_)
            if (n == node)
                return true;
        return false;
    }

    static inline DrawCuller* active_ = nullptr;
    const Node* cover_ = nullptr;
    // The cover and its ancestors up to its root.
    std::vector<const Node*> path_;
    std::vector<const Node*> stack_;
    Rect hole_;
    // The layer left out for darkening, and the share of colour it keeps.
    const Node* darkener_ = nullptr;
    float keep_ = 1.0f;
    bool darkening_ = false;
    // Whether drawing met so far adds light.
    bool lightAdded_ = false;
    // The opaque rectangles, in the order found, and their owners.
    std::vector<PixelBox> boxes_;
    std::vector<const Node*> occluders_;
    // Scratch for the rectangles of one node.
    std::vector<Rect> rects_;
    size_t firstActive_ = 0;
    Renderer* renderer_ = nullptr;
    bool clipping_ = false;
    bool trim_ = true;
    bool reached_ = true;
    int skipped_ = 0;
};

} // namespace engine
