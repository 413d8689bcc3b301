#pragma once
// One skeletal animation (a DragonBones "_ske.json" skeleton with its
// "_tex.json" atlas) in a view. The view keeps its own factory, so the data
// it loaded lives and goes with it.
//
// Besides playing, the view can hold the animation on a chosen frame:
// calling onStopIndex with rising frames lets a scene step the animation by
// the child's progress (the rolling pin does so). The view never claims a
// touch.
#include <memory>
#include <string>

#include "framework/KeloBaseView.h"

namespace engine {
class ArmatureDisplay;
class SkeletonFactory;
} // namespace engine

class DragonBonesView : public KeloBaseView {
public:
    // An empty view; nothing is loaded until addDragonBonesAnimate.
    static DragonBonesView* create();

    DragonBonesView();

    // Loads the skeleton and its atlas, builds the first armature at (0, 0)
    // and plays its first animation playTimes times (0 or below: for ever).
    // A skeleton that does not load, or holds no armature, leaves the view
    // empty (with a log line).
    void addDragonBonesAnimate(std::string skeFile, std::string texFile, int playTimes);
    // Poses frame of the first animation and holds it there. Does nothing
    // on an empty view.
    void onStopIndex(int frame);

    // The animated figure; null until built.
    engine::ArmatureDisplay* getArmatureDisplay() const { return armatureDisplay_; }

protected:
    ~DragonBonesView() override;

private:
    std::unique_ptr<engine::SkeletonFactory> factory_;
    // A child of the view.
    engine::ArmatureDisplay* armatureDisplay_ = nullptr;
};
