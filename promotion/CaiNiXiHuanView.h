#pragma once
// The recommendation panel the serving scene shows: it freezes the scene
// behind it, slides in from the left and fills its slots with hot apps, all
// different. "btn_more" opens the app wall, "btn_close" slides the panel out
// and lets the scene run on; a tapped app opens through the host. A plain
// child of KeloUiLayer, named "cai_view" while it is up.
#include "framework/KeloBaseView.h"
#include "promotion/AppSlotPanel.h"

class CaiNiXiHuanView : public AppSlotPanel<KeloBaseView> {
public:
    static constexpr const char* kName = "cai_view";
    static constexpr int kPollTag = 1202;
    static constexpr const char* kSceneFile = "apps/app_zhanshi_shu.csb";

    static CaiNiXiHuanView* create();

    bool onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Pause or resume node and, depth first, every descendant.
    static void game_pause(engine::Node* node);
    static void game_resume(engine::Node* node);

    // The slots of "bg/kuang_root", in child order.
    engine::Node* getSlots() const override;

    CaiNiXiHuanView();

protected:
    ~CaiNiXiHuanView() override = default;

    // One spinner for the panel: it hides while icons show and moves onto
    // the slot that waits for one.
    void onIconShown(engine::Node* slot) override;
    void onIconAwaited(engine::Node* slot) override;

private:
    engine::Node* bgChild(const char* name) const;
    engine::Node* spinner();
};
