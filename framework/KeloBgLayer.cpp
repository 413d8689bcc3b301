/*
 * Keeps the one background layer and turns a released back key into the exit dialog. The layer and
 * the dialog factory sit in separate function-local statics, so the factory can be set before the
 * layer exists and outlasts destroyInstance(). onEnter() registers the keyboard listener;
 * onKeyReleased() then checks the key, the stored consent and the running scene, in that order,
 * before it asks the factory for a dialog.
 */
#include "framework/KeloBgLayer.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/settings/Settings.h"

namespace {

engine::RefPtr<KeloBgLayer>& instanceSlot()
{
    // A strong reference: the layer outlives removal from its parent until destroyInstance()
    // empties the slot.
    static engine::RefPtr<KeloBgLayer> instance;
    return instance;
}

KeloBgLayer::ExitDialogFactory& exitDialogFactory()
{
    static KeloBgLayer::ExitDialogFactory factory;
    return factory;
}

} // namespace

KeloBgLayer* KeloBgLayer::getInstance()
{
    engine::RefPtr<KeloBgLayer>& instance = instanceSlot();
    // A failed creation leaves the slot null, so the next call tries again.
    if (!instance)
        instance = engine::createAutoreleased<KeloBgLayer>();
    return instance.get();
}

void KeloBgLayer::destroyInstance()
{
    instanceSlot().reset();
}

void KeloBgLayer::setExitDialogFactory(ExitDialogFactory factory)
{
    exitDialogFactory() = std::move(factory);
}

void KeloBgLayer::onEnter()
{
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    // Entering again after a removal without clean-up keeps one listener.
    if (keyListener_ && keyListener_->isRegistered())
        events.removeEventListener(keyListener_.get());
    keyListener_ = engine::EventListenerKeyboard::create();
    keyListener_->onKeyPressed = [this](engine::KeyCode key, engine::Event* event) { onKeyPressed(key, event); };
    keyListener_->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
    events.addEventListenerWithSceneGraphPriority(keyListener_.get(), this);
    Layer::onEnter();
}

void KeloBgLayer::onKeyPressed(engine::KeyCode, engine::Event*) {}

void KeloBgLayer::onKeyReleased(engine::KeyCode key, engine::Event*)
{
    if (key != engine::KeyCode::KEY_BACK)
        return;
    // Before the privacy policy is accepted the back key does nothing.
    if (!engine::Settings::getInstance().getBoolForKey(kConsentKey, false))
        return;
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene || scene->getChildByName(kExitDialogName))
        return;
    const ExitDialogFactory& factory = exitDialogFactory();
    engine::Node* dialog = factory ? factory() : nullptr;
    if (!dialog) {
        engine::log("back key: no exit dialog");
        return;
    }
    // The open-dialog check above searches by this name, so without it a second back key would
    // stack another dialog.
    dialog->setName(kExitDialogName);
    scene->addChild(dialog);
}
