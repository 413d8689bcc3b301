/*
 * Shows a fetched text as a scrolling page, with a spinner until the text arrives. onRun loads the
 * fixed parts, addBuJu fits them to the top inset, and addNeiRong either builds the page or, while
 * the text is empty, schedules itself again. A touch that lands on the close button is remembered
 * as the click node and closes the view when it ends; other touches are passed on to the scroll
 * view once there is one. The banner is hidden on entering and shown again on leaving, where
 * bannerScene allows it.
 */
#include "privacy/YinSiZhengCeKuangView.h"

#include <algorithm>
#include <cmath>

#include "app/KeloReaderManager.h"
#include "app/KeloScreenManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "host/KeloSDKManager.h"
#include "privacy/YinSiZhengCeManager.h"

namespace {
constexpr int kAskActionTag = 0x5951; // the pending look at the text
}

YinSiZhengCeKuangView* YinSiZhengCeKuangView::create()
{
    return engine::createAutoreleased<YinSiZhengCeKuangView>();
}

bool YinSiZhengCeKuangView::onRun()
{
    engine::Node* background = KeloReaderManager::getNodeFromStudio680_1024(
        "yinsizhengcekuang/yinsizhengcekuang_shu_bj.csb", ALIGN_CENTER, SCALE_COVER);
    engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024("yinsizhengcekuang/yinsizhengcekuang_shu.csb",
                                                                    ALIGN_TOP_CENTER, SCALE_FIT);
    engine::Node* bar = KeloReaderManager::getNodeFromStudio680_1024(
        "yinsizhengcekuang/yinsizhengcekuang_shu_close.csb", ALIGN_TOP_CENTER, SCALE_FULL_WIDTH);
    if (background) {
        setUIBgNode(background);
        addChild(background);
    }
    if (ui)
        setUINode(ui);
    if (bar) {
        closeBar_ = bar;
        addChild(bar, 2);
    }
    // Needs closeBar_ to be set, because it moves the bar, and has to run before addNeiRong, which
    // subtracts top_ from the height of the page.
    addBuJu();

    YinSiZhengCeManager* manager = YinSiZhengCeManager::getInstance();
    if (manager->getYinSiNeiRong().empty()) {
        const engine::Size win = engine::Director::getInstance().getWinSize();
        if (engine::Sprite* spinner = engine::Sprite::create("yinsizhengcekuang/video_loading.png")) {
            spinner->setName(kSpinnerName);
            spinner->setScale(KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024));
            spinner->setPosition({win.width / 2, win.height / 2});
            spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(kSpinSeconds, 360)));
            addChild(spinner, 1);
        }
        // Someone is waiting now: a retry that waits out a failure goes at once.
        manager->addYinSiHttpNow();
    }
    addNeiRong();
    return true;
}

void YinSiZhengCeKuangView::addBuJu()
{
    engine::Director& director = engine::Director::getInstance();
    const engine::Size win = director.getWinSize();
    const engine::Rect safe = director.getSafeAreaRect();
    // The strip above the safe area: a window 1000 high with a safe area 920 high that starts at
    // 30 gives 1000 - 920 - 30 = 50. It is 0 when the safe area reaches the top of the window.
    top_ = std::floor(win.height - safe.size.height - safe.origin.y);
    if (engine::Node* bar = closeBar_.get())
        bar->setPositionY(bar->getPositionY() - top_);
    if (engine::Sprite* black = engine::Sprite::create("hei.png")) {
        // Anchored at its top centre, the picture hangs from the window's top edge and is
        // stretched to cover just the strip: a 20 by 10 picture in a window 600 wide with a strip
        // of 50 gets the scales 30 and 5.
        black->setAnchorPoint({0.5f, 1});
        black->setPosition({win.width / 2, win.height});
        const engine::Size size = black->getContentSize();
        if (size.width > 0 && size.height > 0)
            black->setScale(win.width / size.width, top_ / size.height);
        addChild(black, 3);
    }
}

void YinSiZhengCeKuangView::addNeiRong()
{
    YinSiZhengCeManager* manager = YinSiZhengCeManager::getInstance();
    const std::string text = manager->getYinSiNeiRong();
    if (text.empty()) {
        manager->addYinSiHttp();
        // An action of this view: it goes with the view, so closing the
        // viewer ends the asking.
        engine::Action* again = engine::Sequence::create(engine::DelayTime::create(kAskInterval),
                                                         engine::CallFunc::create([this] { addNeiRong(); }));
        again->setTag(kAskActionTag);
        runAction(again);
        return;
    }
    // An existing scroll view means the page is already built, so a further call leaves it alone.
    if (getChildByName(kScrollName))
        return;
    if (engine::Node* spinner = getChildByName(kSpinnerName))
        removeChild(spinner, true);

    engine::Node* ui = KeloReaderManager::getNodeFromStudio680_1024("yinsizhengcekuang/yinsizhengcekuang_shu.csb",
                                                                    ALIGN_TOP_CENTER, SCALE_FIT);
    if (!ui)
        return;
    setUINode(ui);
    auto* info = dynamic_cast<engine::Label*>(ui->getChildByName("info"));
    float height = 0;
    if (info) {
        // A height of 0 lets the label grow with the wrapped text so that it can be measured; the
        // label is then fixed at that height plus 50.
        info->setDimensions(kTextWidth, 0);
        info->setString(text);
        height = info->getContentSize().height;
        info->setDimensions(kTextWidth, height + 50);
    }

    const engine::Size win = engine::Director::getInstance().getWinSize();
    float barHeight = 0;
    if (engine::Node* bar = closeBar_.get()) {
        if (engine::Node* tiao = bar->getChildByName("tiao"))
            barHeight = tiao->getContentSize().height * bar->getScaleY();
    }
    // The room left under the inset and the bar, for example 1000 - 50 - 100 = 850. The clamp
    // keeps a very low window from giving a negative height.
    const float viewHeight = std::max(0.0f, win.height - std::floor(top_) - std::floor(barHeight));
    engine::ScrollView* scroll = engine::ScrollView::create(engine::Size(win.width, viewHeight));
    if (!scroll)
        return;
    scroll->setDirection(engine::ScrollView::Direction::Vertical);
    scroll->setName(kScrollName);
    scroll->setAnchorPoint({0, 0});
    scroll->setPosition({0, 0});
    scroll->setSwallowTouches(false);
    scroll->setBounceable(false);
    addChild(scroll, 1);
    scroll->addChild(ui);

    // The label's height in scaled units plus a quarter of the window as room at the end: a text
    // of 1950 at scale 1 in a window 1000 high gives 2000 + 250 = 2250.
    const float contentHeight = (height + 50) * ui->getScaleX() + win.height * 0.25f;
    scroll->setContentSize(engine::Size(win.width, contentHeight));
    // The page was placed for the window's height, so it moves up by the difference to keep its
    // distance from the top: with 2250 - 1000 = 1250, a y of 900 becomes 2150, still 100 below the
    // upper edge.
    ui->setPositionY(ui->getPositionY() + (contentHeight - win.height));
    // The content's origin is at its bottom, so the lowest offset is the one that shows the
    // beginning of the text.
    scroll->setContentOffset(scroll->minContainerOffset(), false);
}

engine::ScrollView* YinSiZhengCeKuangView::getScrollView()
{
    return dynamic_cast<engine::ScrollView*>(getChildByName(kScrollName));
}

bool YinSiZhengCeKuangView::onTouchBegan(engine::Touch* touch, engine::Event* event)
{
    setClickNode(nullptr);
    engine::Node* close = closeBar_ ? closeBar_->getChildByName("close") : nullptr;
    if (close && getIsClickNode(close, touch->getLocation())) {
        setClickNode(close);
    } else if (engine::ScrollView* scroll = getScrollView()) {
        scroll->onTouchBegan(touch, event);
    }
    return true;
}

void YinSiZhengCeKuangView::onTouchMoved(engine::Touch* touch, engine::Event* event)
{
    if (getClickNode())
        return;
    if (engine::ScrollView* scroll = getScrollView())
        scroll->onTouchMoved(touch, event);
}

void YinSiZhengCeKuangView::onTouchEnded(engine::Touch* touch, engine::Event* event)
{
    if (getClickNode()) {
        // Removal may destroy this view, so the click node is cleared before it and the return
        // keeps later lines from using a member after it.
        setClickNode(nullptr);
        removeFromParentAndCleanup(true);
        return;
    }
    if (engine::ScrollView* scroll = getScrollView())
        scroll->onTouchEnded(touch, event);
}

bool YinSiZhengCeKuangView::bannerScene() const
{
    const CURRENTSCENE scene = KeloScreenManager::getInstance()->currentScene;
    // With no scene or in the logo scene, entering and leaving this view leave the banner as it
    // is.
    return scene != SCENE_NONE && scene != SCENE_LOGO;
}

void YinSiZhengCeKuangView::onEnter()
{
    SUIView::onEnter();
    if (bannerScene())
        KeloSDKManager::hideBanner();
}

void YinSiZhengCeKuangView::onExit()
{
    SUIView::onExit();
    if (bannerScene())
        KeloSDKManager::showBanner();
}
