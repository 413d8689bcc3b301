#pragma once
// The exit dialog the back key opens: leave the game ("tuichu"), stay
// ("close") or see more apps ("more_apps"), with up to three apps of the
// exit list drawn at random while it asks. A child of the running scene,
// above every layer, named "tuichu_view" while it is up.
#include "framework/SUIView.h"
#include "promotion/AppSlotPanel.h"

class TuiChuView : public AppSlotPanel<SUIView> {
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

    // The slots of "gengduo", in child order.
    engine::Node* getSlots() const override;

    TuiChuView();

protected:
    ~TuiChuView() override = default;

    void onListArrived() override;
    // Each slot has a spinner of its own, under "loading_node" with the
    // slot's tag; it goes when the slot's icon shows.
    void onIconShown(engine::Node* slot) override;

private:
    bool waitedForList_ = false;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
