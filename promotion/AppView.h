#pragma once
// The app wall: a full-screen scrolling page of the maker's other apps, a
// block of new apps followed by rows of hot apps, four to a row. It slides in
// from the left above everything, fills its slots one icon after another
// (waiting at a slot whose icon is still on its way), marks some icons "new",
// opens a tapped app through the host and slides out when closed. Opened by
// the more-games buttons, the exit dialog and the recommendation panel.
#include <array>

#include "engine/base/Vec2.h"
#include "engine/base/WeakPtr.h"
#include "framework/SUIView.h"

namespace engine {
class ScrollView;
}

struct APP_TYPE;

class AppView : public SUIView {
public:
    static constexpr const char* kName = "app_view";
    static constexpr int kPollTag = 1200;
    static constexpr int kTouchPriority = -9;
    static constexpr int kTouchPriorityOver = -11;
    static constexpr float kRowHeight = 220;
    static constexpr float kTapSlop = 20;
    static constexpr int kPerRow = 4;
    static const std::array<std::array<int, 4>, 6> kBadgeLayouts;

    static AppView* create();

    bool onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void getHttp();
    void addXin();
    void addIcon(engine::Node* slot, APP_TYPE* app, bool chained);
    void addGengDuo();
    void addGengDuoCeng(int row);
    void addGengDuoIcon();

    engine::Node* getXinBlock() const;
    engine::Node* getRowsNode() const;
    engine::ScrollView* getScrollView() const;
    int getRowCount() const { return rowCount_; }
    bool isComplete() const { return complete_; }
    bool isScrollable() const { return scrollable_; }

protected:
    ~AppView() override = default;

private:
    void startPolling();
    void continueAfter(bool inXin);
    bool slotHasBadge(bool inXin) const;
    void retryLater(engine::Node* slot, bool inXin, int index);

    int xinCount_ = 0;
    bool xinDone_ = false;
    bool xinStarted_ = false;
    int rowCount_ = 0;
    int rowIndex_ = 0;
    int slotInRow_ = 0;
    bool layoutPending_ = true;
    bool touchOpen_ = true;
    bool scrollable_ = false;
    bool complete_ = false;
    engine::Vec2 touchStart_;
    engine::Vec2 touchLast_;
    engine::WeakPtr<engine::Node> closeBar_;
    engine::WeakPtr<engine::Node> page_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
