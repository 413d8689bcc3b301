// Skeleton and texture-atlas files come from asset folders: both readers must
// refuse any bytes cleanly. What the skeleton reader accepts must hang
// together (every index it hands out points at something, parents are posed
// before their children, mesh and deform data fit their meshes), and must
// survive being played and posed, armatures inside armatures and meshes
// included.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/skeleton/ArmatureDisplay.h"
#include "engine/skeleton/ArmatureInstance.h"
#include "engine/skeleton/SkeletonParser.h"
#include "engine/skeleton/TextureAtlasParser.h"

namespace {

// Calling std::abort instead of assert keeps every check alive in builds that define NDEBUG, and
// libFuzzer reports the abort as a crash on the current input.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Runs before anything is built from the armature, so a bad index stops here and not deep inside
// posing. The order matters within it too: the slot and skin checks come first because the deform
// checks at the end index through those tables.
void checkArmature(const engine::ArmatureData& data)
{
    const int bones = int(data.bones.size());
    // Equal sizes, together with the range and no-repeat checks in the loop, make boneOrder a
    // permutation: each bone is posed exactly once.
    check(data.boneOrder.size() == data.bones.size());
    std::vector<bool> posed(data.bones.size(), false);
    for (int bone : data.boneOrder) {
        check(bone >= 0 && bone < bones && !posed[size_t(bone)]);
        // A negative parent marks a root. With parents {-1, 0, 1} the order 0, 1, 2 passes, while
        // 1, 0, 2 aborts at once because bone 0 is not yet posed when bone 1 asks for it.
        int parent = data.bones[size_t(bone)].parent;
        check(parent < 0 || (parent < bones && posed[size_t(parent)]));
        posed[size_t(bone)] = true;
    }
    for (const engine::SlotData& slot : data.slots)
        check(slot.bone >= 0 && slot.bone < bones);
    for (const engine::SkinData& skin : data.skins) {
        // Each skin keeps one display list per slot, even if it is empty, so a slot index valid
        // for the armature is valid in any skin.
        check(skin.slotDisplays.size() == data.slots.size());
        for (const auto& displays : skin.slotDisplays) {
            for (const engine::DisplayData& display : displays) {
                check((display.type == engine::DisplayData::Type::Mesh) == bool(display.mesh));
                if (!display.mesh)
                    continue;
                const engine::MeshData& mesh = *display.mesh;
                // Triangles are a flat list of vertex indices, three to a triangle, and each
                // vertex has its own uv.
                check(mesh.uvs.size() == mesh.vertices.size() && mesh.triangles.size() % 3 == 0);
                for (int index : mesh.triangles)
                    check(index >= 0 && size_t(index) < mesh.vertices.size());
                if (!mesh.isSkinned())
                    continue;
                // One more start than there are vertices: 4 vertices need 5 entries, the last
                // equal to the number of influences. This check also guarantees that back() below
                // is not called on an empty vector.
                check(mesh.influenceStart.size() == mesh.vertices.size() + 1);
                check(mesh.skinToBone.size() == data.bones.size());
                check(size_t(mesh.influenceStart.back()) == mesh.influences.size());
                for (const auto& pull : mesh.influences)
                    check(pull.bone >= 0 && pull.bone < bones);
            }
        }
    }
    for (const engine::IkConstraintData& ik : data.ik) {
        check(ik.bone >= 0 && ik.bone < bones && ik.target >= 0 && ik.target < bones);
        // A chain of 1 also needs the bone's parent, so a root bone may only have a chain of 0; no
        // other length passes.
        check(ik.chain == 0 || (ik.chain == 1 && data.bones[size_t(ik.bone)].parent >= 0));
    }
    for (const engine::AnimationData& animation : data.animations) {
        for (const engine::BoneTimeline& timeline : animation.bones)
            check(timeline.bone >= 0 && timeline.bone < bones);
        for (const engine::SlotTimeline& timeline : animation.slots)
            check(timeline.slot >= 0 && size_t(timeline.slot) < data.slots.size());
        for (const engine::IkTimeline& timeline : animation.ik)
            check(timeline.constraint >= 0 && size_t(timeline.constraint) < data.ik.size());
        for (const auto& key : animation.drawOrder.getKeys()) {
            // Sorting a copy shows whether the key is a permutation: {2, 0, 1} becomes {0, 1, 2}
            // and passes, while {0, 2, 2} fails at position 1.
            std::vector<int> order = key.value;
            std::sort(order.begin(), order.end());
            for (size_t i = 0; i < order.size(); ++i)
                check(order[i] == int(i));
            // A key is either empty or names all the slots; a partial order is not accepted.
            check(order.empty() || order.size() == data.slots.size());
        }
        for (const engine::DeformTimeline& timeline : animation.deforms) {
            check(timeline.slot >= 0 && size_t(timeline.slot) < data.slots.size());
            check(timeline.skin >= 0 && size_t(timeline.skin) < data.skins.size());
            // Safe to index only because skin and slot were checked just above and every skin was
            // found to have a list for each slot.
            const auto& displays = data.skins[size_t(timeline.skin)].slotDisplays[size_t(timeline.slot)];
            check(timeline.display >= 0 && size_t(timeline.display) < displays.size());
            const engine::DisplayData& display = displays[size_t(timeline.display)];
            check(bool(display.mesh));
            // Offsets are flat x and y pairs, so a mesh of 4 vertices needs 8 numbers in every
            // key.
            for (const auto& key : timeline.offsets.getKeys())
                check(key.value.size() == display.mesh->vertices.size() * 2);
        }
    }
}

// An atlas holding a 10 x 10 picture for every name a display of the
// skeleton shows, so that drawing geometry is worked out for all of them.
std::shared_ptr<engine::TextureAtlasData> atlasFor(const engine::SkeletonData& skeleton)
{
    auto atlas = std::make_shared<engine::TextureAtlasData>();
    atlas->imagePath = "fuzz.png";
    // A name is indexed under the current region count, which is the position its region then
    // takes. A repeated name makes emplace report false and adds no second region, so index and
    // regions stay the same size.
    for (const engine::ArmatureData& armature : skeleton.armatures)
        for (const engine::SkinData& skin : armature.skins)
            for (const auto& displays : skin.slotDisplays)
                for (const engine::DisplayData& display : displays)
                    if (atlas->index.emplace(display.name, atlas->regions.size()).second)
                        atlas->regions.push_back({display.name, 0, 0, 10, 10, 0, 0, 10, 10, false});
    return atlas;
}

// Poses every mesh the armature shows now.
void poseMeshes(const engine::Armature& armature, std::vector<engine::Vec2>& vertices)
{
    for (size_t slot = 0; slot < armature.getData().slots.size(); ++slot)
        if (armature.getSlotMeshVertices(int(slot), vertices))
            check(armature.getSlotMesh(int(slot)) &&
                  vertices.size() == armature.getSlotMesh(int(slot))->vertices.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A static initialiser runs once per process, so the silent log sink is installed on the first
    // input only.
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const char* text = reinterpret_cast<const char*>(data);

    if (auto skeleton = engine::SkeletonParser::parse(text, size, "fuzz")) {
        check(!skeleton->armatures.empty());
        std::vector<engine::Vec2> vertices;
        for (const engine::ArmatureData& armatureData : skeleton->armatures) {
            checkArmature(armatureData);
            engine::ArmatureInstance instance(skeleton, armatureData, armatureData.findSkin(""), {});
            engine::ArmatureAnimation& animation = instance.getAnimation();
            for (const std::string& name : animation.getAnimationNames()) {
                check(animation.play(name, 2));
                for (int i = 0; i < 6; ++i) {
                    instance.advanceTime(0.37f);
                    poseMeshes(instance.getArmature(), vertices);
                }
                check(animation.gotoAndStopByFrame(name, 1));
            }
            // The results are dropped; the calls only have to get through every slot without a
            // fault.
            for (size_t slot = 0; slot < armatureData.slots.size(); ++slot)
                (void)instance.getArmature().getSlotDisplay(int(slot));

            // The box round what would be drawn, nested armatures included.
            engine::ArmatureDisplay* display = engine::ArmatureDisplay::create(
                skeleton, &armatureData, armatureData.findSkin(""), {atlasFor(*skeleton)});
            check(display != nullptr);
            // An armature may have no default animation; its display is then updated and measured
            // without one playing.
            if (const engine::AnimationData* first = armatureData.getDefaultAnimation())
                display->getAnimation()->play(first->name, 0);
            display->update(0.7f);
            (void)display->getDrawnBounds();
        }
        // The displays are held by raw pointer and never deleted here, so the pool is cleared once
        // the loop has finished with them, keeping them from piling up from one input to the next.
        engine::AutoreleasePool::getInstance().clear();
    }

    if (auto atlas = engine::TextureAtlasParser::parse(text, size, "fuzz")) {
        check(atlas->index.size() == atlas->regions.size());
        // The lookup is compared by address, so the loop must take regions by reference. If two
        // regions shared a name, one of them would get the other's address back and abort.
        for (const auto& region : atlas->regions)
            check(atlas->findRegion(region.name) == &region && region.frameWidth >= 0 && region.frameHeight >= 0);
    }
    return 0;
}
