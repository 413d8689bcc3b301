// Skeleton and texture-atlas files come from asset folders: both readers must
// refuse any bytes cleanly. What the skeleton reader accepts must hang
// together (every index it hands out points at something, parents are posed
// before their children), and must survive being played and posed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/base/Log.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/SkeletonParser.h"
#include "engine/skeleton/TextureAtlasParser.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkArmature(const engine::ArmatureData& data)
{
    const int bones = int(data.bones.size());
    check(data.boneOrder.size() == data.bones.size());
    std::vector<bool> posed(data.bones.size(), false);
    for (int bone : data.boneOrder) {
        check(bone >= 0 && bone < bones && !posed[size_t(bone)]);
        int parent = data.bones[size_t(bone)].parent;
        check(parent < 0 || (parent < bones && posed[size_t(parent)]));
        posed[size_t(bone)] = true;
    }
    for (const engine::SlotData& slot : data.slots)
        check(slot.bone >= 0 && slot.bone < bones);
    for (const engine::SkinData& skin : data.skins)
        check(skin.slotDisplays.size() == data.slots.size());
    for (const engine::AnimationData& animation : data.animations) {
        for (const engine::BoneTimeline& timeline : animation.bones)
            check(timeline.bone >= 0 && timeline.bone < bones);
        for (const engine::SlotTimeline& timeline : animation.slots)
            check(timeline.slot >= 0 && size_t(timeline.slot) < data.slots.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const char* text = reinterpret_cast<const char*>(data);

    if (auto skeleton = engine::SkeletonParser::parse(text, size, "fuzz")) {
        check(!skeleton->armatures.empty());
        for (const engine::ArmatureData& armatureData : skeleton->armatures) {
            checkArmature(armatureData);
            engine::Armature armature(skeleton, armatureData, armatureData.findSkin(""));
            engine::ArmatureAnimation animation(armature);
            for (const std::string& name : animation.getAnimationNames()) {
                check(animation.play(name, 2));
                for (int i = 0; i < 6; ++i)
                    animation.advanceTime(0.37f);
                check(animation.gotoAndStopByFrame(name, 1));
            }
            for (size_t slot = 0; slot < armatureData.slots.size(); ++slot)
                (void)armature.getSlotDisplay(int(slot));
        }
    }

    if (auto atlas = engine::TextureAtlasParser::parse(text, size, "fuzz")) {
        check(atlas->index.size() == atlas->regions.size());
        for (const auto& region : atlas->regions)
            check(atlas->findRegion(region.name) == &region && region.frameWidth >= 0 && region.frameHeight >= 0);
    }
    return 0;
}
