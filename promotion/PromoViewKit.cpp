/*
 * Gives the promotion views their common pieces as static helpers that keep no state of their own.
 * Icons go from an APP_TYPE's downloaded picture through the texture cache into a sprite, which
 * addIconTo() fits to a slot. makePool() and drawFromPool() work as a pair on vectors the caller
 * owns. mayShowBanner() decides by node names, so an overlay counts as up for as long as it bears
 * its name.
 */
#include "promotion/PromoViewKit.h"

#include <cstdio>

#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloUiLayer.h"
#include "promotion/AppManager.h"

// Never null: without the picture an empty sprite turns instead, so callers use the result
// unchecked.
engine::Sprite* PromoViewKit::makeSpinner()
{
    engine::Sprite* spinner = engine::Sprite::create(kSpinnerImage);
    if (!spinner)
        spinner = engine::Sprite::create();
    spinner->setName(kSpinnerName);
    spinner->setScale(0.5f);
    spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(8.0f, 360)));
    return spinner;
}

engine::Sprite* PromoViewKit::makeIcon(const APP_TYPE& app)
{
    if (!app.icon)
        return nullptr;
    engine::Renderer* renderer = engine::Director::getInstance().getRenderer();
    if (!renderer) {
        engine::Sprite* blank = engine::Sprite::create();
        blank->setContentSize(engine::Size(float(app.icon->getWidth()), float(app.icon->getHeight())));
        return blank;
    }
    // Keyed by the picture itself: the same icon shown twice shares one
    // texture, and a later download never reuses a stale one.
    char key[64];
    std::snprintf(key, sizeof key, "app_icon:%p", static_cast<const void*>(app.icon.get()));
    engine::Texture* texture = renderer->getTextureCache().addImage(*app.icon, key);
    return texture ? engine::Sprite::createWithTexture(texture) : nullptr;
}

// Null, with the slot unchanged, when there is no slot or no icon yet. A slot 120 wide with a
// picture 100 wide and pad 20 gives an x scale of 120 / 120 = 1.
engine::Sprite* PromoViewKit::addIconTo(engine::Node* slot, const APP_TYPE& app, float pad)
{
    engine::Sprite* icon = makeIcon(app);
    if (!slot || !icon)
        return nullptr;
    const engine::Size box = slot->getContentSize();
    const engine::Size pic = icon->getContentSize();
    icon->setPosition(box.width / 2, box.height / 2);
    // Guards the division: a picture without size and no pad would divide by zero, so the scale is
    // then left alone.
    if (pic.width + pad > 0 && pic.height + pad > 0)
        icon->setScale(box.width / (pic.width + pad), box.height / (pic.height + pad));
    slot->addChild(icon, -1);
    return icon;
}

void PromoViewKit::setLabel(engine::Node* label, const std::string& text)
{
    if (auto* plain = dynamic_cast<engine::Label*>(label))
        plain->setString(text);
    else if (auto* bitmap = dynamic_cast<engine::BitmapLabel*>(label))
        bitmap->setString(text);
}

// With pool {0, 1, 2} and a random number of 5, index 5 % 3 = 2 is drawn: 2 is returned, pool
// becomes {0, 1} and used gains 2. Erasing the entry is what prevents repeats.
int PromoViewKit::drawFromPool(std::vector<int>& pool, std::vector<int>& used)
{
    if (pool.empty())
        return -1;
    const int at = AppManager::getInstance()->randomNumber() % static_cast<int>(pool.size());
    const int value = pool[at];
    pool.erase(pool.begin() + at);
    used.push_back(value);
    return value;
}

// Size 3 gives {0, 1, 2}; zero or less gives an empty pool, from which drawFromPool() returns -1.
std::vector<int> PromoViewKit::makePool(int size)
{
    std::vector<int> pool;
    for (int i = 0; i < size; ++i)
        pool.push_back(i);
    return pool;
}

// Goes through world space, so mover and target may have different parents. moverParent is passed
// in because mover may not have been added yet. If a node is missing, mover keeps its position.
engine::Node* PromoViewKit::placeLike(engine::Node* mover, engine::Node* target, engine::Node* moverParent)
{
    if (!mover || !target || !target->getParent() || !moverParent)
        return mover;
    const engine::Vec2 world = target->getParent()->convertToWorldSpace(target->getPosition());
    mover->setPosition(moverParent->convertToNodeSpace(world));
    return mover;
}

bool PromoViewKit::mayShowBanner(engine::Node* parent)
{
    if (parent) {
        for (const char* name : {"app_view", "tuichu_view", "cai_view"}) {
            if (parent->getChildByName(name))
                return false;
        }
    }
    // The recommendation panel is a child of the UI layer, so looking in the scene alone would
    // miss it.
    KeloUiLayer* ui = KeloUiLayer::getInstance();
    return !(ui && ui->getChildByName("cai_view"));
}
