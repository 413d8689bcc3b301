/*
 * Looks up an armature's parts by name with linear scans, so of two parts with the same name the
 * first in the list is found. The returned pointers point into the armature's own vectors and last
 * only as long as those stay unchanged.
 */
#include "engine/skeleton/ArmatureData.h"

namespace engine {

int ArmatureData::findBone(const std::string& boneName) const
{
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName)
            return int(i);
    return -1;
}

int ArmatureData::findSlot(const std::string& slotName) const
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slotName)
            return int(i);
    return -1;
}

const AnimationData* ArmatureData::findAnimation(const std::string& animationName) const
{
    for (const AnimationData& animation : animations)
        if (animation.name == animationName)
            return &animation;
    return nullptr;
}

const AnimationData* ArmatureData::getDefaultAnimation() const
{
    // A default name that matches no animation falls through to the first one.
    if (!defaultAnimation.empty())
        if (const AnimationData* animation = findAnimation(defaultAnimation))
            return animation;
    return animations.empty() ? nullptr : &animations.front();
}

const SkinData* ArmatureData::findSkin(const std::string& skinName) const
{
    if (!skinName.empty()) {
        for (const SkinData& skin : skins)
            if (skin.name == skinName)
                return &skin;
        // A skin asked for by name is not replaced by the default one when it is missing.
        return nullptr;
    }
    for (const SkinData& skin : skins)
        if (skin.name.empty() || skin.name == "default")
            return &skin;
    return skins.empty() ? nullptr : &skins.front();
}

} // namespace engine
