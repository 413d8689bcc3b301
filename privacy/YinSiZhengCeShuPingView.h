#pragma once
// The small policy badge of the home screen: a tap on it opens the policy
// viewer. Of the badge pictures in its scene file only the one tagged 1
// shows.
#include "framework/KeloBaseView.h"

class YinSiZhengCeShuPingView : public KeloBaseView {
public:
    static constexpr int kShownTag = 1;

    static YinSiZhengCeShuPingView* create();

    bool onRun() override;
    // Hides every badge picture but the one tagged 1.
    void addAction();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    ~YinSiZhengCeShuPingView() override = default;

private:
    engine::Node* badges();
};
