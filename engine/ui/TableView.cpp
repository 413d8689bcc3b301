/*
 * Turns a data source's count and sizes into running start distances, and keeps nodes only for the
 * indices in or next to the view. Loading, a layout change or an insertion lays the list out again
 * and restores the distance scrolled from index 0. Scrolling and loading both end in one refresh
 * pass, which recycles cells that left the range and asks the data source for those that entered
 * it. Layout must come before that pass, because cell positions and index lookup both read the
 * start distances. Touches go through the base scroll view, which decides between drag and tap.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace engine {

namespace {

// Cells kept alive beyond each end of the visible ones, so a cell is ready
// before it scrolls in.
constexpr int kMarginCells = 1;
// The free pool keeps at least this many cells (and at most as many as were
// ever live at once), so a data source that never dequeues cannot make it
// grow without end.
constexpr size_t kMinFreeCells = 8;

} // namespace

TableView::~TableView() = default;

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container)
{
    return createAutoreleased<TableView>(dataSource, viewSize, container);
}

bool TableView::init(TableViewDataSource* dataSource, const Size& viewSize, Node* container)
{
    dataSource_ = dataSource;
    if (!ScrollView::init(viewSize, container))
        return false;
    // A plain scroll view defaults to both axes; a table starts out vertical. The qualified call
    // bypasses the override below, which has nothing to lay out again before the first load.
    ScrollView::setDirection(Direction::Vertical);
    return true;
}

TableViewDelegate* TableView::getTableDelegate() const
{
    // Gives null both when no delegate is set and when the one set is a plain scroll view
    // delegate, so callers test the result before each use.
    return dynamic_cast<TableViewDelegate*>(getDelegate());
}

// --- Layout --------------------------------------------------------------------

void TableView::setVerticalFillOrder(VerticalFillOrder order)
{
    if (order == fillOrder_)
        return;
    // Measured in the old layout, kept in the new one.
    float distance = loaded_ ? scrolledFromStart() : 0.0f;
    fillOrder_ = order;
    if (loaded_)
        reload(distance);
}

void TableView::setDirection(Direction direction)
{
    if (direction == getDirection())
        return;
    // Measured along the old axis and reused along the new one: a list scrolled 50 points down
    // ends up 50 points from its left end, if it is long enough.
    float distance = loaded_ ? scrolledFromStart() : 0.0f;
    ScrollView::setDirection(direction);
    if (loaded_)
        reload(distance);
}

void TableView::setViewSize(const Size& size)
{
    // Has to be read before the resize, since the start offset depends on the view size. With a
    // TopDown list 300 long in a view 100 high, offset -150 is distance 50; at height 200 the
    // start becomes -100, so the same distance gives offset -50.
    float distance = loaded_ ? scrolledFromStart() : 0.0f;
    ScrollView::setViewSize(size);
    if (loaded_)
        reload(distance);
}

Vec2 TableView::startOffset() const
{
    if (isVerticalList() && fillOrder_ == VerticalFillOrder::TopDown)
        return minContainerOffset();
    return maxContainerOffset();
}

float TableView::scrollSign() const
{
    return isVerticalList() && fillOrder_ == VerticalFillOrder::TopDown ? 1.0f : -1.0f;
}

// Distance is in view points and grows away from index 0 in every layout. For a list 300 long in a
// view 100 high, TopDown starts at -200, so offset -150 gives 50; BottomUp starts at 0, so offset
// -50 also gives 50. During an overshoot before the start it is negative.
float TableView::scrolledFromStart() const
{
    Vec2 offset = getContentOffset(), start = startOffset();
    float along = isVerticalList() ? offset.y - start.y : offset.x - start.x;
    return along * scrollSign();
}

void TableView::layOut(int count, float distance)
{
    // The leading 0 stays even for an empty list, so starts_.back() is always valid and the cell
    // count comes out as 0.
    starts_.assign(1, 0.0f);
    starts_.reserve(size_t(count) + 1);
    for (int i = 0; i < count; ++i) {
        Size size = dataSource_->tableCellSizeForIndex(this, i);
        float extent = isVerticalList() ? size.height : size.width;
        // Negative extents count as zero, which keeps starts_ in ascending order; the binary
        // search in indexAtDistance() relies on that.
        starts_.push_back(starts_.back() + (extent > 0 ? extent : 0.0f));
    }
    float length = starts_.back();
    const Size& view = getViewSize();
    ScrollView::setContentSize(isVerticalList() ? Size{view.width, length} : Size{length, view.height});
    // Needed for cells that stay live through an insertion or removal: in TopDown order positions
    // are measured from the list's end, so a new length moves even the cells before the change.
    // After a reload live_ is empty here.
    for (auto& [idx, cell] : live_)
        cell->setPosition(cellPosition(idx));

    Vec2 target = startOffset();
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // Clamping covers a list that became shorter as well as an overshoot in progress: with limits
    // -200 and 0, distance 250 from a TopDown start would be 50 and becomes 0.
    if (isVerticalList())
        target.y = std::clamp(target.y + distance * scrollSign(), lo.y, hi.y);
    else
        target.x = std::clamp(target.x + distance * scrollSign(), lo.x, hi.x);
    if (target != getContentOffset())
        setContentOffset(target, false);
}

Vec2 TableView::cellPosition(int idx) const
{
    if (!isVerticalList())
        return {starts_[size_t(idx)], 0};
    // The container's y axis points up, so a TopDown cell's bottom edge is the list's length minus
    // the cell's end. Heights 50, 30 and 20 give starts 0, 50, 80, 100, which puts cell 0 at y 50,
    // cell 1 at 20 and cell 2 at 0.
    if (fillOrder_ == VerticalFillOrder::TopDown)
        return {0, starts_.back() - starts_[size_t(idx) + 1]};
    return {0, starts_[size_t(idx)]};
}

int TableView::indexAtDistance(float distance) const
{
    int count = getNumberOfCells();
    if (count <= 0)
        return -1;
    // Finds the first start beyond distance and steps back one. With starts 0, 50, 100, 150,
    // distance 50 gives index 1, so a shared edge belongs to the later cell. Distances outside the
    // list clamp to the first or last cell, and a cell of zero extent is passed over.
    auto after = std::upper_bound(starts_.begin(), starts_.end(), distance);
    int idx = int(after - starts_.begin()) - 1;
    return std::clamp(idx, 0, count - 1);
}

TableViewCell* TableView::cellAtPoint(const Vec2& worldPoint) const
{
    Node* container = getContainer();
    Vec2 p = container->convertToNodeSpace(worldPoint);
    const Size& size = container->getContentSize();
    // Without this test the clamping in indexAtDistance() would turn a touch in the blank space
    // beside a short list into a hit on its first or last cell.
    if (p.x < 0 || p.y < 0 || p.x > size.width || p.y > size.height)
        return nullptr;
    float distance = !isVerticalList()                            ? p.x
                     : fillOrder_ == VerticalFillOrder::TopDown ? size.height - p.y
                                                                : p.y;
    return cellAtIndex(indexAtDistance(distance));
}

// --- Cells ---------------------------------------------------------------------

void TableView::reloadData()
{
    reload(loaded_ ? scrolledFromStart() : 0.0f);
}

void TableView::reload(float distance)
{
    // Delegate and data source callbacks run below and may drop the last outside reference to the
    // table; the guard keeps it alive until the method returns.
    RefPtr<TableView> guard(this);
    clearTouchedCell();
    // The indices are copied first because recycle() erases from live_. Recycling everything
    // before asking for cells also lets the data source dequeue the old ones straight away.
    std::vector<int> shown;
    for (auto& entry : live_)
        shown.push_back(entry.first);
    for (int idx : shown)
        recycle(idx);
    int count = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    if (count < 0) {
        engine::log("TableView: the data source reported %d cells; showing none", count);
        count = 0;
    }
    // Set before layOut(), because the offset change there can report a scroll, and refreshCells()
    // does nothing while the table is not loaded.
    loaded_ = true;
    reportedMissingCell_ = false;
    layOut(count, distance);
    // Still needed after layOut(), which leaves the offset alone when it is already right, and
    // then no scroll is reported that would fill the view.
    refreshCells();
}

TableViewCell* TableView::dequeueCell()
{
    if (freed_.empty())
        return nullptr;
    TableViewCell* cell = freed_.back().get();
    // The pool may hold the last reference, so the cell is retained and autoreleased before
    // pop_back() drops it. The caller must add or retain it before the autorelease pool drains.
    cell->retain();
    cell->autorelease();
    freed_.pop_back();
    return cell;
}

TableViewCell* TableView::cellAtIndex(int idx) const
{
    auto it = live_.find(idx);
    return it == live_.end() ? nullptr : it->second.get();
}

std::vector<TableViewCell*> TableView::getVisibleCells() const
{
    std::vector<TableViewCell*> cells;
    for (const auto& entry : live_)
        cells.push_back(entry.second.get());
    return cells;
}

void TableView::updateCellAtIndex(int idx)
{
    if (!loaded_ || !dataSource_ || idx < 0 || idx >= getNumberOfCells())
        return;
    RefPtr<TableView> guard(this);
    bool wasShown = live_.contains(idx);
    // The old cell goes to the back of the free pool, so a data source that dequeues next gets
    // this same cell to refill.
    recycle(idx);
    if (wasShown)
        addCell(idx);
    else
        refreshCells(); // it may be in view without a cell so far
}

void TableView::insertCellAtIndex(int idx)
{
    RefPtr<TableView> guard(this);
    int oldCount = getNumberOfCells();
    int newCount = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    // Shifting indices is valid only if the data source has already grown by exactly one;
    // otherwise everything is read again. An idx equal to the old count appends.
    if (!loaded_ || idx < 0 || idx > oldCount || newCount != oldCount + 1) {
        reloadData();
        return;
    }
    float distance = scrolledFromStart();
    // A second map is filled because renumbering in place would overwrite neighbours: inserting at
    // 2 turns live cells 1, 2, 3 into 1, 3, 4, and the final refresh asks for 2 if it is in range.
    std::map<int, RefPtr<TableViewCell>> renumbered;
    for (auto& [i, cell] : live_) {
        int to = i >= idx ? i + 1 : i;
        cell->setIdx(to);
        renumbered[to] = cell;
    }
    live_.swap(renumbered);
    layOut(newCount, distance);
    refreshCells();
}

void TableView::removeCellAtIndex(int idx)
{
    RefPtr<TableView> guard(this);
    int oldCount = getNumberOfCells();
    int newCount = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    if (!loaded_ || idx < 0 || idx >= oldCount || newCount != oldCount - 1) {
        reloadData();
        return;
    }
    float distance = scrolledFromStart();
    // Must precede the renumbering, as the next cell takes over this index: removing 2 from live
    // cells 2, 3, 4 leaves the old 3 and 4 as 2 and 3.
    recycle(idx);
    std::map<int, RefPtr<TableViewCell>> renumbered;
    for (auto& [i, cell] : live_) {
        int to = i > idx ? i - 1 : i;
        cell->setIdx(to);
        renumbered[to] = cell;
    }
    live_.swap(renumbered);
    layOut(newCount, distance);
    refreshCells();
}

void TableView::refreshCells()
{
    // The data source may scroll or reload from inside tableCellAtIndex.
    if (refreshing_ || !loaded_)
        return;
    refreshing_ = true;
    int count = dataSource_ ? getNumberOfCells() : 0;
    int first = 0, last = -1;
    if (count > 0) {
        // The view rectangle seen from inside the container.
        Node* container = getContainer();
        const Size& view = getViewSize();
        // Inverting the container's transform accounts for zoom as well as offset. At scale 1,
        // with length 300, view height 100 and offset -150, y 150 to 250 is seen; TopDown turns
        // that into distances 50 to 150, and cells 50 high give indices 1 to 3, or 0 to 4 with the
        // margin.
        Rect seen = container->getNodeToParentTransform().inverted().apply(Rect{0, 0, view.width, view.height});
        float length = starts_.back();
        float from = 0, to = 0;
        if (!isVerticalList()) {
            from = seen.getMinX();
            to = seen.getMaxX();
        } else if (fillOrder_ == VerticalFillOrder::TopDown) {
            from = length - seen.getMaxY();
            to = length - seen.getMinY();
        } else {
            from = seen.getMinY();
            to = seen.getMaxY();
        }
        first = std::max(0, indexAtDistance(from) - kMarginCells);
        last = std::min(count - 1, indexAtDistance(to) + kMarginCells);
    }
    std::vector<int> gone;
    for (auto& entry : live_)
        if (entry.first < first || entry.first > last)
            gone.push_back(entry.first);
    for (int idx : gone)
        recycle(idx);
    for (int idx = first; idx <= last; ++idx)
        if (!live_.contains(idx))
            addCell(idx);
    peakLive_ = std::max(peakLive_, live_.size());
    trimFreePool();
    refreshing_ = false;
}

void TableView::addCell(int idx)
{
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
    // The index stays out of live_, so later refreshes ask for it again while it is in range. The
    // flag limits the log to one line until the next reload.
    if (!cell) {
        if (!reportedMissingCell_)
            engine::log("TableView: the data source gave no cell for index %d", idx);
        reportedMissingCell_ = true;
        return;
    }
    RefPtr<TableViewCell> keep(cell);
    // Taken back without dequeueCell(), or still showing another index.
    std::erase_if(freed_, [cell](const RefPtr<TableViewCell>& c) { return c.get() == cell; });
    // A cell can stand under one index only: if the one showing 3 is handed over for 7, its entry
    // for 3 is dropped first. A dequeued cell carries INVALID_INDEX and matches no entry.
    if (cell->getIdx() != idx)
        if (auto it = live_.find(cell->getIdx()); it != live_.end() && it->second.get() == cell)
            live_.erase(it);
    cell->setIdx(idx);
    cell->setAnchorPoint({0, 0});
    cell->setPosition(cellPosition(idx));
    Node* container = getContainer();
    if (cell->getParent() != container) {
        cell->removeFromParentAndCleanup(false);
        container->addChild(cell);
    }
    live_[idx] = keep;
}

void TableView::recycle(int idx)
{
    auto it = live_.find(idx);
    if (it == live_.end())
        return;
    // Holds the cell while the map, the touch and the container let go of it, until the free pool
    // takes it over.
    RefPtr<TableViewCell> cell = it->second;
    live_.erase(it);
    if (touchedCell_.get() == cell.get())
        clearTouchedCell();
    if (cell->getParent() == getContainer())
        getContainer()->removeChild(cell.get(), true);
    cell->reset();
    freed_.push_back(cell);
}

void TableView::trimFreePool()
{
    // A peak of 12 live cells allows 12 free ones, enough to refill the view after a full recycle.
    // The surplus is dropped from the front, where the longest unused cells are, since
    // dequeueCell() takes from the back.
    size_t cap = std::max(kMinFreeCells, peakLive_);
    if (freed_.size() > cap)
        freed_.erase(freed_.begin(), freed_.begin() + std::ptrdiff_t(freed_.size() - cap));
}

void TableView::onScrolled()
{
    // Comes before the base call, which tells the delegate, so that a delegate looking up cells
    // finds those for the new offset.
    refreshCells();
    ScrollView::onScrolled();
}

// --- Touch ---------------------------------------------------------------------

void TableView::clearTouchedCell()
{
    if (!touchedCell_)
        return;
    // The field is emptied before the delegate is called, so a callback that reloads or clears
    // again finds no touched cell and no second unhighlight is sent.
    RefPtr<TableViewCell> cell = touchedCell_;
    touchedCell_.reset();
    if (TableViewDelegate* delegate = getTableDelegate())
        delegate->tableCellUnhighlight(this, cell.get());
}

bool TableView::onTouchBegan(Touch* touch, Event* event)
{
    RefPtr<TableView> guard(this);
    bool wasTracking = isTrackingTouch(touch);
    if (!ScrollView::onTouchBegan(touch, event))
        return false;
    // The same touch can arrive from the listener and from a forwarding owner; the second arrival
    // must not highlight again.
    if (wasTracking)
        return true;
    clearTouchedCell();
    touchedCell_ = cellAtPoint(touch->getLocation());
    if (touchedCell_)
        if (TableViewDelegate* delegate = getTableDelegate())
            delegate->tableCellHighlight(this, touchedCell_.get());
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event)
{
    if (!isTrackingTouch(touch))
        return;
    RefPtr<TableView> guard(this);
    // The base call goes first because it updates the moved flag tested next. It may also scroll
    // the touched cell out, in which case recycle() has already cleared it.
    ScrollView::onTouchMoved(touch, event);
    if (touchedCell_ && isTouchMoved())
        clearTouchedCell();
}

void TableView::onTouchEnded(Touch* touch, Event* event)
{
    if (!isTrackingTouch(touch))
        return;
    RefPtr<TableView> guard(this);
    RefPtr<TableViewCell> tapped;
    // Decided before the touch state is cleared below. The cell must still be the live one for its
    // index; a recycled cell has INVALID_INDEX and fails the lookup.
    if (touchedCell_ && !isTouchMoved() && cellAtIndex(touchedCell_->getIdx()) == touchedCell_.get())
        tapped = touchedCell_;
    clearTouchedCell();
    ScrollView::onTouchEnded(touch, event);
    // Reported last, after the unhighlight and the base class's release handling, so the delegate
    // is free to reload or remove the table from this call.
    if (tapped)
        if (TableViewDelegate* delegate = getTableDelegate())
            delegate->tableCellTouched(this, tapped.get());
}

void TableView::onTouchCancelled(Touch* touch, Event* event)
{
    if (!isTrackingTouch(touch))
        return;
    RefPtr<TableView> guard(this);
    clearTouchedCell();
    ScrollView::onTouchCancelled(touch, event);
}

// --- Node ------------------------------------------------------------------------

void TableView::onEnter()
{
    ScrollView::onEnter();
    // A table that leaves the scene and comes back keeps its cells and offset; only one that was
    // never loaded reads its data here.
    if (!loaded_)
        reloadData();
}

void TableView::onExit()
{
    // The finger is forgotten with the view's touch; no tap can follow.
    touchedCell_.reset();
    ScrollView::onExit();
}

} // namespace engine
