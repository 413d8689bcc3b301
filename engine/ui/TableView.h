#pragma once
// A scroll view that shows a list of cells from a data source, one after
// another along its direction (Both counts as vertical). Only the cells in
// view, plus one on either side, exist in the container; cells that scroll
// out go to a free pool for dequeueCell(), so a list of a thousand entries
// costs a screenful of nodes.
//
// Layout: horizontally, index 0 is at the left; vertically, index 0 is at
// the top (TopDown, the usual reading order) or at the bottom (BottomUp).
// A list shorter than the view sits at the view's left or top edge.
//
// The table reads the data source's count when it loads: on reloadData(), or
// by itself when it first enters the scene without having been loaded.
// Reloading keeps the distance scrolled from the list's start (index 0),
// within the new limits. A tap on a cell (a touch that began on it and did
// not stray beyond the tap distance) tells the delegate once.
#include <map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"

namespace engine {

class TableViewDataSource;
class TableViewDelegate;

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TopDown, BottomUp };

    // Null with a log line on failure. The data source is not owned.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);
    using ScrollView::init;
    bool init(TableViewDataSource* dataSource, const Size& viewSize, Node* container);

    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    // The delegate set with setDelegate(), if it is a table delegate.
    TableViewDelegate* getTableDelegate() const;

    // Changing the layout of a loaded table reloads it.
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }
    void setDirection(Direction direction) override;
    void setViewSize(const Size& size) override;

    // Reads the count and the sizes again and rebuilds the visible cells.
    void reloadData();
    // A cell from the free pool (autoreleased), or null when it is empty.
    TableViewCell* dequeueCell();
    // The cell showing idx, or null when that index is not in view.
    TableViewCell* cellAtIndex(int idx) const;
    // Asks the data source for idx's cell again (if idx is in view).
    void updateCellAtIndex(int idx);
    // The data source has gained (lost) the entry at idx: the cells after
    // it move along without a full reload.
    void insertCellAtIndex(int idx);
    void removeCellAtIndex(int idx);
    int getNumberOfCells() const { return int(starts_.size()) - 1; }
    // Cells now in the container, by index.
    std::vector<TableViewCell*> getVisibleCells() const;

    // The cell the current touch began on, until the touch turns into a
    // drag or ends; null otherwise.
    TableViewCell* getTouchedCell() const { return touchedCell_.get(); }
    // Forgets the touched cell (unhighlighting it), so the touch can no
    // longer become a tap.
    void clearTouchedCell();

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void onEnter() override;
    void onExit() override;

protected:
    ~TableView() override;
    void onScrolled() override;

private:
    bool isVerticalList() const { return getDirection() != Direction::Horizontal; }
    // Where a list's reading starts: index 0 in view.
    Vec2 startOffset() const;
    // +1 when scrolling on from the start raises the offset, else -1.
    float scrollSign() const;
    float scrolledFromStart() const;
    // Re-reads the sizes for count cells, sizes the container and puts the
    // offset at distance from the start (clamped).
    void layOut(int count, float distance);
    // reloadData() at distance from the start.
    void reload(float distance);
    Vec2 cellPosition(int idx) const;
    // Index whose span holds distance along the list from its start.
    int indexAtDistance(float distance) const;
    // The cell under a window point, or null.
    TableViewCell* cellAtPoint(const Vec2& worldPoint) const;
    // Makes exactly the cells in view (plus margin) live.
    void refreshCells();
    void addCell(int idx);
    void recycle(int idx);
    void trimFreePool();

    TableViewDataSource* dataSource_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::TopDown;
    bool loaded_ = false;
    bool refreshing_ = false;
    bool reportedMissingCell_ = false;
    // starts_[i] is where cell i begins, as a distance from the list's
    // start; starts_.back() is the list's length. One entry when empty.
    std::vector<float> starts_{0.0f};
    std::map<int, RefPtr<TableViewCell>> live_;
    std::vector<RefPtr<TableViewCell>> freed_;
    size_t peakLive_ = 0;
    RefPtr<TableViewCell> touchedCell_;
};

} // namespace engine
