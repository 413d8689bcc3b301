#pragma once
// One armature as it plays: its pose, its animation component, where the
// picture of each of its displays lives in the texture atlases, and, for
// each armature display of its slots, the armature that display shows,
// playing on its own clock. Armatures shown inside others start the
// animation their display names, else their default one (else their
// first), with the play count the file gives it, and advance whenever the
// armature holding them does.
//
// A file can make an armature show itself (directly or further down), or
// nest without end; such displays are left empty with a log line, and a
// whole tree is held to kMaxArmatures armatures.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/TextureAtlasData.h"

namespace engine {

class ArmatureInstance {
public:
    static constexpr int kMaxArmatures = 256;
    static constexpr int kMaxDepth = 8;

    // Where one display's picture lives: null region when no atlas has it.
    struct Picture {
        const TextureAtlasData::Region* region = nullptr;
        size_t atlas = 0;
    };
    using Atlases = std::vector<std::shared_ptr<const TextureAtlasData>>;

    // data must be one of skeleton's armatures; skin may be null. Pictures
    // are looked for in the atlases in order. Not playing until told to.
    ArmatureInstance(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data, const SkinData* skin,
                     const Atlases& atlases);
    ~ArmatureInstance();
    ArmatureInstance(const ArmatureInstance&) = delete;
    ArmatureInstance& operator=(const ArmatureInstance&) = delete;

    Armature& getArmature() { return *armature_; }
    const Armature& getArmature() const { return *armature_; }
    ArmatureAnimation& getAnimation() { return *animation_; }
    const ArmatureAnimation& getAnimation() const { return *animation_; }

    // The armature that a slot's display shows; null for other displays
    // and for displays left empty.
    ArmatureInstance* getChild(int slot, int display) const;
    // Region of an image or mesh display; a null region for anything else.
    const Picture& getPicture(int slot, int display) const;

    // Moves this armature's animation and those of the armatures inside it
    // on by dt seconds.
    void advanceTime(float dt);

private:
    struct Build {
        int armatures = 0;
        // Armatures from the top one down to the one being built.
        std::vector<const ArmatureData*> chain;
        // Displays whose missing picture was already reported.
        std::set<std::pair<const ArmatureData*, const DisplayData*>> reported;
    };
    ArmatureInstance(std::shared_ptr<const SkeletonData> skeleton, const ArmatureData& data, const SkinData* skin,
                     const Atlases& atlases, const std::string& animation, Build& build);
    void build(const std::shared_ptr<const SkeletonData>& skeleton, const Atlases& atlases, Build& build);

    std::unique_ptr<Armature> armature_;
    std::unique_ptr<ArmatureAnimation> animation_;
    // [slot][display index]
    std::vector<std::vector<Picture>> pictures_;
    std::vector<std::vector<std::unique_ptr<ArmatureInstance>>> children_;
};

} // namespace engine
