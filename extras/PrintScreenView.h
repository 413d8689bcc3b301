#pragma once
// The screenshot panel: a camera click, the picture of the game in a frame,
// and three buttons: keep it in the pictures ("photo"), mail it ("email"),
// close. The picture is taken while the panel is being built, so the panel
// is not in it. While the panel is open it takes every touch ahead of every
// dialog and view, the button bar's included, and the effect layer is
// hidden.
#include "engine/base/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "framework/KeloBaseView.h"

class PrintScreenView : public KeloBaseView {
public:
    static PrintScreenView* create();

    bool onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // A child of the panel's root ("png", "core", "photo", "email", "close").
    engine::Node* getPart(const char* name);
    engine::EventListenerTouchOneByOne* getPanelListener() const { return panelListener_.get(); }

    // Ahead of the dialogs' -4.
    static constexpr int kTouchPriority = -5;
    static constexpr const char* kShutterSound = "xiangji.mp3";

protected:
    ~PrintScreenView() override = default;

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> panelListener_;
};
