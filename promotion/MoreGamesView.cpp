/*
 * Builds an animated button that opens the app wall. onRun() loads the scene and addAction()
 * dresses the button: a changing icon, a circling sparkle and, unless isBarButton() says
 * otherwise, bubbles and a delayed entrance. The icon number lives in one file-level counter, so
 * buttons that are up together advance it in turn. A tap is noted in onTouchBegan() and carried
 * out in onTouchEnded().
 */
#include "promotion/MoreGamesView.h"

#include <string>

#include "app/KeloReaderManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloSoundManager.h"
#include "promotion/AddMoreView.h"
#include "promotion/AppView.h"

namespace {
// Starts at 1, the picture a new button shows first, so the first change brings up picture 2.
int iconCounter = 1;
} // namespace

std::string MoreGamesView::getIconPicture(int number)
{
    return "moregames/" + std::to_string(number) + ".png";
}

int MoreGamesView::getIconCounter()
{
    return iconCounter;
}

// The value is stored unchecked. The pictures are numbered 1 to 7, and the next advance turns 7 or
// more into 1.
void MoreGamesView::setIconCounter(int counter)
{
    iconCounter = counter;
}

// Steps 1, 2 and so on to 7, then back to 1. With two buttons up, one may show 3 and the other 4,
// as each call moves the shared counter.
int MoreGamesView::advanceIconCounter()
{
    iconCounter = iconCounter < kIconCount ? iconCounter + 1 : 1;
    return iconCounter;
}

MoreGamesView* MoreGamesView::create()
{
    return engine::createAutoreleased<MoreGamesView>();
}

// Null until onRun() has set the UI node, or when the scene has no "moregames" child.
engine::Node* MoreGamesView::getButton()
{
    engine::Node* ui = getUINode();
    return ui ? ui->getChildByName("moregames") : nullptr;
}

bool MoreGamesView::onRun()
{
    engine::Node* ui =
        KeloReaderManager::getNodeFromStudio680_1024("moregames/moregames.csb", ALIGN_LEFT_BOTTOM, SCALE_FULL_WIDTH);
    if (!ui)
        return false;
    setUINode(ui);
    addChild(ui);
    addAction();
    return true;
}

// Needs the UI node in place. If the button is missing or is not a sprite, nothing is added and
// the view stays as loaded.
void MoreGamesView::addAction()
{
    auto* button = dynamic_cast<engine::Sprite*>(getButton());
    if (!button)
        return;
    button->setTexture("moregames/mainbtn_more_zh.png");
    if (engine::Renderer* renderer = engine::Director::getInstance().getRenderer()) {
        // Pictures that fail to load are left out, so icons_ may hold fewer than seven; it only
        // keeps textures alive and is not indexed by number.
        icons_.clear();
        for (int number = 1; number <= kIconCount; ++number)
            if (engine::Texture* texture = renderer->getTextureCache().addImage(getIconPicture(number)))
                icons_.emplace_back(texture);
    }
    const engine::Size box = button->getContentSize();
    engine::Sprite* icon = engine::Sprite::create(getIconPicture(1));
    // An empty sprite stands in when picture 1 cannot be loaded, so the set-up below and the later
    // picture changes still have a node to work on.
    if (!icon)
        icon = engine::Sprite::create();
    icon->setName("icon");
    icon->setPosition(box.width / 2, box.height / 2);
    // The repeating callback finds the icon by this tag, so no other child of the button should
    // take tag 0.
    icon->setTag(0);
    icon->setScale(1.85f);
    button->addChild(icon, -1);
    button->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(kIconSeconds), engine::CallFunc::create([button] {
                                     const int number = advanceIconCounter();
                                     if (auto* shown = dynamic_cast<engine::Sprite*>(button->getChildByTag(0)))
                                         shown->setTexture(getIconPicture(number));
                                 }))));

    if (engine::ParticleSystem* sparkle = engine::ParticleSystem::create("moregames/anniu_gen.plist")) {
        sparkle->setPosition(0, 0);
        button->addChild(sparkle);
        // One lap takes four seconds and ends at the corner where it began, so the repeat shows no
        // jump. The corners are in the button's own space, which is why the sparkle is its child.
        sparkle->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::MoveTo::create(1, engine::Vec2(box.width, 0)),
            engine::MoveTo::create(1, engine::Vec2(box.width, box.height)),
            engine::MoveTo::create(1, engine::Vec2(0, box.height)),
            engine::MoveTo::create(1, engine::Vec2(0, 0)),
        })));
    }
    // The bar's button leaves here, before the hiding below, and so is visible from the start.
    if (isBarButton())
        return;

    AddMoreView* bubbles = AddMoreView::create();
    if (bubbles) {
        bubbles->setPosition(box.width / 2, box.height / 2);
        bubbles->setName("addMoreView");
        // Depth -10 puts the bubbles behind the icon at -1, and both behind the button's own
        // picture.
        button->addChild(bubbles, -10);
    }
    button->setVisible(false);
    // The weak pointer covers both bubbles that were never created and bubbles removed during the
    // delay; play_anim() is then skipped.
    engine::WeakPtr<AddMoreView> weakBubbles(bubbles);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::CallFunc::create([button, weakBubbles] {
            button->setVisible(true);
            const engine::Vec2 place = button->getPosition();
            engine::Node* parent = button->getParent();
            const float worldX = parent ? parent->convertToWorldSpace(place).x : place.x;
            // The button starts beyond the left edge: at world x 80, with width 100 and scale 1,
            // it is set to x -180 and then moves back to its stored place in half a second.
            button->setPositionX(-worldX - button->getContentSize().width * button->getScaleX());
            button->runAction(
                engine::Sequence::create(engine::MoveTo::create(0.5f, place), engine::CallFunc::create([weakBubbles] {
                                             if (weakBubbles)
                                                 weakBubbles->play_anim();
                                         })));
        })));
}

bool MoreGamesView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    setClickNode(nullptr);
    engine::Node* button = getButton();
    if (getIsClickNode(button, touch->getLocation())) {
        setClickNode(button);
        return true;
    }
    // A miss is not claimed, so the touch remains available to whatever else listens.
    return false;
}

void MoreGamesView::onTouchEnded(engine::Touch*, engine::Event*)
{
    if (!getClickNode())
        return;
    setClickNode(nullptr);
    KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    if (engine::Scene* scene = engine::Director::getInstance().getRunningScene()) {
        if (AppView* wall = AppView::create())
            scene->addChild(wall);
    }
}
