#pragma once
// The exit dialog the back key opens: leave the game ("tuichu"), stay
// ("close") or see more apps ("more_apps"), with up to three apps of the
// exit list drawn at random while it asks. A child of the running scene,
// above every layer, named "tuichu_view" while it is up.
#include <vector>

#include "framework/SUIView.h"

struct APP_TYPE;

class TuiChuView : public SUIView {
public:
    static constexpr const char* kName = "tuichu_view";
    static constexpr int kTouchPriority = -10;
    static constexpr int kPollTag = 1201;
    static constexpr int kMaxApps = 3;

    static TuiChuView* create();

    bool onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void getHttp();
    int getSuiJiShu();
    void addIcon();
    void addIcon(engine::Node* slot, APP_TYPE* app);

    // The slots of "gengduo", in child order.
    engine::Node* getSlots() const;
    int getSlotCount() const { return slotCount_; }
    const std::vector<int>& getUsed() const { return used_; }

protected:
    ~TuiChuView() override = default;

private:
    void startFilling();

    bool touchOpen_ = true;
    int slotCount_ = 0;
    std::vector<int> pool_;
    std::vector<int> used_;
    int currentIndex_ = -1;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
