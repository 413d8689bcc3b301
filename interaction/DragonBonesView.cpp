/*
 * Loads a skeleton and its atlas through the view's own factory, builds the first armature and
 * plays its first animation. armatureDisplay_ links the two operations: addDragonBonesAnimate sets
 * it once a figure is built, and onStopIndex does nothing while it is null.
 */
#include "interaction/DragonBonesView.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/skeleton/SkeletonFactory.h"

DragonBonesView* DragonBonesView::create()
{
    return engine::createAutoreleased<DragonBonesView>();
}

DragonBonesView::DragonBonesView() : factory_(std::make_unique<engine::SkeletonFactory>()) {}

// Defined here, where SkeletonFactory is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
DragonBonesView::~DragonBonesView() = default;

void DragonBonesView::addDragonBonesAnimate(std::string skeFile, std::string texFile, int playTimes)
{
    const engine::SkeletonData* skeleton = factory_->loadSkeletonData(skeFile, "");
    factory_->loadTextureAtlasData(texFile, "", 0);
    if (!skeleton)
        return;
    const std::vector<std::string> armatures = skeleton->getArmatureNames();
    if (armatures.empty()) {
        engine::log("dragon bones: %s has no armature", skeFile.c_str());
        return;
    }
    engine::ArmatureDisplay* display = factory_->buildArmatureDisplay(armatures.front(), "", "");
    if (!display)
        return;
    armatureDisplay_ = display;
    display->setPosition(0, 0);
    // A figure without animations is still added to the view below; it just does not play.
    engine::ArmatureAnimation* animation = display->getAnimation();
    if (animation && !animation->getAnimationNames().empty())
        animation->play(animation->getAnimationNames().front(), playTimes);
    else
        engine::log("dragon bones: armature \"%s\" of %s has no animation", armatures.front().c_str(), skeFile.c_str());
    addChild(display);
}

void DragonBonesView::onStopIndex(int frame)
{
    if (!armatureDisplay_)
        return;
    engine::ArmatureAnimation* animation = armatureDisplay_->getAnimation();
    // Takes the first name just as addDragonBonesAnimate does, so the frame counts within the
    // animation that was started there.
    if (animation && !animation->getAnimationNames().empty())
        animation->gotoAndStopByFrame(animation->getAnimationNames().front(), frame);
}
