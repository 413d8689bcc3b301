/*
 * Builds the panel around a fresh capture and hands its buttons' requests to PrintScreenManager.
 * onRun() must take the picture before the view is added to a layer; onEnter() then hides the
 * effects and registers the panel's own touch listener, and onExit() undoes both. onTouchBegan()
 * claims each touch and stores the button hit, if there is one, as the click node; onTouchEnded()
 * acts on that node's name.
 */
#include "extras/PrintScreenView.h"

#include "app/KeloReaderManager.h"
#include "app/KeloScreenManager.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "extras/PrintScreenManager.h"
#include "framework/KeloEffectLayer.h"
#include "framework/KeloSoundManager.h"
#include "framework/KeloUiLayer.h"

PrintScreenView* PrintScreenView::create()
{
    return engine::createAutoreleased<PrintScreenView>();
}

engine::Node* PrintScreenView::getPart(const char* name)
{
    engine::Node* ui = getUINode();
    return ui ? ui->getChildByName(name) : nullptr;
}

bool PrintScreenView::onRun()
{
    KeloSoundManager::getInstance()->onPlayEffect(kShutterSound);
    KeloScreenManager* screen = KeloScreenManager::getInstance();
    const engine::Size win = engine::Director::getInstance().getWinSize();

    if (engine::Sprite* backdrop = engine::Sprite::create("printscreen/printscreen_alpha_bg.png")) {
        backdrop->setName("printscreen_bg");
        backdrop->setScale(screen->getScreenBigScale680_1024());
        backdrop->setPosition(win.width / 2, win.height / 2);
        addChild(backdrop);
    }
    engine::Node* ui =
        KeloReaderManager::getNodeFromStudio680_1024("printscreen/printscreen.csb", ALIGN_CENTER, SCALE_STRETCH);
    if (!ui)
        return true;
    setUINode(ui);
    addChild(ui);

    // Not in the overlay layer yet, so the panel is not in its own picture.
    engine::RenderTexture* picture = PrintScreenManager::getInstance()->printScreen();
    engine::Node* holder = getPart("png");
    engine::Node* core = getPart("core");
    // The texture belongs to the manager and may still hang in an earlier panel; a node can have
    // only one parent, so it is taken out there first.
    if (picture && holder) {
        // The same picture serves every opening of the panel.
        if (picture->getParent())
            picture->removeFromParentAndCleanup(true);
        holder->addChild(picture);
        const engine::Size box = holder->getContentSize();
        picture->setPosition(box.width / 2, box.height / 2);
        if (core) {
            // Fits the window-sized picture to the shown size of "core", each axis for itself: a
            // core 400 wide at scale 1.5 in a window 1200 wide gives 600 / 1200 = 0.5.
            picture->setScaleX(core->getContentSize().width * core->getScaleX() / win.width);
            picture->setScaleY(core->getContentSize().height * core->getScaleY() / win.height);
        }
    }

    // The panel is stretched to the window; its buttons keep their shape at
    // the smaller of the two scales.
    const float sx = ui->getScaleX();
    const float sy = ui->getScaleY();
    for (const char* name : {"close", "email", "photo"}) {
        engine::Node* button = getPart(name);
        if (!button)
            continue;
        // The root's scale multiplies the button's: at sx 1.2 and sy 1.5 the height is scaled by
        // 1.2 / 1.5 = 0.8, and 0.8 x 1.5 = 1.2 matches the width.
        if (sx <= sy)
            button->setScaleY(button->getScaleY() * sx / sy);
        else
            button->setScaleX(button->getScaleX() * sy / sx);
    }
    return true;
}

void PrintScreenView::onEnter()
{
    if (KeloEffectLayer* effects = KeloEffectLayer::getInstance())
        effects->setVisible(false);
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    if (panelListener_ && panelListener_->isRegistered())
        events.removeEventListener(panelListener_.get());
    panelListener_ = makeTouchListener();
    events.addEventListenerWithFixedPriority(panelListener_.get(), kTouchPriority);
    // Node's version, not KeloBaseView's, which would register a second, scene-graph listener for
    // the same view.
    Node::onEnter();
}

void PrintScreenView::onExit()
{
    if (KeloEffectLayer* effects = KeloEffectLayer::getInstance())
        effects->setVisible(true);
    // A fixed-priority listener is tied to no node, so it has to be taken out by hand; when
    // existingInstance() gives null there is no dispatcher to ask.
    if (panelListener_ && panelListener_->isRegistered()) {
        if (engine::Director* director = engine::Director::existingInstance())
            director->getEventDispatcher().removeEventListener(panelListener_.get());
    }
    panelListener_.reset();
    Node::onExit();
}

bool PrintScreenView::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    setClickNode(nullptr);
    const engine::Vec2 at = touch->getLocation();
    for (const char* name : {"close", "email", "photo"}) {
        engine::Node* button = getPart(name);
        if (getIsClickNode(button, at)) {
            setClickNode(button);
            break;
        }
    }
    // Nothing else in the game hears a touch while the panel is open.
    return true;
}

void PrintScreenView::onTouchEnded(engine::Touch*, engine::Event*)
{
    engine::Node* button = getClickNode();
    if (!button)
        return;
    setClickNode(nullptr);
    const std::string name = button->getName();
    KeloSoundManager::getInstance()->onPlayEffect("click_btn.mp3");
    // Neither request closes the panel, so both can be used on one picture; the manager writes its
    // file at most once.
    if (name == "email") {
        PrintScreenManager::getInstance()->sendEmailPrintScreen();
    } else if (name == "photo") {
        PrintScreenManager::getInstance()->savePrintScreen();
    } else if (name == "close") {
        // Removal may drop the last reference while this handler is still running, so self holds
        // the view until the call is over.
        engine::RefPtr<PrintScreenView> self(this);
        if (KeloUiLayer* overlays = KeloUiLayer::getInstance())
            overlays->removeHideBannerUI(this);
    }
}
