/*
 * Runs a drag from touch to landing on a copy of the item. onDropBegin needs the item set through
 * setDropNode, puts a copy on the effect layer and hides the original; onDropMove keeps copy and
 * trail under the finger; onDropEnd starts the flight back, whose landing callback restores the
 * item and clears the view's pointers. Because that landing runs later, it checks whether the view
 * still exists and whether a newer drag has begun before touching shared state.
 */
#include "interaction/KeloDropView.h"

#include "app/KeloScreenManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Color3B.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"
#include "engine/particles/MotionStreak.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloEffectLayer.h"
#include "framework/KeloEffectManager.h"
#include "framework/KeloSoundManager.h"

namespace {

constexpr const char* kPickUpSound = "anniuA.mp3";
constexpr const char* kStreakImage = "streak.png";
constexpr const char* kShadowName = "yingzi";
// The path that copies an item with two levels of its children.
constexpr const char* kReaderPath = "reader";

constexpr float kStreakFade = 1.0f;
constexpr float kStreakMinSegment = 1.0f;
constexpr float kStreakWidth = 10.0f;

float smallScale()
{
    // Applied to the outermost copy in place of the item's own scale: the copy hangs on the effect
    // layer and so inherits nothing from the item's parents.
    return KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024);
}

// A sprite showing what sprite shows; an empty one when it has no picture.
engine::Sprite* spriteLike(engine::Sprite* sprite)
{
    engine::Sprite* copy = nullptr;
    // The texture rectangle goes along, so an item that shows only part of a larger texture does
    // not turn into the whole sheet.
    if (sprite->getTexture())
        copy = engine::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect());
    if (!copy) {
        copy = engine::Sprite::create();
        // Keeps the size although there is no picture, because the anchor point is measured
        // against it.
        copy->setContentSize(sprite->getContentSize());
    }
    copy->setFlippedX(sprite->isFlippedX());
    copy->setFlippedY(sprite->isFlippedY());
    return copy;
}

// A sprite on a snapshot of what the render texture holds now; later
// drawing into the render texture does not reach it.
engine::Sprite* snapshotOf(engine::RenderTexture* target)
{
    engine::Texture* source = target->getTexture();
    engine::Renderer* renderer = source ? source->getRenderer() : nullptr;
    engine::RefPtr<engine::Image> image(target->newImage(true));
    engine::Texture* texture = nullptr;
    // If the image or the renderer is missing, texture stays null and the fallback below supplies
    // an empty sprite, so callers can use the result unchecked.
    if (image && renderer)
        texture = engine::Texture::create(*renderer, *image);
    engine::Sprite* copy = texture ? engine::Sprite::createWithTexture(texture) : nullptr;
    if (!copy) {
        engine::log("drop view: cannot copy a render texture, using an empty picture");
        copy = engine::Sprite::create();
        if (source)
            copy->setContentSize(source->getContentSize());
    }
    return copy;
}

} // namespace

KeloDropView* KeloDropView::create()
{
    return engine::createAutoreleased<KeloDropView>();
}

// A flight still under way on the effect layer holds only a weak handle on
// the view, which reads null from here on.
KeloDropView::~KeloDropView() = default;

// --- Making the copy ---------------------------------------------------------

void KeloDropView::onDropBegin(engine::Touch* touch, std::string path, bool keepVisible, bool withStreak)
{
    engine::Node* origin = getDropNode();
    if (!origin || !touch) {
        engine::log("drop view: drag begun without %s", origin ? "a touch" : "an item");
        return;
    }
    KeloSoundManager::getInstance()->onPlayEffect(kPickUpSound);

    engine::Sprite* copy = makeDropCopy(path);
    KeloEffectLayer* layer = KeloEffectLayer::getInstance();
    // Leaving here comes before the item is hidden, so a drag that cannot start leaves it on
    // screen.
    if (!layer) {
        engine::log("drop view: no effect layer to drag on");
        return;
    }
    layer->addChild(copy, kDropViewZOrder, kDropViewName);
    copy->setPosition(layer->convertToNodeSpace(touch->getLocation()));
    // Replaces the copy of an earlier drag that may still be flying back; its landing notices the
    // change by comparing pointers.
    setDropingView(copy);
    KeloEffectManager::getInstance()->playToBigToSmall(copy);

    // Clears a trail left by a drag that never reached onDropEnd, even when this one asks for
    // none.
    removeStreak();
    if (withStreak) {
        engine::MotionStreak* streak = engine::MotionStreak::create(
            kStreakFade, kStreakMinSegment, kStreakWidth * smallScale(), engine::Color3B::white(), kStreakImage);
        if (streak) {
            // Placed before it joins the layer, so the trail starts at the copy and not at the
            // layer's origin.
            streak->setPosition(copy->getPosition());
            layer->addChild(streak);
            dropStreak_ = streak;
        }
    }

    origin->setVisible(keepVisible);
    if (!keepVisible)
        setShadowsVisible(origin, false);
}

engine::Sprite* KeloDropView::makeDropCopy(const std::string& path)
{
    engine::Node* origin = getDropNode();
    auto* originSprite = dynamic_cast<engine::Sprite*>(origin);
    engine::Sprite* copy = nullptr;

    // An empty path and "reader" both copy the item itself; they differ in the content size and in
    // how deep the children are followed.
    if (path.empty() || path == kReaderPath) {
        if (originSprite) {
            copy = spriteLike(originSprite);
        } else {
            if (path.empty())
                engine::log("drop view: \"%s\" is not a picture, copying it as an empty one", origin->getName().c_str());
            copy = engine::Sprite::create();
        }
        // An item that is not a picture got an empty sprite above; without the item's size its
        // anchor would fall elsewhere and shift the children.
        if (path == kReaderPath)
            copy->setContentSize(origin->getContentSize());
        copy->setScale(smallScale());

        for (engine::Node* child : origin->getChildren()) {
            engine::Node* childCopy = addReaderDropView(child);
            copy->addChild(childCopy);
            // The reader copy goes one level deeper, except into a render
            // texture, whose picture already shows what it holds.
            if (path == kReaderPath && !dynamic_cast<engine::RenderTexture*>(child)) {
                // For an item holding a bowl that holds an egg, both bowl and egg are copied, but
                // nothing below the egg is.
                for (engine::Node* grandchild : child->getChildren())
                    childCopy->addChild(addReaderDropView(grandchild));
            }
        }
        return copy;
    }

    // A picture file stands for the whole item, so its children are not copied.
    copy = engine::Sprite::create(path);
    if (!copy) {
        engine::log("drop view: no picture %s to drag, using an empty one", path.c_str());
        copy = engine::Sprite::create();
    }
    copy->setScale(smallScale());
    return copy;
}

engine::Node* KeloDropView::addReaderDropView(engine::Node* node)
{
    // Gives an empty node for null, so the result can be passed to addChild without a check.
    if (!node)
        return engine::Node::create();

    if (auto* target = dynamic_cast<engine::RenderTexture*>(node)) {
        engine::Sprite* copy = snapshotOf(target);
        // The anchor comes from the sprite that shows the render texture's picture, while scale
        // and position come from the node itself. They are copied unconverted, because the copy's
        // parent stands in for the original parent.
        if (engine::Sprite* shown = target->getSprite())
            copy->setAnchorPoint(shown->getAnchorPoint());
        copy->setScale(node->getScaleX(), node->getScaleY());
        copy->setPosition(node->getPosition());
        return copy;
    }

    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        engine::Sprite* copy = spriteLike(sprite);
        copy->setScale(node->getScaleX(), node->getScaleY());
        copy->setAnchorPoint(node->getAnchorPoint());
        copy->setPosition(node->getPosition());
        return copy;
    }

    engine::Node* copy = engine::Node::create();
    copy->setScale(node->getScaleX(), node->getScaleY());
    copy->setPosition(node->getPosition());
    copy->setAnchorPoint(node->getAnchorPoint());
    copy->setContentSize(node->getContentSize());
    return copy;
}

// --- Moving and ending ---------------------------------------------------------

void KeloDropView::onDropMove(engine::Touch* touch)
{
    engine::Sprite* copy = getDropingView();
    if (!copy || !touch) {
        engine::log("drop view: move without a drag");
        return;
    }
    engine::Node* parent = copy->getParent();
    // Without a parent, as after the layer has been cleared under the drag, there is no local
    // space to convert to and the touch location is used as it is.
    copy->setPosition(parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation());
    if (dropStreak_)
        dropStreak_->setPosition(copy->getPosition());
}

void KeloDropView::onDropEnd(engine::Touch* touch)
{
    // The virtual step comes first, so a deriving view's override still finds the trail in place;
    // the trail then goes whatever the override did.
    onDropEndCallBack(touch);
    removeStreak();
}

void KeloDropView::onDropEndCallBack(engine::Touch*)
{
    onRemoveDropView(DROP_NODE_SHOW);
}

// --- The flight back -------------------------------------------------------------

void KeloDropView::onRemoveDropView(DROP_NODE_VISIBLE visible)
{
    engine::Sprite* copy = getDropingView();
    engine::Node* originNode = getDropNode();
    if (copy && !originNode) {
        // The step took the item away during the drag: nowhere to fly to.
        engine::log("drop view: the dragged item has gone, dropping its copy");
        copy->removeFromParent();
        setDropingView(nullptr);
        return;
    }
    if (!copy || !originNode) {
        engine::log("drop view: nothing to fly back");
        return;
    }

    // The item's position is in its parent's space and the copy moves in the layer's, so it
    // travels through world space. With an unscaled parent at (100, 50) and the item at (20, 30),
    // the world point is (120, 80).
    engine::Vec2 target = originNode->getPosition();
    if (engine::Node* parent = originNode->getParent())
        target = parent->convertToWorldSpace(target);
    if (engine::Node* layer = copy->getParent())
        target = layer->convertToNodeSpace(target);

    // The flight keeps the item alive (the step may remove it meanwhile)
    // but only a weak handle on the view. The copy itself runs the
    // sequence, so it is alive whenever the landing runs.
    engine::RefPtr<engine::Node> origin(originNode);
    engine::WeakPtr<KeloDropView> weakSelf(this);
    auto land = [copy, origin, visible, weakSelf]() {
        KeloDropView* view = weakSelf.get();
        // A newer drag has taken over when the view's copy is another one.
        bool ours = view && view->getDropingView() == copy;
        // True when the same item was picked up again within the 0.3 s flight. The newer drag then
        // decides whether the item shows, and revealing it here would put it on screen beside its
        // new copy. If the newer drag is of another item, this landing still restores its own.
        bool itemTakenOver = view && !ours && view->getDropNode() == origin.get();

        copy->removeFromParent();
        if (ours)
            view->setDropingView(nullptr);

        // Also reached when the view is gone, so an item whose view was destroyed during the
        // flight still reappears.
        if (!itemTakenOver) {
            if (visible == DROP_NODE_SHOW) {
                origin->setVisible(true);
                setShadowsVisible(origin.get(), true);
            } else if (visible == DROP_NODE_HIDE) {
                origin->setVisible(false);
            }
        }

        // The view may already have been given the next item before its drag begins; that one must
        // not be cleared.
        if (ours && view->getDropNode() == origin.get())
            view->setDropNode(nullptr);
    };

    // A second call during a flight cancels the first, so one landing runs, with the latest
    // visible value, and the copy sets off again from where it is.
    copy->stopActionByTag(kReturnActionTag);
    engine::Action* flight =
        engine::Sequence::create(engine::MoveTo::create(kReturnTime, target), engine::CallFunc::create(land));
    flight->setTag(kReturnActionTag);
    copy->runAction(flight);
}

// --- Helpers ---------------------------------------------------------------------

void KeloDropView::setShadowsVisible(engine::Node* node, bool visible)
{
    engine::Node* parent = node->getParent();
    if (!parent)
        return;
    for (engine::Node* sibling : parent->getChildren()) {
        // The tag ties a shadow to its item when several share a parent: for an item with tag 3, a
        // "yingzi" sibling with tag 3 changes and one with tag 4 does not.
        if (sibling != node && sibling->getName() == kShadowName && sibling->getTag() == node->getTag())
            sibling->setVisible(visible);
    }
}

void KeloDropView::removeStreak()
{
    if (!dropStreak_)
        return;
    // Taken off the layer while the reference still holds it; resetting first would leave nothing
    // to remove it through.
    dropStreak_->removeFromParent();
    dropStreak_.reset();
}
