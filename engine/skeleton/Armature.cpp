#include "engine/skeleton/Armature.h"

#include <cmath>

namespace engine {

namespace {

Vec2 lerpVec(const Vec2& a, const Vec2& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The turn from a to b: the short way, unless the key asks for whole turns
// in one direction.
float turnBetween(float from, float to, int clockwise)
{
    float delta = std::fmod(to - from, 360.0f);
    if (clockwise == 0) {
        if (delta > 180)
            delta -= 360;
        else if (delta <= -180)
            delta += 360;
        return delta;
    }
    if (clockwise > 0) {
        if (delta < 0)
            delta += 360;
        return delta + 360.0f * float(clockwise - 1);
    }
    if (delta > 0)
        delta -= 360;
    return delta - 360.0f * float(-clockwise - 1);
}

BoneTimeline::Rotation lerpRotation(const BoneTimeline::Rotation& a, const BoneTimeline::Rotation& b, float t)
{
    BoneTimeline::Rotation r = a;
    r.rotate = a.rotate + turnBetween(a.rotate, b.rotate, a.clockwise) * t;
    r.skew = a.skew + (b.skew - a.skew) * t;
    return r;
}

int holdInt(const int& a, const int&, float)
{
    return a;
}

} // namespace

Armature::Armature(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data, const SkinData* skin)
    : skeleton_(std::move(skeleton)), data_(&data), skin_(skin)
{
    locals_.resize(data.bones.size());
    world_.resize(data.bones.size());
    displayIndex_.resize(data.slots.size());
    colors_.resize(data.slots.size());
    setToSetupPose();
}

void Armature::setToSetupPose()
{
    for (size_t i = 0; i < data_->bones.size(); ++i)
        locals_[i] = data_->bones[i].transform;
    for (size_t i = 0; i < data_->slots.size(); ++i) {
        displayIndex_[i] = data_->slots[i].displayIndex;
        colors_[i] = data_->slots[i].color;
    }
    updateWorldTransforms();
}

void Armature::applyAnimation(const AnimationData& animation, double frame)
{
    for (size_t i = 0; i < data_->bones.size(); ++i)
        locals_[i] = data_->bones[i].transform;
    for (size_t i = 0; i < data_->slots.size(); ++i) {
        displayIndex_[i] = data_->slots[i].displayIndex;
        colors_[i] = data_->slots[i].color;
    }
    for (const BoneTimeline& timeline : animation.bones) {
        BoneTransform& local = locals_[size_t(timeline.bone)];
        if (!timeline.translate.empty()) {
            Vec2 offset = timeline.translate.sample(frame, lerpVec);
            local.x += offset.x;
            local.y += offset.y;
        }
        if (!timeline.rotate.empty()) {
            BoneTimeline::Rotation rotation = timeline.rotate.sample(frame, lerpRotation);
            local.skewY += rotation.rotate;
            local.skewX += rotation.rotate + rotation.skew;
        }
        if (!timeline.scale.empty()) {
            Vec2 scale = timeline.scale.sample(frame, lerpVec);
            local.scaleX *= scale.x;
            local.scaleY *= scale.y;
        }
    }
    for (const SlotTimeline& timeline : animation.slots) {
        size_t slot = size_t(timeline.slot);
        if (!timeline.display.empty())
            displayIndex_[slot] = timeline.display.sample(frame, holdInt);
        if (!timeline.color.empty())
            colors_[slot] = timeline.color.sample(frame, ColorTransform::lerp);
    }
    updateWorldTransforms();
}

void Armature::updateWorldTransforms()
{
    for (int bone : data_->boneOrder) {
        AffineTransform local = locals_[size_t(bone)].toMatrix();
        int parent = data_->bones[size_t(bone)].parent;
        world_[size_t(bone)] = parent < 0 ? local : local.then(world_[size_t(parent)]);
    }
}

const AffineTransform* Armature::findBoneWorld(const std::string& boneName) const
{
    int bone = data_->findBone(boneName);
    return bone < 0 ? nullptr : &world_[size_t(bone)];
}

const DisplayData* Armature::getSlotDisplay(int slot) const
{
    int index = displayIndex_[size_t(slot)];
    if (!skin_ || index < 0)
        return nullptr;
    const std::vector<DisplayData>& displays = skin_->slotDisplays[size_t(slot)];
    return size_t(index) < displays.size() ? &displays[size_t(index)] : nullptr;
}

} // namespace engine
