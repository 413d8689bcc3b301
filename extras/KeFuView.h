#pragma once
// The customer-service panel: the contact details laid out in its scene
// file over a dim backdrop, and a close button. It takes every touch from
// the moment it is added until it has shrunk away.
#include "framework/KeloUIView.h"

class KeFuView : public KeloUIView {
public:
    static KeFuView* create();

    bool onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    engine::Node* getCloseButton();

protected:
    ~KeFuView() override = default;
};
