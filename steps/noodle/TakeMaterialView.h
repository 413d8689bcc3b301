#pragma once
// Fetching what the cooking needs: oil, salt, onion, tomato and water stand
// on a shelf in a random order, and each must be dragged onto its own dimmed
// outline. An ingredient over its own outline is taken at once, before the
// finger lifts: the outline lights up with a pop and a sparkle and the
// ingredient is used up (opacity 0). Next shows at the release of the drag
// that fills the last outline. No guide hand: the outlines show the way.
#include "interaction/KeloDropView.h"

class TakeMaterialView : public KeloDropView {
public:
    static TakeMaterialView* create();

    // Loads the shelf and the outlines, hides Next, dims every outline and
    // its shadow, and shuffles the ingredients.
    bool onRun() override;
    // Deals the ingredients at random over the places the scene file gave
    // them; their shadows stay where they are.
    void onRandMaterial();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // How dim an empty outline is.
    static constexpr int kDimOpacity = 100;
};
