#pragma once
// The rating dialog over the game: confirm opens the store's rating page
// through the host and remembers for good that the player rated; cancel and
// the close corner only close it. While it is up it takes every touch, and
// a touch that did not begin on one of its buttons does nothing.
#include "framework/SUIView.h"

class PingFenView : public SUIView {
public:
    static PingFenView* create();

    // The dim backdrop, then the dialog fitted to the window at its centre.
    bool onRun() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // A button of the dialog panel ("queren", "quxiao", "close"), or null.
    engine::Node* getButton(const char* name);

protected:
    ~PingFenView() override = default;
};
