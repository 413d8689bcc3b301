#include "engine/scene/DrawCuller.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

void DrawCuller::find(std::span<Node* const> roots, const Rect& area)
{
    cover_ = nullptr;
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
    if (node->coversOpaquely(toWorld, area)) {
        cover_ = node;
        path_ = stack_;
    }
    if (descend)
        for (; i < children.size(); ++i)
            search(children[i], toWorld, area);
    stack_.pop_back();
}

} // namespace engine
