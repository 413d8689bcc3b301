#pragma once
// One armature of a skeleton file: its bones (with an order in which every
// parent comes before its children), its slots in drawing order, its skins,
// its IK constraints (applied in file order), its animations, the frame
// rate its animations are timed in and the animation it starts with when it
// plays inside another armature.
#include <string>
#include <vector>

#include "engine/skeleton/AnimationData.h"
#include "engine/skeleton/BoneData.h"
#include "engine/skeleton/IkConstraintData.h"
#include "engine/skeleton/SkinData.h"
#include "engine/skeleton/SlotData.h"

namespace engine {

struct ArmatureData {
    std::string name;
    float frameRate = 24;
    std::vector<BoneData> bones;
    // Bone indices, parents first.
    std::vector<int> boneOrder;
    std::vector<SlotData> slots;
    std::vector<SkinData> skins;
    std::vector<AnimationData> animations;
    std::vector<IkConstraintData> ik;
    // "" for the first animation.
    std::string defaultAnimation;
    // How a bone that does not inherit its parent's scale takes on its
    // parent's rotation. Files before format 5.0 add the parent's angle as
    // its own keys state it (a parent mirrored by a negative scale does not
    // mirror it); later ones follow the parent's drawn axes, mirroring too.
    bool inheritsParentMirroring = true;

    // -1 / null when there is none of that name.
    int findBone(const std::string& boneName) const;
    int findSlot(const std::string& slotName) const;
    const AnimationData* findAnimation(const std::string& animationName) const;
    // The default animation, else the first; null when there is none.
    const AnimationData* getDefaultAnimation() const;
    // The named skin; for "" the one called "" or "default", else the first.
    // Null when the armature has no skin of that name (or none at all).
    const SkinData* findSkin(const std::string& skinName) const;
};

} // namespace engine
