#pragma once
// A scrolling strip of choice icons (desserts, cups, plates, table cloths).
// The child scrolls it along its length, taps an icon to choose it, or
// pulls an icon out across the strip and lets it go anywhere, which also
// chooses it; the pulled icon floats under the finger as a drop-view copy.
//
// The owner loads the strip's scene file as the list's UI node; it holds
// "quyu", whose content size is the visible part of the strip (the table
// view goes into it), and "bg", the panel behind. Then it makes the icons,
// enables pulling (setIsDroped) and hands them over with addIconView.
//
// The list hears touches before the views below (a fixed-priority
// listener) and passes to its table view what is scrolling or tapping. It
// follows one finger at a time; another finger that lands on the strip
// meanwhile is taken and ignored, so it neither scrolls the strip nor
// reaches what lies beneath.
#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/base/WeakPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "interaction/KeloDropView.h"
#include "interaction/KeloListIconView.h"

// The orientation of a strip.
enum LIST_DIRECTION : int32_t {
    // A column that scrolls up and down; icons are pulled out sideways.
    LIST_VERTICAL = 1,
    // A row that scrolls sideways; icons are pulled out up or down. Any
    // value other than LIST_VERTICAL counts as this.
    LIST_HORIZONTAL = 2,
};

class KeloListView : public KeloDropView, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    // Priority of the list's own touch listener: before the views' own.
    static constexpr int kTouchPriority = -1;
    // How far (design units) a finger must move across the strip to pull
    // an icon out.
    static constexpr float kPullDistance = 60.0f;
    // The narrowest cell along the strip, so small icons are easy to hit.
    static constexpr float kMinCellLength = 100.0f;
    // Length of the opening glide back from the far end.
    static constexpr float kSlideTime = 0.5f;
    static constexpr const char* kAreaName = "quyu";
    static constexpr const char* kPanelName = "bg";

    static KeloListView* create();

    void onEnter() override;
    void onExit() override;

    // (Re)builds the strip: the icons, in display order, replace those held
    // before; the list keeps a reference to each while it shows them.
    void addIconView(const std::vector<KeloListIconView*>& icons, LIST_DIRECTION direction);
    // Shows the far end of the strip and glides back to its start, which
    // tells the child there is more to scroll.
    void onRunEndSlideStart();

    // The pull-out, called by the list's touch handling.
    virtual void onDropListBegan(engine::Touch* touch);
    virtual void onDropListMoved(engine::Touch* touch);
    virtual void onDropListEnded(engine::Touch* touch);

    // Table view data source and delegate.
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    // Whether icons may be pulled out of the strip.
    virtual bool getIsDroped() { return isDroped_; }
    virtual void setIsDroped(bool droped) { isDroped_ = droped; }

    engine::TableView* getTableView() const { return tableView_.get(); }
    const std::vector<engine::RefPtr<KeloListIconView>>& getIcons() const { return icons_; }
    LIST_DIRECTION getDirection() const { return direction_; }
    // Where the UI node stood when the list entered the scene.
    const engine::Vec2& getHomePosition() const { return homePosition_; }
    // An icon is being pulled out right now.
    bool isDragging() const { return isDragging_; }

    KeloListView() = default;

protected:
    ~KeloListView() override;

private:
    bool onListTouchBegan(engine::Touch* touch, engine::Event* event);
    void onListTouchMoved(engine::Touch* touch, engine::Event* event);
    void onListTouchEnded(engine::Touch* touch, engine::Event* event, bool cancelled);
    void removeListListener();
    // The icon at a table index, or null out of range.
    KeloListIconView* iconAt(int idx) const;
    // The scale of the UI node (1 without one).
    float uiScale();
    // Whether the finger has moved far enough across the strip to pull.
    bool isPullFarEnough(const engine::Vec2& location);
    // Marks which icon is chosen.
    void markChosen(KeloListIconView* chosen);

    // The strip, a child of "quyu" (which owns it).
    engine::WeakPtr<engine::TableView> tableView_;
    std::vector<engine::RefPtr<KeloListIconView>> icons_;
    engine::Vec2 homePosition_;
    engine::Vec2 touchBeganPoint_;
    bool isDragging_ = false;
    LIST_DIRECTION direction_ = LIST_HORIZONTAL;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listListener_;
    // The icon under the finger at touch began.
    engine::WeakPtr<KeloListIconView> pressedIcon_;
    // The finger the list follows, and any other it has taken to ignore.
    engine::RefPtr<engine::Touch> followed_;
    std::vector<engine::RefPtr<engine::Touch>> ignored_;
    bool isDroped_ = false;
};
