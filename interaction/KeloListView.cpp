/*
 * Runs the strip as a table view whose own touch handling is off. One fixed-priority listener,
 * registered in onEnter and removed in onExit or the destructor, takes the touches and forwards
 * them to the table until the finger has moved far enough across the strip; from then on the
 * inherited drop-view calls carry a copy of the icon. The table asks back for the number, size and
 * content of its cells, all answered from icons_. A tap and a released pull both end in the icon's
 * onClick and in markChosen. followed_, pressedIcon_ and isDragging_ carry a gesture from its
 * beginning to its end.
 */
#include "interaction/KeloListView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableViewCell.h"

KeloListView* KeloListView::create()
{
    return engine::createAutoreleased<KeloListView>();
}

KeloListView::~KeloListView()
{
    // The listener's callbacks hold a bare pointer to this list, so it must not stay registered
    // once the list is gone.
    removeListListener();
}

// --- Entering and leaving ------------------------------------------------------------

void KeloListView::onEnter()
{
    KeloDropView::onEnter();
    // Entering twice without leaving would otherwise overwrite the handle of a listener that is
    // still registered.
    removeListListener();
    listListener_ = engine::EventListenerTouchOneByOne::create();
    listListener_->setSwallowTouches(true);
    listListener_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onListTouchBegan(t, e); };
    listListener_->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onListTouchMoved(t, e); };
    listListener_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onListTouchEnded(t, e, false); };
    listListener_->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onListTouchEnded(t, e, true); };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listListener_.get(),
                                                                                          kTouchPriority);
    if (engine::Node* ui = getUINode())
        homePosition_ = ui->getPosition();
}

void KeloListView::onExit()
{
    // A fixed-priority listener is not tied to the node: take it out here.
    removeListListener();
    // With no finger followed, a late move or end of the old touch is turned away by the handlers.
    followed_.reset();
    ignored_.clear();
    // A pull under way ends with the strip: its copy flies back and goes.
    if (isDragging_)
        onDropEnd(nullptr);
    isDragging_ = false;
    KeloDropView::onExit();
}

void KeloListView::removeListListener()
{
    if (!listListener_)
        return;
    // Without a director there is no dispatcher left to leave; the reference is dropped in either
    // case.
    if (listListener_->isRegistered())
        if (engine::Director* director = engine::Director::existingInstance())
            director->getEventDispatcher().removeEventListener(listListener_.get());
    listListener_.reset();
}

// --- Building ----------------------------------------------------------------------------

void KeloListView::addIconView(const std::vector<KeloListIconView*>& icons, LIST_DIRECTION direction)
{
    if (engine::TableView* old = tableView_.get())
        old->removeFromParent();
    tableView_ = nullptr;
    pressedIcon_ = nullptr;
    // The old icons may sit in the old table's cells; they go with them
    // unless someone else holds them.
    std::vector<engine::RefPtr<KeloListIconView>> held;
    // Null entries are skipped, so table indexes count real icons: {a, null, b} puts b at index 1.
    for (KeloListIconView* icon : icons)
        if (icon)
            held.emplace_back(icon);
    // The new references are taken before the old ones go, so an icon that is in both sets
    // survives the exchange.
    icons_ = std::move(held);
    direction_ = direction == LIST_VERTICAL ? LIST_VERTICAL : LIST_HORIZONTAL;

    engine::Node* ui = getUINode();
    engine::Node* area = ui ? ui->getChildByName(kAreaName) : nullptr;
    // The icons stay held here, but with tableView_ null the strip refuses touches.
    if (!area) {
        engine::log("list view: no \"%s\" to put the strip in", kAreaName);
        return;
    }
    engine::TableView* table = engine::TableView::create(this, area->getContentSize());
    if (!table)
        return;
    table->setDelegate(this);
    table->setDirection(direction_ == LIST_VERTICAL ? engine::ScrollView::Direction::Vertical
                                                    : engine::ScrollView::Direction::Horizontal);
    table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    // The list takes every touch itself and forwards what the strip needs.
    table->setTouchEnabled(false);
    table->setPosition(0, 0);
    area->addChild(table);
    // The area's scale cancels that of the UI node and the table's brings it back: at 0.5 the area
    // gets 2 and the table 0.5, so the table ends up at 0.5 overall.
    float scale = uiScale();
    area->setScale(1 / scale);
    table->setScale(scale);
    table->reloadData();
    tableView_ = table;
}

void KeloListView::onRunEndSlideStart()
{
    engine::TableView* table = tableView_.get();
    if (!table)
        return;
    table->reloadData();
    // A column shows its first icon at the minimum offset and a row at the maximum one, so the two
    // jump and glide in opposite directions.
    if (direction_ == LIST_VERTICAL) {
        table->setContentOffset(table->maxContainerOffset());
        table->setContentOffsetInDuration(table->minContainerOffset(), kSlideTime);
    } else {
        table->setContentOffset(table->minContainerOffset());
        table->setContentOffsetInDuration(table->maxContainerOffset(), kSlideTime);
    }
}

// --- Table view callbacks --------------------------------------------------------------------

void KeloListView::scrollViewDidScroll(engine::ScrollView*) {}

void KeloListView::scrollViewDidZoom(engine::ScrollView*) {}

KeloListIconView* KeloListView::iconAt(int idx) const
{
    if (idx < 0 || idx >= static_cast<int>(icons_.size()))
        return nullptr;
    return icons_[static_cast<size_t>(idx)].get();
}

engine::Size KeloListView::tableCellSizeForIndex(engine::TableView*, int idx)
{
    KeloListIconView* icon = iconAt(idx);
    if (!icon)
        return {};
    engine::Size own = icon->getContentSize();
    engine::Node* ui = getUINode();
    engine::Node* area = ui ? ui->getChildByName(kAreaName) : nullptr;
    // While addIconView has not yet stored the table, the cell is simply as large as the icon.
    if (!tableView_ || !area)
        return own;
    // Only the length along the strip comes from the icon; the other side fills the area. In a row
    // 150 high, an 80 by 90 icon gets a cell of 100 by 150.
    if (direction_ == LIST_VERTICAL)
        return {area->getContentSize().width, std::max(own.height, kMinCellLength)};
    return {std::max(own.width, kMinCellLength), area->getContentSize().height};
}

engine::TableViewCell* KeloListView::tableCellAtIndex(engine::TableView* table, int idx)
{
    KeloListIconView* icon = iconAt(idx);
    if (!icon || !table)
        return nullptr;
    // A cell already on show is handed back as it is, so its icon is not moved to a new one.
    if (engine::TableViewCell* shown = table->cellAtIndex(idx))
        return shown;
    engine::TableViewCell* cell = engine::TableViewCell::create();
    engine::Size size = tableCellSizeForIndex(table, idx);
    cell->setContentSize(size);
    // Holds the icon while it has left its old cell and not yet joined the new one.
    engine::RefPtr<KeloListIconView> keep(icon);
    icon->removeFromParent();
    icon->setPosition(size.width / 2, size.height / 2);
    cell->addChild(icon);
    return cell;
}

int KeloListView::numberOfCellsInTableView(engine::TableView*)
{
    return static_cast<int>(icons_.size());
}

void KeloListView::tableCellTouched(engine::TableView*, engine::TableViewCell* cell)
{
    if (!cell)
        return;
    engine::RefPtr<KeloListIconView> icon(iconAt(cell->getIdx()));
    if (!icon)
        return;
    // onClick is overridden and may rebuild the strip or let go of the list; the two references
    // keep icon and list alive until markChosen is done.
    engine::RefPtr<KeloListView> guard(this);
    icon->onClick();
    markChosen(icon.get());
}

void KeloListView::markChosen(KeloListIconView* chosen)
{
    // A copy: a choice may rebuild the strip.
    std::vector<engine::RefPtr<KeloListIconView>> icons = icons_;
    // If the chosen icon is not in the current set, no icon matches and all of them turn white.
    for (const auto& icon : icons)
        icon->onClickEffect(icon.get() == chosen);
}

// --- Touches ----------------------------------------------------------------------------------

float KeloListView::uiScale()
{
    engine::Node* ui = getUINode();
    float scale = ui ? ui->getScaleX() : 1.0f;
    // addIconView divides by this, so a zero or negative scale must not get through.
    return scale > 0 ? scale : 1.0f;
}

bool KeloListView::onListTouchBegan(engine::Touch* touch, engine::Event* event)
{
    engine::TableView* table = tableView_.get();
    if (!touch || !table || getIsClose())
        return false;
    if (followed_) {
        // One finger at a time; another one on the strip is held and ignored.
        if (!table->isVisible() || !getIsClickNode(table, touch->getLocation()))
            return false;
        // Kept so that the end of this touch can be recognised and dropped; returning true is what
        // takes it from the views below.
        ignored_.emplace_back(touch);
        return true;
    }
    // A touch the table refuses is not followed and stays free for other listeners.
    if (!table->onTouchBegan(touch, event))
        return false;
    followed_ = touch;
    touchBeganPoint_ = touch->getLocation();
    engine::TableViewCell* cell = table->getTouchedCell();
    // Without a cell under the finger nothing can be pulled, but the table can still scroll.
    pressedIcon_ = cell ? iconAt(cell->getIdx()) : nullptr;
    return true;
}

bool KeloListView::isPullFarEnough(const engine::Vec2& location)
{
    // The distance shrinks with the strip: at a UI scale of 0.5, 60 becomes 30. Either direction
    // across the strip counts.
    float reach = kPullDistance * uiScale();
    if (direction_ == LIST_VERTICAL)
        return std::fabs(location.x - touchBeganPoint_.x) > reach;
    return std::fabs(location.y - touchBeganPoint_.y) > reach;
}

void KeloListView::onListTouchMoved(engine::Touch* touch, engine::Event* event)
{
    if (!touch || followed_.get() != touch)
        return;
    // Once a pull has begun the table gets no more of this touch, so the strip stands still.
    if (isDragging_) {
        onDropListMoved(touch);
        return;
    }
    engine::TableView* table = tableView_.get();
    KeloListIconView* pressed = pressedIcon_.get();
    if (isDroped_ && pressed && pressed->getIconNum() >= 0 && isPullFarEnough(touch->getLocation())) {
        // The table has to give up the touch first, or it would go on treating it as a scroll or a
        // tap.
        if (table) {
            table->clearTouchedCell();
            table->onTouchCancelled(touch, event);
        }
        isDragging_ = true;
        onDropListBegan(touch);
        return;
    }
    if (table)
        table->onTouchMoved(touch, event);
}

void KeloListView::onListTouchEnded(engine::Touch* touch, engine::Event* event, bool cancelled)
{
    if (!touch)
        return;
    auto ignored = std::find_if(ignored_.begin(), ignored_.end(), [touch](const auto& t) { return t.get() == touch; });
    if (ignored != ignored_.end()) {
        ignored_.erase(ignored);
        return;
    }
    if (followed_.get() != touch)
        return;
    engine::RefPtr<KeloListView> guard(this);
    engine::RefPtr<engine::Touch> keep(touch);
    // The state is cleared before any callback runs: a choice that takes the list off the scene
    // reaches onExit, which must not end the same pull a second time.
    followed_.reset();
    if (isDragging_) {
        isDragging_ = false;
        // A cancelled pull ends here just like a released one; the flag matters only to the table.
        onDropListEnded(touch);
        return;
    }
    // Not needed for a tap, as tableCellTouched finds the icon through its cell.
    pressedIcon_ = nullptr;
    if (engine::TableView* table = tableView_.get()) {
        if (cancelled)
            table->onTouchCancelled(touch, event);
        else
            table->onTouchEnded(touch, event);
    }
}

// --- Pulling an icon out ------------------------------------------------------------------------

void KeloListView::onDropListBegan(engine::Touch* touch)
{
    KeloListIconView* icon = pressedIcon_.get();
    if (!icon)
        return;
    // The icon itself stays in its cell; the copy is made from its picture file.
    setDropNode(icon);
    onDropBegin(touch, icon->getFileName(), false, false);
}

void KeloListView::onDropListMoved(engine::Touch* touch)
{
    if (getDropNode() && getDropingView())
        onDropMove(touch);
}

void KeloListView::onDropListEnded(engine::Touch* touch)
{
    // pressedIcon_ is weak and onClick may replace the set, so the icon is held until the end.
    engine::RefPtr<KeloListIconView> icon(pressedIcon_.get());
    pressedIcon_ = nullptr;
    if (icon) {
        markChosen(icon.get());
        // Hidden before onClick, so the copy is out of sight while the choice is carried out;
        // onDropEnd still has to run for it.
        if (engine::Sprite* copy = getDropingView())
            copy->setVisible(false);
        icon->onClick();
    }
    // Also when the icon went with an old set: a copy left on the effect
    // layer would swallow every later touch of the scene.
    onDropEnd(touch);
}
