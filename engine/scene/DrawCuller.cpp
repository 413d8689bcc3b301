/*
 * Decides before a frame which drawing can be left out, then answers for each node as the frame is
 * drawn. A search in drawing order records the cover with its path, the darkening layer and the
 * opaque rectangles; activating hands these to the renderer, and the per-node queries advance
 * through them until deactivation undoes what is still in force. The search must come before
 * activation, and the nodes must then draw in the order searched, since progress is kept as a
 * position in the rectangle list.
 */
#include "engine/scene/DrawCuller.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

void DrawCuller::find(std::span<Node* const> roots, const Rect& area)
{
    cover_ = nullptr;
    hole_ = Rect{};
    darkener_ = nullptr;
    keep_ = 1.0f;
    darkening_ = false;
    lightAdded_ = false;
    path_.clear();
    stack_.clear();
    boxes_.clear();
    occluders_.clear();
    firstActive_ = 0;
    skipped_ = 0;
    for (Node* root : roots)
        if (root)
            search(root, AffineTransform::identity(), area);
    // With no cover the frame counts as already past it, so the skip queries hide nothing on its
    // account.
    reached_ = cover_ == nullptr;
}

bool DrawCuller::rectangleHolds(const AffineTransform& toWorld, const Size& size, const Rect& area)
{
    const float w = size.width, h = size.height;
    if (w <= 0 || h <= 0)
        return false;
    // A flattened transform, such as a scale of 0, has no inverse and covers nothing. At scale
    // 0.5, a 200 by 200 node just holds a 100 by 100 area: corner (100, 100) maps back to (200,
    // 200).
    float det = toWorld.a * toWorld.d - toWorld.b * toWorld.c;
    if (std::abs(det) < 1e-9f)
        return false;
    // Every corner of the area, taken into the node's own space, lies in
    // the rectangle: the rectangle is convex, so then all of the area does.
    // A hair of slack for rounding; a real gap is at least a pixel wide.
    AffineTransform toNode = toWorld.inverted();
    const float slackX = 1e-3f * w, slackY = 1e-3f * h;
    for (Vec2 corner : {Vec2{area.getMinX(), area.getMinY()}, Vec2{area.getMaxX(), area.getMinY()},
                        Vec2{area.getMaxX(), area.getMaxY()}, Vec2{area.getMinX(), area.getMaxY()}}) {
        Vec2 p = toNode.apply(corner);
        if (p.x < -slackX || p.y < -slackY || p.x > w + slackX || p.y > h + slackY)
            return false;
    }
    return true;
}

bool DrawCuller::childrenCover(const Node& node, const AffineTransform& nodeToWorld, const Rect& area)
{
    for (const Node* child : node.getChildren()) {
        if (!child->isVisible())
            continue;
        AffineTransform toWorld = child->getNodeToParentTransform().then(nodeToWorld);
        if (child->coversOpaquely(toWorld, area))
            return true;
        if (child->drawsChildrenDirectly() && childrenCover(*child, toWorld, area))
            return true;
    }
    return false;
}

void DrawCuller::activate(Renderer* renderer, bool trim)
{
    active_ = this;
    renderer_ = renderer;
    trim_ = trim;
    clipping_ = false;
    // Without trim the layer is not left out, so it draws itself and must not also darken the
    // frame.
    darkening_ = trim && darkener_;
    applyOcclusion();
    if (!reached_ && holed() && renderer_) {
        renderer_->pushClipRect(hole_);
        clipping_ = true;
    }
}

void DrawCuller::deactivate()
{
    // If the cover or the layer was never met while drawing, its clip or darkening is still in
    // force and is ended here.
    if (active_) {
        active_->reach();
        active_->endDarkening();
        if (active_->renderer_)
            active_->renderer_->setOcclusion({});
    }
    active_ = nullptr;
}

void DrawCuller::applyOcclusion()
{
    if (renderer_ && trim_)
        renderer_->setOcclusion(std::span<const PixelBox>(boxes_).subspan(firstActive_));
}

void DrawCuller::endDarkening()
{
    if (darkening_ && renderer_)
        renderer_->setDarkening(1.0f);
    darkening_ = false;
}

// Scans from the back so the node's last rectangle is found first. With owners A, B, B, C, drawing
// B moves firstActive_ to 3 and leaves C's alone; a node without a rectangle still in force
// changes nothing.
void DrawCuller::passOccluder(const Node* node)
{
    // A node may have kept several rectangles, one after another: all of
    // them stop hiding anything now.
    for (size_t i = occluders_.size(); i > firstActive_; --i) {
        if (occluders_[i - 1] == node) {
            firstActive_ = i;
            applyOcclusion();
            return;
        }
    }
}

// In an area at the origin 600 high, x 10.4 to 50.7 and y 100 to 200 become columns 11 to 50 and
// rows 400 to 500. A rectangle outside the area ends up with a negative side after clamping and
// fails the size test.
void DrawCuller::keepOccluder(const Node* node, const Rect& world, const Rect& area)
{
    // Whole pixels inside the rectangle, rows from the top of the area; a
    // hair of slack for rounding, far less than the half pixel that would
    // matter.
    constexpr float slack = 1e-3f;
    const float top = area.getMaxY();
    PixelBox box{int(std::ceil(world.getMinX() - area.getMinX() - slack)),
                 int(std::ceil(top - world.getMaxY() - slack)),
                 int(std::floor(world.getMaxX() - area.getMinX() + slack)),
                 int(std::floor(top - world.getMinY() + slack))};
    box.x0 = std::max(box.x0, 0);
    box.y0 = std::max(box.y0, 0);
    box.x1 = std::min(box.x1, int(area.size.width));
    box.y1 = std::min(box.y1, int(area.size.height));
    if (box.getWidth() < kMinOccluderSide || box.getHeight() < kMinOccluderSide)
        return;
    auto areaOf = [](const PixelBox& b) { return int64_t(b.getWidth()) * b.getHeight(); };
    if (boxes_.size() == kMaxOccluders) {
        auto smallest = std::min_element(boxes_.begin(), boxes_.end(),
                                         [&](const PixelBox& a, const PixelBox& b) { return areaOf(a) < areaOf(b); });
        if (areaOf(*smallest) >= areaOf(box))
            return;
        // Both lists lose the same index, so a box keeps its owner, and erasing rather than
        // swapping preserves the drawing order passOccluder relies on.
        size_t index = size_t(smallest - boxes_.begin());
        boxes_.erase(smallest);
        occluders_.erase(occluders_.begin() + std::ptrdiff_t(index));
    }
    boxes_.push_back(box);
    occluders_.push_back(node);
}

bool DrawCuller::subtreeAddsLight(const Node& node)
{
    for (const Node* child : node.getChildren())
        if (child->isVisible() && (child->addsLight() || subtreeAddsLight(*child)))
            return true;
    return false;
}

void DrawCuller::reach()
{
    reached_ = true;
    if (clipping_ && renderer_)
        renderer_->popClipRect();
    // Cleared so that a second call, from deactivate(), does not pop the clip again.
    clipping_ = false;
}

void DrawCuller::search(Node* node, const AffineTransform& parentToWorld, const Rect& area)
{
    if (!node->isVisible())
        return;
    AffineTransform toWorld = node->getNodeToParentTransform().then(parentToWorld);
    stack_.push_back(node);
    const bool descend = node->drawsChildrenDirectly();
    const auto& children = node->getChildren();
    size_t i = 0;
    // Children with a negative z order draw before their parent. The loop stops at the first other
    // child, so the list must be sorted by z; i carries on into the second loop.
    if (descend)
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            search(children[i], toWorld, area);
    // What is drawn through a clip or into a picture is not searched for
    // covers, but light it adds still counts.
    if (node->addsLight() || (!descend && subtreeAddsLight(*node)))
        lightAdded_ = true;
    Rect hole;
    if (node->coversOpaquely(toWorld, area)) {
        cover_ = node;
        hole_ = Rect{};
        // The stack now holds the cover and its ancestors. Their subtrees must not be skipped, or
        // the visit would never get to the cover.
        path_ = stack_;
        // Nothing before a whole cover draws at all.
        boxes_.clear();
        occluders_.clear();
        darkener_ = nullptr;
        lightAdded_ = false;
    } else if (node->coversOpaquelyOutside(toWorld, area, hole)) {
        cover_ = node;
        hole_ = hole;
        path_ = stack_;
    } else if (float keep = 1.0f; !lightAdded_ && node->darkensUniformly(toWorld, area, keep)) {
        // A later layer replaces an earlier one, which then draws itself as usual in the darkened
        // frame.
        darkener_ = node;
        keep_ = keep;
    }
    // Filled after a whole cover has emptied the lists, so the cover's own rectangles survive. The
    // scratch list is shared by the recursion and is used up before the remaining children are
    // searched.
    rects_.clear();
    node->opaqueWorldRects(toWorld, area, rects_);
    for (const Rect& opaque : rects_)
        keepOccluder(node, opaque, area);
    if (descend)
        for (; i < children.size(); ++i)
            search(children[i], toWorld, area);
    stack_.pop_back();
}

} // namespace engine
