#include "engine/scene/DrawCuller.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

void DrawCuller::find(std::span<Node* const> roots, const Rect& area)
{
    cover_ = nullptr;
    hole_ = Rect{};
    path_.clear();
    stack_.clear();
    skipped_ = 0;
    for (Node* root : roots)
        if (root)
            search(root, AffineTransform::identity(), area);
    reached_ = cover_ == nullptr;
}

bool DrawCuller::rectangleHolds(const AffineTransform& toWorld, const Size& size, const Rect& area)
{
    const float w = size.width, h = size.height;
    if (w <= 0 || h <= 0)
        return false;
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

void DrawCuller::activate(Renderer* renderer)
{
    active_ = this;
    renderer_ = renderer;
    clipping_ = false;
    if (!reached_ && holed() && renderer_) {
        renderer_->pushClipRect(hole_);
        clipping_ = true;
    }
}

void DrawCuller::deactivate()
{
    if (active_)
        active_->reach();
    active_ = nullptr;
}

void DrawCuller::reach()
{
    reached_ = true;
    if (clipping_ && renderer_)
        renderer_->popClipRect();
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
    if (descend)
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            search(children[i], toWorld, area);
    Rect hole;
    if (node->coversOpaquely(toWorld, area)) {
        cover_ = node;
        hole_ = Rect{};
        path_ = stack_;
    } else if (node->coversOpaquelyOutside(toWorld, area, hole)) {
        cover_ = node;
        hole_ = hole;
        path_ = stack_;
    }
    if (descend)
        for (; i < children.size(); ++i)
            search(children[i], toWorld, area);
    stack_.pop_back();
}

} // namespace engine
