#pragma once
// Everything one skeleton file ("..._ske.json") holds: its name, the format
// version it states, the armatures it defines, in file order, and what the
// file uses that we read past without playing (one entry per kind, e.g.
// "zOrder timelines"; the reader logs them in one line). Shared (read-only) between the
// factory that loaded it and every armature built from it, so a display can
// outlive its factory.
#include <string>
#include <vector>

#include "engine/skeleton/ArmatureData.h"

namespace engine {

struct SkeletonData {
    std::string name;
    float frameRate = 24;
    std::vector<ArmatureData> armatures;
    std::string version;
    std::vector<std::string> unsupported;

    const ArmatureData* findArmature(const std::string& armatureName) const
    {
        for (const ArmatureData& armature : armatures)
            if (armature.name == armatureName)
                return &armature;
        return nullptr;
    }
    std::vector<std::string> getArmatureNames() const
    {
        std::vector<std::string> names;
        for (const ArmatureData& armature : armatures)
            names.push_back(armature.name);
        return names;
    }
};

} // namespace engine
