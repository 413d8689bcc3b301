#pragma once
// A dialog that must hear touches before any view, wherever it sits in the
// scene graph: its listener has the fixed priority of dialogs instead of
// the scene-graph place, and is removed by the view itself when it leaves.
#include "framework/KeloBaseView.h"

class KeloUIView : public KeloBaseView {
public:
    // The fixed priority of dialog listeners (served before the effect
    // layer's drag guard at -3 and before every scene-graph listener).
    static constexpr int kDialogTouchPriority = -4;

    static KeloUIView* create();

    void onEnter() override;
    void onExit() override;

protected:
    ~KeloUIView() override = default;
};
