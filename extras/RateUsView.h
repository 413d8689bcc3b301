#pragma once
// The rating badge in the lower right corner of the home screen: every tap
// on it opens the store's rating page through the host, whether or not the
// player has rated. Touches beside it go on to the home view.
#include "framework/KeloBaseView.h"

class RateUsView : public KeloBaseView {
public:
    static RateUsView* create();

    bool onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The badge itself ("common").
    engine::Node* getBadge();

    static constexpr const char* kBadgePicture = "rateus/pingjia_zhongwen.png";

protected:
    ~RateUsView() override = default;
};
