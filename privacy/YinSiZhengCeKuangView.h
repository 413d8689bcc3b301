#pragma once
// The privacy policy's full-screen viewer, added above every layer by
// KeloSDKManager::onYinSiZhengCe() (from the consent dialog's link and the
// home screen's badge). It shows a spinner and asks the policy service every
// 0.5 s until the text has come, then the text in a vertical scroll view
// under a close bar; the close button removes it. Touches all stop here.
#include "engine/base/WeakPtr.h"
#include "framework/SUIView.h"

namespace engine {
class ScrollView;
}

class YinSiZhengCeKuangView : public SUIView {
public:
    static constexpr float kAskInterval = 0.5f;
    static constexpr float kSpinSeconds = 8.0f;
    static constexpr float kTextWidth = 640.0f;
    static constexpr const char* kSpinnerName = "video_loading";
    static constexpr const char* kScrollName = "scroll_view";

    static YinSiZhengCeKuangView* create();

    bool onRun() override;
    // Room for a notch: the close bar moves below the unsafe strip, which
    // is painted black.
    void addBuJu();
    // The text when it is known; otherwise a request, and another look in
    // 0.5 s for as long as the viewer is open.
    void addNeiRong();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The banner goes while the viewer is up, except before the game proper
    // (consent dialog, logo).
    void onEnter() override;
    void onExit() override;

    engine::Node* getCloseBar() const { return closeBar_.get(); }
    engine::ScrollView* getScrollView();

protected:
    ~YinSiZhengCeKuangView() override = default;

private:
    bool bannerScene() const;

    engine::WeakPtr<engine::Node> closeBar_;
    float top_ = 0;
};
