/*
 * Builds an icon from child sprites and sizes the icon from them; the strip reads that size for
 * its cells. When addFile makes the "icon" child and a panel is added too, the later of the two
 * calls decides the size.
 */
#include "interaction/KeloListIconView.h"

#include "engine/base/Color3B.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {

// The shade of a chosen icon.
constexpr engine::Color3B kSelectedGrey{166, 166, 166};

} // namespace

KeloListIconView* KeloListIconView::create()
{
    return engine::createAutoreleased<KeloListIconView>();
}

void KeloListIconView::onClick() {}

void KeloListIconView::addFile(const std::string& path)
{
    // Kept even when the picture fails to load, so getFileName gives this path either way.
    fileName_ = path;
    engine::Sprite* picture = engine::Sprite::create(path);
    if (!picture) {
        engine::log("list icon: no picture %s", path.c_str());
        return;
    }
    if (engine::Node* holder = getChildByName(kIconName)) {
        // The holder keeps its own size; the picture is only centred in it.
        picture->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
        holder->addChild(picture);
        return;
    }
    picture->setName(kIconName);
    setAnchorPoint({0.5f, 0.5f});
    engine::Size size = picture->getContentSize();
    // A 100 by 50 picture gets a box of 128 by 64 and sits at (64, 32).
    setContentSize({size.width * kFileMargin, size.height * kFileMargin});
    picture->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(picture);
}

void KeloListIconView::addBgFile(const std::string& path)
{
    setAnchorPoint({0.5f, 0.5f});
    engine::Sprite* panel = engine::Sprite::create(path);
    if (!panel) {
        engine::log("list icon: no panel picture %s", path.c_str());
        return;
    }
    panel->setTag(kBgTag);
    setContentSize(panel->getContentSize());
    panel->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(panel);
}

void KeloListIconView::onClickEffect(bool selected)
{
    // The tint goes on the picture alone, so a panel keeps its colour.
    if (engine::Node* picture = getChildByName(kIconName))
        picture->setColor(selected ? kSelectedGrey : engine::Color3B::white());
}
