/*
 * Stretches a picture over the window from inside a dialog's view. The size and place are worked
 * out in the space of the view's parent, by undoing that parent's world transform, and again on
 * each entry, because at creation there is no parent yet and plain window coordinates are used.
 */
#include "framework/KeloGrayLayer.h"

#include <cmath>

#include "engine/base/AffineTransform.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/SpriteFrame.h"

KeloGrayLayer* KeloGrayLayer::create(const std::string& file)
{
    engine::Texture* texture = engine::SpriteFrame::loadTexture(file);
    if (!texture) {
        engine::log("view: no backdrop %s", file.c_str());
        return nullptr;
    }
    auto* layer =
        engine::createAutoreleased<KeloGrayLayer>(texture, engine::Rect(engine::Vec2(), texture->getContentSize()));
    if (!layer)
        return nullptr;
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->cover();
    return layer;
}

void KeloGrayLayer::onEnter()
{
    cover();
    engine::Sprite::onEnter();
}

void KeloGrayLayer::cover()
{
    const engine::Node* view = getParent();
    const engine::Node* outside = view ? view->getParent() : nullptr;
    const engine::AffineTransform toWorld =
        outside ? outside->getNodeToWorldTransform() : engine::AffineTransform::identity();
    // The lengths of the transformed axes, so a mirrored parent still gives positive scales.
    const float scaleX = std::hypot(toWorld.a, toWorld.b), scaleY = std::hypot(toWorld.c, toWorld.d);
    const engine::Size win = engine::Director::getInstance().getWinSize();
    const engine::Size image = getContentSize();
    if (scaleX <= 0 || scaleY <= 0 || image.width <= 0 || image.height <= 0)
        return;
    setPosition(toWorld.inverted().apply(engine::Vec2(win.width / 2, win.height / 2)));
    // With an 800 x 600 window, a 400 x 300 picture and a parent scaled by 0.5, both factors are
    // 4.
    setScale(win.width / (image.width * scaleX), win.height / (image.height * scaleY));
}
