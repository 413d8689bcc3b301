#pragma once
// The sauce scene: the child cuts the vegetables on the board, then fries
// them in the pan. The scene is only a host for its two halves, shown one
// at a time: the cutting view, named "cut_view", and after it the frying
// view, which ends the step and brings up Next. Next stays hidden until
// then.
#include "framework/KeloBaseView.h"

class MakeSauceView : public KeloBaseView {
public:
    static constexpr const char* kCutViewName = "cut_view";

    static MakeSauceView* create();

    MakeSauceView() = default;

    // Hides Next and shows the cutting board.
    bool onRun() override;
    void addCutView();
    // The cutting view goes (its actions with it) and the pan comes, in its
    // first phase.
    void addBurnView();

protected:
    ~MakeSauceView() override = default;
};
