#pragma once
// A node drawn as one opaque rectangle over its content size, untextured,
// so a picture read back shows exactly where it went (clipping, grids,
// screenshots). Header-only: it needs the engine core, which every program
// that draws nodes links.
#include <array>

#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace testsupport {

class PatchNode : public engine::Node {
public:
    // Content size zero until set: draws nothing.
    static PatchNode* create(const engine::Color4B& colour)
    {
        PatchNode* patch = engine::createAutoreleased<PatchNode>();
        patch->colour_ = colour;
        return patch;
    }
    // Placed at rect's origin, of rect's size, in the parent's space.
    static PatchNode* create(const engine::Rect& rect, const engine::Color4B& colour)
    {
        PatchNode* patch = create(colour);
        patch->setPosition(rect.origin);
        patch->setContentSize(rect.size);
        return patch;
    }

    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override
    {
        const engine::Size& s = getContentSize();
        std::array<engine::Vec2, 4> corners = {
            nodeToWorld.apply(engine::Vec2{0, 0}), nodeToWorld.apply(engine::Vec2{s.width, 0}),
            nodeToWorld.apply(engine::Vec2{s.width, s.height}), nodeToWorld.apply(engine::Vec2{0, s.height})};
        static constexpr std::array<engine::Vec2, 4> kUv = {engine::Vec2{0, 1}, engine::Vec2{1, 1},
                                                           engine::Vec2{1, 0}, engine::Vec2{0, 0}};
        renderer.drawQuad(nullptr, corners, kUv, colour_);
    }

private:
    engine::Color4B colour_;
};

} // namespace testsupport
