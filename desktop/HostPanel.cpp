/*
 * Fills a rectangle in one colour and shows its text through a child label. init() sets the
 * geometry; draw() and coversOpaquely() then work from the content size, the fill colour and the
 * displayed opacity, so a panel that is fading stops counting as cover.
 */
#include "desktop/HostPanel.h"

#include <array>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawCuller.h"
#include "engine/scene/Label.h"

namespace desktop {

HostPanel* HostPanel::create(const engine::Rect& rect, const engine::Color4B& colour)
{
    return engine::createAutoreleased<HostPanel>(rect, colour);
}

bool HostPanel::init(const engine::Rect& rect, const engine::Color4B& colour)
{
    if (!engine::Node::init())
        return false;
    setAnchorPoint({0, 0});
    setPosition(rect.origin);
    setContentSize(rect.size);
    colour_ = colour;
    return true;
}

void HostPanel::setText(const std::string& text, float fontSize, const engine::Color4B& colour)
{
    // label_ does not own the label, so it is cleared along with the removal; a later call could
    // otherwise use a label that is gone.
    if (label_) {
        label_->removeFromParent();
        label_ = nullptr;
    }
    text_ = text;
    if (text.empty())
        return;
    const engine::Size& size = getContentSize();
    label_ = engine::Label::createWithSystemFont(text, "DejaVu Sans", fontSize, engine::Size(size.width, 0),
                                                 engine::TextHAlignment::Center);
    // text_ stays set even when no label could be made, so getText() still reports it.
    if (!label_)
        return;
    label_->setTextColor(colour);
    label_->setAnchorPoint({0.5f, 0.5f});
    label_->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(label_);
}

void HostPanel::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld)
{
    const engine::Size& size = getContentSize();
    // Only the fill is skipped here; the text is a child node of its own.
    if (size.width <= 0 || size.height <= 0 || colour_.a == 0)
        return;
    const std::array<engine::Vec2, 4> corners = {nodeToWorld.apply(engine::Vec2{0, 0}),
                                                 nodeToWorld.apply(engine::Vec2{size.width, 0}),
                                                 nodeToWorld.apply(engine::Vec2{size.width, size.height}),
                                                 nodeToWorld.apply(engine::Vec2{0, size.height})};
    const std::array<engine::Vec2, 4> uvs = {engine::Vec2{0, 1}, engine::Vec2{1, 1}, engine::Vec2{1, 0},
                                             engine::Vec2{0, 0}};
    engine::Color4B tinted = colour_;
    // The node's opacity scales the fill: alpha 200 at opacity 128 gives 200 * 128 / 255, cut to
    // 100.
    tinted.a = static_cast<uint8_t>(colour_.a * getDisplayedOpacity() / 255);
    renderer.drawQuad(nullptr, corners, uvs, tinted);
}

bool HostPanel::coversOpaquely(const engine::AffineTransform& nodeToWorld, const engine::Rect& area) const
{
    // One step below full alpha already lets the game show through, so both must be exactly 255.
    return colour_.a == 255 && getDisplayedOpacity() == 255 &&
           engine::DrawCuller::rectangleHolds(nodeToWorld, getContentSize(), area);
}

} // namespace desktop
