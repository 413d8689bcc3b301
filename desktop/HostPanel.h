#pragma once
// A flat coloured rectangle with an optional line of text centred in it:
// the one shape the desktop host draws its stand-ins with (the banner
// strip, the interstitial screen, the grown-up check and its buttons). It
// draws with a solid quad, so it needs no picture from the game's assets.
//
// Anchor (0, 0): the position is the bottom-left corner, and the content
// size the rectangle, in window points.
#include <string>

#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
} // namespace engine

namespace desktop {

class HostPanel : public engine::Node {
public:
    static HostPanel* create(const engine::Rect& rect, const engine::Color4B& colour);

    using engine::Node::init;
    bool init(const engine::Rect& rect, const engine::Color4B& colour);

    // Sets (or replaces) the centred text; an empty text removes it.
    void setText(const std::string& text, float fontSize, const engine::Color4B& colour);
    // The text shown, "" without one.
    const std::string& getText() const { return text_; }
    // The rectangle in its parent's space.
    engine::Rect getRect() const { return {getPosition(), getContentSize()}; }
    const engine::Color4B& getFillColour() const { return colour_; }

    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override;
    // A solid panel hides what is under it (the interstitial hides the game).
    bool coversOpaquely(const engine::AffineTransform& nodeToWorld, const engine::Rect& area) const override;

protected:
    ~HostPanel() override = default;

private:
    engine::Color4B colour_;
    std::string text_;
    engine::Label* label_ = nullptr;
};

} // namespace desktop
