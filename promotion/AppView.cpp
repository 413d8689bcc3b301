/*
 * Shows a wall of app icons that slides in from the left: a block of new apps and rows of hot apps
 * in a vertical scroll view, with a close bar outside it. onRun() builds it; getHttp() sizes the
 * page once the hot list is there and starts addXin() once both lists are. Then one chain fills
 * slot after slot: addIcon() shows an icon and calls continueAfter(), or looks again through
 * retryLater(), and after the new apps addGengDuo() adds row after row. The counters xinCount_,
 * rowIndex_ and slotInRow_ describe the slot in progress, so two chains must not run at once.
 */
#include "promotion/AppView.h"

#include <cmath>

#include "app/KeloReaderManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CurveEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "framework/KeloSoundManager.h"
#include "host/KeloSDKManager.h"
#include "promotion/AppManager.h"
#include "promotion/PromoViewKit.h"

// Each line is one choice of zero-based slots in the new block that get a badge: {1, 4, 6, 11}
// marks the 2nd, 5th, 7th and 12th slot. getNewBadgeLayout() picks the line, so it must stay
// within 0 to 5.
const std::array<std::array<int, 4>, 6> AppView::kBadgeLayouts = {{
    {1, 4, 6, 11},
    {2, 5, 8, 12},
    {3, 6, 8, 11},
    {1, 3, 5, 10},
    {2, 4, 10, 12},
    {3, 5, 7, 10},
}};

namespace {
// The height above the safe area, with y counted from the bottom: a window 1024 high with a safe
// area 946 high starting at 34 gives 1024 - 946 - 34 = 44.
float topInset()
{
    engine::Director& director = engine::Director::getInstance();
    const engine::Rect safe = director.getSafeAreaRect();
    return std::floor(director.getWinSize().height - safe.size.height - safe.origin.y);
}
} // namespace

AppView* AppView::create()
{
    return engine::createAutoreleased<AppView>();
}

// Looked up by name on every call; null when the page or a node on the way is missing, so callers
// check the result.
engine::Node* AppView::getXinBlock() const
{
    engine::Node* page = page_.get();
    engine::Node* scroll = page ? page->getChildByName("gundong") : nullptr;
    return scroll ? scroll->getChildByName("xin") : nullptr;
}

engine::Node* AppView::getRowsNode() const
{
    engine::Node* page = page_.get();
    engine::Node* scroll = page ? page->getChildByName("gundong") : nullptr;
    return scroll ? scroll->getChildByName("gengduo") : nullptr;
}

engine::ScrollView* AppView::getScrollView() const
{
    return dynamic_cast<engine::ScrollView*>(getChildByName("scroll_view"));
}

bool AppView::onRun()
{
    engine::Node* background =
        KeloReaderManager::getNodeFromStudio680_1024("apps/apps_bj_shu.csb", ALIGN_CENTER, SCALE_COVER);
    engine::Node* page = KeloReaderManager::getNodeFromStudio680_1024("apps/apps_shu.csb", ALIGN_TOP_CENTER, SCALE_FIT);
    engine::Node* closeBar =
        KeloReaderManager::getNodeFromStudio680_1024("apps/apps_shu_close.csb", ALIGN_LEFT_TOP, SCALE_FIT);
    // The page and the close bar are required, while the background may be missing and is checked
    // further down.
    if (!page || !closeBar)
        return false;
    setUINode(page);
    page_ = page;
    closeBar_ = closeBar;
    // The page's own close button is hidden; the one in closeBar_ is used, which is not scrolled
    // because it is a child of the wall and not of the page.
    for (engine::Node* child : page->getChildren()) {
        if (child->getName() == "close")
            child->setVisible(false);
    }

    const engine::Size win = engine::Director::getInstance().getWinSize();
    const float top = topInset();
    engine::ScrollView* scroll = engine::ScrollView::create(engine::Size(win.width, win.height - top));
    scroll->setName("scroll_view");
    scroll->setDirection(engine::ScrollView::Direction::Vertical);
    scroll->setAnchorPoint({0, 0});
    scroll->setPosition(0, 0);
    // The wall has its own touch listener and passes touches on to the scroll view by hand.
    scroll->setSwallowTouches(false);
    scroll->setBounceable(false);
    scroll->addChild(page);
    scroll->setContentSize(engine::Size(win.width, win.height - top));
    scroll->setContentOffset(scroll->minContainerOffset());
    if (background) {
        setUIBgNode(background);
        addChild(background);
    }
    addChild(scroll);
    closeBar->setPositionY(closeBar->getPositionY() - top);
    addChild(closeBar);

    // Slots start hidden, and addIcon() shows each one when its icon is there, so slots left
    // without an app stay hidden.
    if (engine::Node* xin = getXinBlock()) {
        for (engine::Node* slot : xin->getChildren())
            slot->setVisible(false);
    }
    engine::Sprite* spinner = PromoViewKit::makeSpinner();
    spinner->setOpacity(PromoViewKit::kSpinnerOpacity);
    if (engine::Node* xin = getXinBlock()) {
        if (!xin->getChildren().empty())
            PromoViewKit::placeLike(spinner, xin->getChildren().front(), page);
    }
    page->addChild(spinner, 10);

    // On the first showing filling starts after 0.5 s, as long as the slide-in takes; later
    // showings start at once.
    if (AppManager::getInstance()->getisFirst()) {
        spinner->setVisible(false);
        engine::WeakPtr<engine::Node> weakSpinner(spinner);
        runAction(
            engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this, weakSpinner] {
                                         if (weakSpinner && !complete_ && !xinDone_ && xinCount_ == 0)
                                             weakSpinner->setVisible(true);
                                         startPolling();
                                     })));
    } else {
        startPolling();
    }

    // Starts one window width to the left; the move to (0, 0) brings it into place.
    setPosition(-win.width, 0);
    runAction(engine::EaseBackOut::create(engine::MoveTo::create(0.5f, engine::Vec2(0, 0))));
    return true;
}

void AppView::startPolling()
{
    AppManager* apps = AppManager::getInstance();
    // Both lists are needed: the hot list sets the page's height, and the new apps are not started
    // before that is done. If both are there, no poll is needed.
    if (apps->getXinReceived() && apps->getHuoBaoReceived()) {
        getHttp();
        return;
    }
    engine::Action* poll = engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create([this] { getHttp(); })));
    poll->setTag(kPollTag);
    runAction(poll);
}

void AppView::getHttp()
{
    AppManager* apps = AppManager::getInstance();
    engine::Node* page = page_.get();
    engine::ScrollView* scroll = getScrollView();
    // This part runs once, as soon as the hot list is there, even if the new apps are still on
    // their way.
    if (layoutPending_ && apps->getHuoBaoReceived() && page && scroll) {
        layoutPending_ = false;
        const int hot = static_cast<int>(apps->getHuoBaoApps().size());
        // Rounds up to whole rows: if kPerRow were 4, 9 apps would give (9 + 3) / 4 = 3 rows, and
        // no apps 0 rows.
        rowCount_ = (hot + kPerRow - 1) / kPerRow;
        engine::Node* end = page->getChildByName("end");
        engine::Node* rows = getRowsNode();
        engine::Node* xin = getXinBlock();
        if (end && rows && xin) {
            // The end marker moves below the last row before any row exists, so the height can be
            // worked out in advance.
            end->setPositionY(rows->getPositionY() - kRowHeight * float(rowCount_) * xin->getScaleX());
            const engine::Size win = engine::Director::getInstance().getWinSize();
            // The end marker in the wall's own space, with the page where it
            // stands now (its parent is the gundong content's parent: the page).
            const engine::Vec2 endInView =
                convertToNodeSpace(end->getParent()->convertToWorldSpace(end->getPosition()));
            // A negative y means that the end marker lies below the wall's lower edge; only then
            // does onTouchMoved() let the page scroll.
            if (endInView.y < 0)
                scrollable_ = true;
            // In a window 1024 high, an end marker at -300 gives 1024 + 300 + 20 = 1344, the 20
            // being a margin below it. The page is then raised by the 320 gained, which keeps its
            // top at the same distance from the content's top. A marker at 200 gives 844, and the
            // window's 1024 is kept.
            const float height = std::max(win.height, win.height - endInView.y + 20);
            scroll->setContentSize(engine::Size(win.width, height));
            page->setPositionY(page->getPositionY() + (height - win.height));
            scroll->setContentOffset(scroll->minContainerOffset());
        }
    }
    // Waits until the layout is done, then ends the poll; xinStarted_ keeps a further call from
    // starting a second chain.
    if (!xinDone_ && xinCount_ == 0 && apps->getXinReceived() && apps->getHuoBaoReceived() && !layoutPending_) {
        stopActionByTag(kPollTag);
        if (!xinStarted_) {
            xinStarted_ = true;
            addXin();
        }
    }
}

void AppView::addXin()
{
    engine::Node* xin = getXinBlock();
    std::vector<APP_TYPE>& apps = AppManager::getInstance()->getXinApps();
    const int slots = xin ? static_cast<int>(xin->getChildren().size()) : 0;
    // Ends when slots or apps run out, whichever is first. Without a new block slots is 0, and the
    // wall goes straight on to the hot rows.
    if (xinCount_ >= slots || xinCount_ >= static_cast<int>(apps.size())) {
        // From here on addIcon() takes its slot to be in the hot rows, so this must be set before
        // the first row is started and not while a new app still waits for its icon.
        xinDone_ = true;
        const float wait = AppManager::getInstance()->getisFirst() ? 0.0f : 0.33f;
        runAction(engine::Sequence::create(engine::DelayTime::create(wait),
                                           engine::CallFunc::create([this] { addGengDuo(); })));
        return;
    }
    engine::Node* slot = xin->getChildren()[xinCount_];
    // Raised before addIcon(), because the badge check and the icon request both take xinCount_ -
    // 1 as the current slot.
    ++xinCount_;
    addIcon(slot, &apps[xinCount_ - 1], true);
}

void AppView::addGengDuo()
{
    rowIndex_ = 0;
    addGengDuoCeng(0);
}

void AppView::addGengDuoCeng(int row)
{
    if (row >= rowCount_) {
        // Every row is done; the spinner is hidden here too, for the case that no icon has hidden
        // it before.
        complete_ = true;
        if (engine::Node* page = page_.get()) {
            if (engine::Node* spinner = page->getChildByName(PromoViewKit::kSpinnerName))
                spinner->setVisible(false);
        }
        return;
    }
    engine::Node* rows = getRowsNode();
    engine::Node* line =
        KeloReaderManager::getNodeFromStudio("apps/apps_1ceng_shu.csb", ALIGN_NONE, SCALE_NONE, 680, 1024);
    if (!rows || !line) {
        complete_ = true;
        return;
    }
    // The tag is how addGengDuoIcon() finds this line again by rowIndex_.
    line->setTag(row);
    rows->addChild(line);
    engine::Node* inner = line->getChildByName("gengduo");
    if (inner) {
        for (engine::Node* slot : inner->getChildren())
            slot->setVisible(false);
    }
    const float scaleY = inner ? inner->getScaleY() : 1.0f;
    // Rows are stacked downwards: row 2 at a scale of 0.5 lies 2 * 0.5 = 1 row height below the
    // first.
    line->setPosition(0, -kRowHeight * float(row) * scaleY);
    slotInRow_ = 0;
    addGengDuoIcon();
}

void AppView::addGengDuoIcon()
{
    engine::Node* rows = getRowsNode();
    engine::Node* line = rows ? rows->getChildByTag(rowIndex_) : nullptr;
    engine::Node* inner = line ? line->getChildByName("gengduo") : nullptr;
    std::vector<APP_TYPE>& apps = AppManager::getInstance()->getHuoBaoApps();
    const int slots = inner ? static_cast<int>(inner->getChildren().size()) : 0;
    // Position in the hot list: if kPerRow were 4, slot 1 of row 2 would show app 9. A line should
    // hold kPerRow slots, since with fewer of them some apps would be passed over.
    const int index = rowIndex_ * kPerRow + slotInRow_;
    if (slotInRow_ < slots && index < static_cast<int>(apps.size())) {
        engine::Node* slot = inner->getChildren()[slotInRow_];
        ++slotInRow_;
        addIcon(slot, &apps[index], true);
        return;
    }
    // The row is full or the apps have run out; the next row follows after 0.08 s, and
    // addGengDuoCeng() decides whether there is one.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.08f), engine::CallFunc::create([this] {
                                           ++rowIndex_;
                                           addGengDuoCeng(rowIndex_);
                                       })));
}

// Must be called while the counters still stand just past the slot being shown; the - 1 in both
// branches leads back to it. A value of 6 in getBottomNew() marks the 7th hot app, counted across
// rows.
bool AppView::slotHasBadge(bool inXin) const
{
    AppManager* apps = AppManager::getInstance();
    if (inXin) {
        const int layout = apps->getNewBadgeLayout();
        for (int position : kBadgeLayouts[layout])
            if (position == xinCount_ - 1)
                return true;
        return false;
    }
    const int position = rowIndex_ * kPerRow + slotInRow_ - 1;
    for (int value : apps->getBottomNew())
        if (value == position)
            return true;
    return false;
}

// On the first showing the slots appear 0.01 s apart. Later the next slot is filled in the same
// call, so a row whose icons are all held is filled in one go; the nesting stays small, as each
// new row starts from a delayed action.
void AppView::continueAfter(bool inXin)
{
    auto next = [this, inXin] {
        if (inXin)
            addXin();
        else
            addGengDuoIcon();
    };
    if (!AppManager::getInstance()->getisFirst())
        next();
    else
        runAction(engine::Sequence::create(engine::DelayTime::create(0.01f), engine::CallFunc::create(next)));
}

void AppView::addIcon(engine::Node* slot, APP_TYPE* app, bool chained)
{
    if (!slot || !app)
        return;
    // Read from the wall's state and not passed in; this holds on a second look too, since
    // xinDone_ does not change while a slot waits.
    const bool inXin = !xinDone_;
    slot->setColor(engine::Color3B::white());
    engine::Node* label = slot->getChildByName("name");
    PromoViewKit::setLabel(label, app->app_name);
    // onTouchEnded() finds the tapped app by this name.
    slot->setName(app->app_name);
    engine::Node* page = page_.get();
    engine::Node* spinner = page ? page->getChildByName(PromoViewKit::kSpinnerName) : nullptr;
    if (app->icon) {
        engine::Sprite* icon = PromoViewKit::addIconTo(slot, *app, 0);
        slot->setVisible(true);
        if (spinner)
            spinner->setVisible(false);
        // Icons fade in on the first showing, or when they had to be waited for (chained is
        // false). On later showings an icon already held appears at once.
        if (icon && (AppManager::getInstance()->getisFirst() || !chained)) {
            icon->setOpacity(0);
            icon->runAction(engine::FadeTo::create(0.5f, 255));
            if (label) {
                label->setOpacity(0);
                label->runAction(engine::FadeTo::create(0.5f, 255));
            }
        }
        if (slotHasBadge(inXin)) {
            if (engine::Sprite* badge = engine::Sprite::create("apps/more_new.png")) {
                const engine::Size box = slot->getContentSize();
                badge->setName("more_new");
                badge->setPosition(box.width * 0.95f, box.height * 0.95f);
                slot->addChild(badge, 5);
            }
        }
        continueAfter(inXin);
        return;
    }
    // The spinner moves to the slot that is waiting, so one spinner serves the whole wall.
    if (spinner && page) {
        PromoViewKit::placeLike(spinner, slot, page);
        spinner->setVisible(true);
    }
    int index;
    if (inXin) {
        index = xinCount_ - 1;
        AppManager::getInstance()->addPngHttp(index);
    } else {
        index = rowIndex_ * kPerRow + slotInRow_ - 1;
        AppManager::getInstance()->addPngHttp3(index);
    }
    retryLater(slot, inXin, index);
}

// Looks at the slot again after 0.01 s, and addIcon() repeats the icon request each time until the
// icon is there. The record is looked up by index instead of keeping a pointer into the list, and
// a slot that has gone ends the chain.
void AppView::retryLater(engine::Node* slot, bool inXin, int index)
{
    engine::WeakPtr<engine::Node> weakSlot(slot);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.01f), engine::CallFunc::create([this, weakSlot, inXin, index] {
            AppManager* apps = AppManager::getInstance();
            std::vector<APP_TYPE>& list = inXin ? apps->getXinApps() : apps->getHuoBaoApps();
            if (weakSlot && index >= 0 && index < static_cast<int>(list.size()))
                addIcon(weakSlot.get(), &list[index], false);
        })));
}

void AppView::onEnter()
{
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    // A listener left from an earlier entry is removed first, so that touches are not delivered
    // twice.
    if (listener_ && listener_->isRegistered())
        events.removeEventListener(listener_.get());
    listener_ = makeTouchListener();
    engine::Node* parent = getParent();
    // Checked before setName() below: the wall is already a child of its parent and would
    // otherwise find itself and take the priority meant for lying over another view.
    const bool over = parent && (parent->getChildByName(kName) || parent->getChildByName("tuichu_view"));
    events.addEventListenerWithFixedPriority(listener_.get(), over ? kTouchPriorityOver : kTouchPriority);
    setName(kName);
    KeloSDKManager::hideBanner();
    engine::Node::onEnter();
}

void AppView::onExit()
{
    // Once a wall has been closed, later ones skip the first showing's start delay, its pauses
    // between slots and the fade of icons already held.
    AppManager::getInstance()->setisFirst(false);
    // Gives up the name, so that a new wall entering the same parent does not take this one for a
    // wall below it.
    setName("removed_app_view");
    if (PromoViewKit::mayShowBanner(getParent()))
        KeloSDKManager::showBanner();
    if (listener_ && listener_->isRegistered()) {
        // The director is asked for without being created and checked for null, so leaving also
        // works when it no longer exists.
        if (engine::Director* director = engine::Director::existingInstance())
            director->getEventDispatcher().removeEventListener(listener_.get());
    }
    listener_.reset();
    engine::Node::onExit();
}

// The close button is tested first and keeps the touch from the scroll view. For any other touch
// the click node is the wall itself, which the moved and ended handlers take as a drag or a tap on
// the page.
bool AppView::onTouchBegan(engine::Touch* touch, engine::Event* event)
{
    if (!touchOpen_)
        return false;
    setClickNode(nullptr);
    engine::Node* bar = closeBar_.get();
    engine::Node* close = bar ? bar->getChildByName("close") : nullptr;
    if (getIsClickNode(close, touch->getLocation())) {
        setClickNode(close);
        return true;
    }
    if (engine::ScrollView* scroll = getScrollView())
        scroll->onTouchBegan(touch, event);
    setClickNode(this);
    touchStart_ = touchLast_ = touch->getLocation();
    return true;
}

void AppView::onTouchMoved(engine::Touch* touch, engine::Event* event)
{
    if (getClickNode() != this || !scrollable_)
        return;
    if (engine::ScrollView* scroll = getScrollView())
        scroll->onTouchMoved(touch, event);
    touchLast_ = touch->getLocation();
}

void AppView::onTouchEnded(engine::Touch* touch, engine::Event* event)
{
    engine::Node* click = getClickNode();
    if (!click)
        return;
    if (click == this) {
        // The scroll view is told of the end before the tap check, so that it can finish a drag
        // even when the function returns below.
        if (engine::ScrollView* scroll = getScrollView())
            scroll->onTouchEnded(touch, event);
        const engine::Vec2 at = touch->getLocation();
        // Each axis is compared with the touch's start on its own; going beyond kTapSlop on either
        // one makes it a drag, which opens nothing.
        if (std::fabs(at.x - touchStart_.x) > kTapSlop || std::fabs(at.y - touchStart_.y) > kTapSlop)
            return;
        AppManager* apps = AppManager::getInstance();
        if (engine::Node* xin = getXinBlock()) {
            for (engine::Node* slot : xin->getChildren()) {
                if (!getIsClickNode(slot, at))
                    continue;
                // Matches the slot's name with the app names given in addIcon(); a slot that
                // matches none is passed over and the search goes on, ending with the hot rows.
                for (const APP_TYPE& app : apps->getXinApps()) {
                    if (app.app_name == slot->getName()) {
                        KeloSDKManager::onApp(app.app_link);
                        return;
                    }
                }
            }
        }
        if (engine::Node* rows = getRowsNode()) {
            for (engine::Node* line : rows->getChildren()) {
                engine::Node* inner = line->getChildByName("gengduo");
                if (!inner)
                    continue;
                for (engine::Node* slot : inner->getChildren()) {
                    if (!getIsClickNode(slot, at))
                        continue;
                    for (const APP_TYPE& app : apps->getHuoBaoApps()) {
                        if (app.app_name == slot->getName()) {
                            KeloSDKManager::onApp(app.app_link);
                            return;
                        }
                    }
                }
            }
        }
        return;
    }
    if (click->getName() == "close") {
        const float sx = click->getScaleX(), sy = click->getScaleY();
        // Squashes the button in three steps back to its own scale. They take 0.3 s together, the
        // delay before the wall slides out below.
        click->runAction(engine::Sequence::create({
            engine::ScaleTo::create(0.1f, 1.1f * sx, 0.7f * sy),
            engine::ScaleTo::create(0.1f, 0.9f * sx, 1.1f * sy),
            engine::ScaleTo::create(0.1f, sx, sy),
        }));
        KeloSoundManager::getInstance()->onPlayEffect("apps/click_btn.mp3");
        // Refuses new touches at once, so a second tap cannot start another closing sequence
        // during the 0.8 s until removal.
        touchOpen_ = false;
        const engine::Size win = engine::Director::getInstance().getWinSize();
        runAction(engine::Sequence::create({
            engine::DelayTime::create(0.3f),
            engine::EaseBackIn::create(engine::MoveTo::create(0.5f, engine::Vec2(-win.width, 0))),
            engine::RemoveSelf::create(),
        }));
    }
}
