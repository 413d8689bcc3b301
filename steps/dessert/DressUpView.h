#pragma once
// Laying the table. The noodles and the dessert stand on the table; the
// arrows "last" and "next" step through eight table cloths, and two strips
// along the bottom offer the knife and fork and the plate. Next is there
// from the start. Whichever way the scene is left, the scene manager first
// has the dish photographed (onSaveFace) for serving.
#include "steps/dessert/SaveFaceView.h"

class DressUpView : public SaveFaceView {
public:
    static constexpr int kTableDesigns = 8;

    static DressUpView* create();
    // The design an arrow leads to from design; one outside 1 to 8 steps
    // back into the range.
    static int stepDesign(int design, bool forward);
    // The cloths one tap of either arrow away from the one chosen: asked
    // for ahead, so that the tap only shows one.
    static std::vector<std::string> getNextPictures();

    bool onRun() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // A node of the table scene by '/'-separated path, or null.
    engine::Node* content(const std::string& path) { return findDishNode(path); }

    DressUpView() = default;

protected:
    ~DressUpView() override = default;
};
