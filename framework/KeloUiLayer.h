#pragma once
// The root layer for overlays: dialogs and panels over the current scene,
// above the button bar. It is a view itself, so overlays come and go with
// the shared appear and disappear animations (addSUINode, removeSUINode);
// its own touch handler claims nothing.
//
// Full-screen panels that the banner would cover go through
// addHideBannerUI: the banner is hidden while they are up and asked for
// again when they go, if it was wanted when they came.
#include "framework/KeloBaseView.h"

class KeloUiLayer : public KeloBaseView {
public:
    static KeloUiLayer* getInstance();
    static void destroyInstance();

    // Adds node; hides the banner if one is wanted on screen right now.
    void addHideBannerUI(engine::Node* node);
    // Removes node (with clean-up); asks for the banner again if the last
    // addHideBannerUI hid it.
    void removeHideBannerUI(engine::Node* node);
    bool getHiddenBanner() const { return hiddenBanner_; }

protected:
    ~KeloUiLayer() override = default;

private:
    bool hiddenBanner_ = false;
};
