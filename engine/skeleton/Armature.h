#pragma once
// The live pose of one armature: every bone's transform (local, and combined
// with its ancestors' as far as the bone inherits them, then turned by the
// IK constraints), every slot's shown display and colour, and the vertex
// offsets of deformed meshes and the drawing order, computed from the set-up
// data or from an animation at a frame position. Transforms are in the
// armature's own space, the skeleton files' y-down space with the armature's
// origin at (0, 0); the display node turns that into ours.
//
// Keeps the skeleton data alive, so the pose stays valid whatever happens to
// the factory that loaded it.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Armature {
public:
    // data must belong to skeleton; skin may be null (no slot shows anything).
    Armature(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data, const SkinData* skin);

    const ArmatureData& getData() const { return *data_; }
    const SkinData* getSkin() const { return skin_; }

    // Every bone and slot as the file sets them up.
    void setToSetupPose();
    // Every bone and slot as the animation (one of this armature's) has them
    // at the frame position; bones and slots it does not animate take their
    // set-up state.
    void applyAnimation(const AnimationData& animation, double frame);

    // Bone transform relative to its parent / to the armature origin.
    const BoneTransform& getBoneLocal(int bone) const { return locals_[size_t(bone)]; }
    const AffineTransform& getBoneWorld(int bone) const { return world_[size_t(bone)]; }
    // Null when there is no bone of that name.
    const AffineTransform* findBoneWorld(const std::string& boneName) const;

    // The mesh the slot shows now, null when it shows none. Its vertices in
    // armature space, deformed and skinned, go into out (one per mesh vertex).
    const MeshData* getSlotMesh(int slot) const;
    bool getSlotMeshVertices(int slot, std::vector<Vec2>& out) const;
    // Offsets the animation adds to the vertices of the mesh the slot shows
    // (x and y in turn); empty when it adds none.
    const std::vector<float>& getSlotDeform(int slot) const { return deform_[size_t(slot)]; }

    // Slot indices, bottom first: the set-up order unless the animation
    // reorders them.
    const std::vector<int>& getDrawOrder() const { return drawOrder_; }

    // -1 when the slot shows nothing.
    int getSlotDisplayIndex(int slot) const { return displayIndex_[size_t(slot)]; }
    const ColorTransform& getSlotColor(int slot) const { return colors_[size_t(slot)]; }
    // The display the slot shows now; null for none (index -1 or past the
    // skin's list).
    const DisplayData* getSlotDisplay(int slot) const;

private:
    void updateWorldTransforms();
    // World transform of a bone from its local one and its parent's world;
    // also notes the bone's angle for its children.
    AffineTransform worldOf(int bone);
    void applyIk(const IkConstraintData& ik, float weight, bool bendPositive);
    // Turns a bone's world transform about its origin so its x axis points
    // at target (blended by weight).
    static void pointAt(AffineTransform& world, Vec2 target, float weight);

    std::shared_ptr<const SkeletonData> skeleton_;
    const ArmatureData* data_;
    const SkinData* skin_;
    std::vector<BoneTransform> locals_;
    std::vector<AffineTransform> world_;
    std::vector<int> displayIndex_;
    std::vector<ColorTransform> colors_;
    std::vector<std::vector<float>> deform_;
    std::vector<int> drawOrder_;
    // Each IK constraint's weight and bend now.
    std::vector<IkTimeline::State> ikStates_;
    // Each bone's angle (degrees) as children that add their parent's angle
    // see it (see ArmatureData::inheritsParentMirroring).
    std::vector<float> angle_;
    // Scratch for the IK pass.
    std::vector<char> moved_;
};

} // namespace engine
