#pragma once
// The promotion and prompt dialogs' base: like KeloUIView it takes touches
// at the dialogs' fixed priority ahead of every view, and keeps that
// listener in a field of its own, removing it when it leaves.
#include "engine/base/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "framework/KeloBaseView.h"

class SUIView : public KeloBaseView {
public:
    static SUIView* create();

    void onEnter() override;
    void onExit() override;

    engine::EventListenerTouchOneByOne* getDialogListener() const { return dialogListener_.get(); }

protected:
    ~SUIView() override = default;

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> dialogListener_;
};
