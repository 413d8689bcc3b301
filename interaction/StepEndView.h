#pragma once
// The cheer at the end of a cooking step: ten balloons rise from below the
// bottom edge of the screen, in five columns of two, and a cheer plays.
//
// The finishing scene adds it as its own child once, when its last step
// begins. It has no scene file and claims no touches, so the scene stays
// usable underneath; each balloon removes itself when its centre reaches
// the top edge, and the empty view goes with the scene.
#include <string>
#include <vector>

#include "framework/KeloBaseView.h"

class StepEndView : public KeloBaseView {
public:
    // Balloons, columns, and the later start of each column's second one.
    static constexpr int kBalloonCount = 10;
    static constexpr int kColumnCount = 5;
    static constexpr float kSecondWaveDelay = 0.8f;

    static StepEndView* create();
    // The balloons, one picture a column.
    static std::vector<std::string> getPictures();

    // Builds the balloons and plays the cheer; the rise starts when the
    // view enters the running scene.
    bool onRun() override;

    StepEndView() = default;

protected:
    ~StepEndView() override = default;
};
