#pragma once
// The recommendation panel the serving scene shows: it freezes the scene
// behind it, slides in from the left and fills its slots with hot apps, all
// different. "btn_more" opens the app wall, "btn_close" slides the panel out
// and lets the scene run on; a tapped app opens through the host. A plain
// child of KeloUiLayer, named "cai_view" while it is up.
#include <vector>

#include "framework/KeloBaseView.h"

struct APP_TYPE;

class CaiNiXiHuanView : public KeloBaseView {
public:
    static constexpr const char* kName = "cai_view";
    static constexpr int kPollTag = 1202;

    static CaiNiXiHuanView* create();

    bool onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void getHttp();
    int getSuiJiShu();
    void addIcon();
    void addIcon(engine::Node* slot, APP_TYPE* app);
    // Pause or resume node and, depth first, every descendant.
    static void game_pause(engine::Node* node);
    static void game_resume(engine::Node* node);

    // The slots of "bg/kuang_root", in child order.
    engine::Node* getSlots() const;
    int getSlotCount() const { return slotCount_; }
    const std::vector<int>& getUsed() const { return used_; }

protected:
    ~CaiNiXiHuanView() override = default;

private:
    void startFilling();
    engine::Node* bgChild(const char* name) const;

    bool touchOpen_ = true;
    int slotCount_ = 0;
    std::vector<int> pool_;
    std::vector<int> used_;
    int currentIndex_ = -1;
};
