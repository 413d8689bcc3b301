/*
 * Shows one guide hand at a time on the effect layer. Both kinds of hand are made the same way:
 * whatever hand is there is dropped, then a sprite is created, named, placed and given an endless
 * action. No pointer to the hand is kept, so the name set at creation is what the remove methods
 * find it by. Target points are worked out once, when the hand is added; a node that moves
 * afterwards is not followed.
 */
#include "framework/KeloHeadManager.h"

#include "app/KeloScreenManager.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CurveEase.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloEffectLayer.h"

namespace {

constexpr const char* kClickImage1 = "head_click1.png";
constexpr const char* kClickImage2 = "head_click2.png";
constexpr const char* kMoveImage = "head_move.png";

KeloHeadManager*& instanceSlot()
{
    static KeloHeadManager* instance = nullptr;
    return instance;
}

float handScale()
{
    return KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024);
}

} // namespace

std::vector<std::string> KeloHeadManager::getPictures()
{
    return {kClickImage1, kClickImage2, kMoveImage};
}

KeloHeadManager* KeloHeadManager::getInstance()
{
    KeloHeadManager*& instance = instanceSlot();
    if (!instance)
        instance = new KeloHeadManager();
    return instance;
}

void KeloHeadManager::destroyInstance()
{
    KeloHeadManager*& instance = instanceSlot();
    delete instance;
    instance = nullptr;
}

engine::Vec2 KeloHeadManager::getClickPoint(engine::Node* node, HEADPOSITION position)
{
    if (position != HEAD_CENTER)
        engine::log("guide hand: unknown position %d, using the centre", static_cast<int>(position));
    // The centre of the bounding box in the parent's space, however the
    // node is anchored and scaled.
    const engine::Vec2& anchor = node->getAnchorPoint();
    const engine::Size& size = node->getContentSize();
    const engine::Vec2& at = node->getPosition();
    // Steps from the anchor to the middle of the box. A 200 x 100 node at (300, 200) with anchor
    // (0, 0) and scale 0.5 gives (350, 225).
    engine::Vec2 local{(0.5f - anchor.x) * size.width * node->getScaleX() + at.x,
                       (0.5f - anchor.y) * size.height * node->getScaleY() + at.y};
    engine::Node* parent = node->getParent();
    // A node without a parent has its own position taken as the world point.
    return parent ? parent->convertToWorldSpace(local) : local;
}

engine::Sprite* KeloHeadManager::addClickHead(engine::Node* node, HEADPOSITION position)
{
    KeloEffectLayer* layer = KeloEffectLayer::getInstance();
    if (!layer)
        return nullptr;
    // The old hands go before node is checked, so a call with a null node acts as a plain removal.
    removeClickHead();
    removeMoveHead(MOVEHEAD_REMOVE);
    if (!node)
        return nullptr;

    engine::Sprite* hand = engine::Sprite::create(kClickImage1);
    if (!hand) {
        engine::log("guide hand: no picture %s", kClickImage1);
        return nullptr;
    }
    hand->setName(kClickHeadName);
    layer->addChild(hand, kHeadZOrder);
    hand->setScale(handScale());
    // This spot of the picture, a quarter across and seven tenths up, lands on the click point.
    // Scaling works about it too, so it stays there at any hand size.
    hand->setAnchorPoint({0.25f, 0.7f});
    hand->setPosition(getClickPoint(node, position));

    engine::Animation* animation = engine::Animation::create();
    animation->addSpriteFrameWithFile(kClickImage1);
    animation->addSpriteFrameWithFile(kClickImage2);
    animation->setDelayPerUnit(kClickFrameTime);
    // Two pictures of 0.3 s each make one tap every 0.6 s.
    hand->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    return hand;
}

void KeloHeadManager::removeClickHead()
{
    // The clean-up flag ends the endless action together with the hand.
    if (KeloEffectLayer* layer = KeloEffectLayer::getInstance())
        layer->removeChildByName(kClickHeadName, true);
}

engine::Sprite* KeloHeadManager::addMoveHead(engine::Node* from, engine::Node* to)
{
    // Both nodes are needed for their positions, so a missing one only clears the present hand.
    if (!from || !to) {
        removeClickHead();
        removeMoveHead(MOVEHEAD_REMOVE);
        return nullptr;
    }
    return startGlide(from->getWorldPosition(), to->getWorldPosition());
}

engine::Sprite* KeloHeadManager::addMoveHead(engine::Node* from, const engine::Vec2& to)
{
    if (!from) {
        removeClickHead();
        removeMoveHead(MOVEHEAD_REMOVE);
        return nullptr;
    }
    return startGlide(from->getWorldPosition(), to);
}

engine::Sprite* KeloHeadManager::startGlide(const engine::Vec2& from, const engine::Vec2& to)
{
    KeloEffectLayer* layer = KeloEffectLayer::getInstance();
    if (!layer)
        return nullptr;
    // Done before the new hand gets its name, or the removal by name could take the new one.
    removeClickHead();
    removeMoveHead(MOVEHEAD_REMOVE);

    engine::Sprite* hand = engine::Sprite::create(kMoveImage);
    if (!hand) {
        engine::log("guide hand: no picture %s", kMoveImage);
        return nullptr;
    }
    hand->setName(kMoveHeadName);
    // The top left corner of the picture is the point that travels from from to to.
    hand->setAnchorPoint({0, 1});
    hand->setScale(handScale());
    hand->setPosition(from);
    layer->addChild(hand, kHeadZOrder);
    // Glide, then jump back to the start without animation, for ever.
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::MoveTo::create(kGlideTime, to)), engine::Place::create(from))));
    return hand;
}

void KeloHeadManager::removeMoveHead(MOVEHEAD_REMOVE_STYLE style)
{
    if (style != MOVEHEAD_REMOVE) {
        engine::log("guide hand: unknown remove style %d", static_cast<int>(style));
        return;
    }
    if (KeloEffectLayer* layer = KeloEffectLayer::getInstance())
        layer->removeChildByName(kMoveHeadName, true);
}
