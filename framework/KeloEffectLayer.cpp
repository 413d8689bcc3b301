/*
 * Shows particles and twinkling stars as children of one shared layer, and blocks touches while a
 * drop view is among those children. onEnter() registers the touch guard with a fixed priority and
 * onExit() takes it out again, so it works only while the layer is in a running scene.
 * addScreenStar() adds an emitter that keeps calling addOneStar(); each star removes itself, but
 * the emitter goes on until it is taken away.
 */
#include "framework/KeloEffectLayer.h"

#include "app/KeloScreenManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/WeakPtr.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kStarImage = "xingxing.png";
constexpr float kStarInterval = 0.1f;

engine::RefPtr<KeloEffectLayer>& instanceSlot()
{
    // A strong reference, so the layer and its children outlive a scene change until
    // destroyInstance().
    static engine::RefPtr<KeloEffectLayer> instance;
    return instance;
}

// A random integer that is never negative, whatever the source's range.
int randomNonNegative()
{
    return engine::Random::getInstance().randomInt(0, 0x7fffffff);
}

} // namespace

KeloEffectLayer* KeloEffectLayer::getInstance()
{
    engine::RefPtr<KeloEffectLayer>& instance = instanceSlot();
    if (!instance)
        instance = engine::createAutoreleased<KeloEffectLayer>();
    return instance.get();
}

void KeloEffectLayer::destroyInstance()
{
    instanceSlot().reset();
}

void KeloEffectLayer::onEnter()
{
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    if (guardListener_ && guardListener_->isRegistered())
        events.removeEventListener(guardListener_.get());
    guardListener_ = engine::EventListenerTouchOneByOne::create();
    guardListener_->setSwallowTouches(true);
    // A fixed-priority listener has no node the dispatcher keeps alive.
    guardListener_->onTouchBegan = [self = engine::WeakPtr<KeloEffectLayer>(this)](engine::Touch* touch,
                                                                                    engine::Event* event) {
        // Locking holds a strong reference for the length of the call, so the layer cannot be
        // destroyed while it handles the touch.
        engine::RefPtr<KeloEffectLayer> layer = self.lock();
        return layer && layer->onTouchBegan(touch, event);
    };
    events.addEventListenerWithFixedPriority(guardListener_.get(), kGuardTouchPriority);
    Layer::onEnter();
}

void KeloEffectLayer::onExit()
{
    if (guardListener_ && guardListener_->isRegistered()) {
        // With no director left there is no dispatcher to unregister from, and the listener is
        // simply dropped.
        if (engine::Director* director = engine::Director::existingInstance())
            director->getEventDispatcher().removeEventListener(guardListener_.get());
    }
    guardListener_.reset();
    Layer::onExit();
}

bool KeloEffectLayer::onTouchBegan(engine::Touch*, engine::Event*)
{
    // The guard keeps no flag: adding or removing the child with this name switches it. Without
    // that child the touch is not claimed and passes on.
    return getChildByName(kDropViewName) != nullptr;
}

engine::ParticleSystem* KeloEffectLayer::addParticle(const char* file, const engine::Vec2& position)
{
    engine::ParticleSystem* particle = file ? engine::ParticleSystem::create(file) : nullptr;
    if (!particle) {
        engine::log("effect layer: no particle %s", file ? file : "(null)");
        return nullptr;
    }
    particle->setPosition(position);
    particle->setScale(KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024));
    addChild(particle);
    return particle;
}

engine::ParticleSystem* KeloEffectLayer::addParticle(const char* file, engine::Node* node)
{
    if (!node)
        return nullptr;
    engine::Node* parent = node->getParent();
    // A node's position is in its parent's space, so the parent converts it; with no parent it is
    // taken as it stands. The result becomes a position inside this layer, which matches the
    // screen as long as the layer sits unscaled at the origin.
    engine::Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    return addParticle(file, world);
}

void KeloEffectLayer::addScreenStar()
{
    // Each call adds an emitter of its own, so calling twice doubles the rate of stars.
    engine::Node* emitter = engine::Node::create();
    emitter->setName(kStarEmitterName);
    addChild(emitter);
    // The call-back runs on the emitter, a child of this layer: clearing the
    // layer stops it together with the stars, and an emitter taken away
    // without clean-up finds the layer gone rather than touching it.
    engine::WeakPtr<KeloEffectLayer> self(this);
    // A star comes first and the wait after it, about ten a second. As each lives 1.1 s, some
    // eleven are present at a time.
    emitter->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([self]() {
            if (KeloEffectLayer* layer = self.get())
                layer->addOneStar();
        }),
        engine::DelayTime::create(kStarInterval))));
}

void KeloEffectLayer::addOneStar()
{
    engine::Sprite* star = engine::Sprite::create(kStarImage);
    if (!star)
        return;
    engine::Size win = engine::Director::getInstance().getWinSize();
    int width = static_cast<int>(win.width);
    int height = static_cast<int>(win.height);
    // The remainder keeps the star inside the window: a width of 640 gives x from 0 to 639. A
    // width or height below 1 truncates to 0, and the check avoids dividing by it.
    float x = width > 0 ? float(randomNonNegative() % width) : 0;
    float y = height > 0 ? float(randomNonNegative() % height) : 0;
    // The draw of 0 to 9 gives a factor from 0.0 to 0.9, so 7 means 0.7 of the screen scale. A
    // draw of 0 gives a star that never becomes visible.
    float scale = KeloScreenManager::getInstance()->getScreenBigScale(680, 1024) *
                  float(randomNonNegative() % 10) / 10.0f;
    star->setScale(0);
    star->setPosition(x, y);
    addChild(star);
    // The steps run one after another: 0.3 s growing, 0.5 s turning to 20 degrees, 0.3 s fading.
    // RemoveSelf must come last, or faded stars would pile up in the layer.
    star->runAction(engine::Sequence::create({engine::ScaleTo::create(0.3f, scale),
                                              engine::RotateTo::create(0.5f, 20),
                                              engine::FadeTo::create(0.3f, 0), engine::RemoveSelf::create()}));
}
