#pragma once
// The customer-service button in the upper left corner of the home screen;
// releasing a touch that began on it pops up the customer-service panel.
#include "framework/KeloBaseView.h"

class KeFuBtnView : public KeloBaseView {
public:
    static KeFuBtnView* create();

    bool onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The button picture ("kefu").
    engine::Node* getButton();

    static constexpr float kButtonScale = 0.7f;

protected:
    ~KeFuBtnView() override = default;
};
