// Real exports of the DragonBones tool (tests/data/dragonbones), in the three
// layouts it has written: each must read whole, keep its keys and move.
#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/skeleton/ArmatureInstance.h"
#include "engine/skeleton/SkeletonParser.h"
#include "engine/skeleton/TextureAtlasParser.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::AffineTransform;
using engine::ArmatureInstance;
using engine::Vec2;

// Paths start from PANFEAST_SOURCE_DIR, not from the working directory; the argument is relative
// to tests/data/dragonbones, subfolder included.
std::string exportPath(const std::string& file)
{
    return std::string(PANFEAST_SOURCE_DIR) + "/tests/data/dragonbones/" + file;
}

// Reads the file byte for byte into a string. A file that cannot be opened raises no error here
// and gives an empty string, so a wrong path shows up only in what the parsers make of it.
std::string readExport(const std::string& file)
{
    std::ifstream in(exportPath(file), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One sample and what must be read from it. Rows are filled by position, so a member added in the
// middle shifts every value after it. Tests that only need the files name just the first two; the
// others are then null or 0.
struct Export {
    const char* skeleton;
    const char* atlas;
    const char* version;
    // Counts all armatures in the file, while the members below describe the single armature named
    // next.
    size_t armatures;
    const char* armature;
    const char* animation;
    int64_t duration; // frames, after any stretching the file asks for
    const char* bone; // a bone the animation moves
    size_t deforms;   // deform timelines in the animation
    size_t ik;        // IK constraints of the armature
};

// The outcome of load(): the skeleton is null if its file did not parse, and the atlas list is
// then still filled independently.
struct Loaded {
    std::shared_ptr<engine::SkeletonData> skeleton;
    ArmatureInstance::Atlases atlases;
};

// Reads only the two file names of the row, so a partly filled Export will do. It asserts nothing:
// an atlas that fails to parse is left out of the list, and callers check for a null skeleton or a
// short list themselves.
Loaded load(const Export& e)
{
    Loaded loaded;
    loaded.skeleton = engine::SkeletonParser::parse(readExport(e.skeleton), e.skeleton);
    if (auto atlas = engine::TextureAtlasParser::parse(readExport(e.atlas), e.atlas))
        loaded.atlases.push_back(atlas);
    return loaded;
}

// Whether any timeline of the animation holds a key.
bool hasKeys(const engine::AnimationData& animation)
{
    for (const auto& t : animation.bones)
        if (!t.translate.empty() || !t.rotate.empty() || !t.scale.empty())
            return true;
    for (const auto& t : animation.slots)
        if (!t.display.empty() || !t.color.empty())
            return true;
    // Deform timelines count by being there; unlike the bone and slot timelines above, their own
    // keys are not looked into.
    return !animation.deforms.empty();
}

class DragonBonesExportTest : public testing::TestWithParam<Export> {};

TEST_P(DragonBonesExportTest, ReadsWholeKeepsItsKeysAndMoves)
{
    const Export& e = GetParam();
    // Set up before load() so that it is in place for the parsers' messages as well as those from
    // building the instance further down.
    testsupport::LogCapture capture;
    Loaded loaded = load(e);
    // Stops the test here, since all that follows dereferences the skeleton.
    ASSERT_TRUE(loaded.skeleton) << (capture.lines().empty() ? "" : capture.lines().front());
    ASSERT_EQ(loaded.atlases.size(), 1u);
    EXPECT_EQ(loaded.skeleton->version, e.version);
    EXPECT_EQ(loaded.skeleton->armatures.size(), e.armatures);
    // The streamed front() is evaluated only when the expectation fails, that is when the list has
    // an entry, so it is not called on an empty list.
    EXPECT_TRUE(loaded.skeleton->unsupported.empty()) << loaded.skeleton->unsupported.front();

    // Every animation of every armature has keys: none reads as a still pose.
    for (const engine::ArmatureData& armature : loaded.skeleton->armatures)
        for (const engine::AnimationData& animation : armature.animations)
            EXPECT_TRUE(hasKeys(animation)) << armature.name << " / " << animation.name;

    const engine::ArmatureData* data = loaded.skeleton->findArmature(e.armature);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->ik.size(), e.ik);
    const engine::AnimationData* animation = data->findAnimation(e.animation);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->duration, e.duration);
    EXPECT_EQ(animation->deforms.size(), e.deforms);

    // Every picture the armature shows is in the atlas.
    ArmatureInstance instance(loaded.skeleton, *data, data->findSkin(""), loaded.atlases);
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();

    // The bone is somewhere else a quarter of the way through than at the start.
    const int bone = data->findBone(e.bone);
    ASSERT_GE(bone, 0);
    ASSERT_TRUE(instance.getAnimation().play(e.animation, 0));
    // A copy, not a reference, so that it keeps the starting pose once time moves on.
    AffineTransform start = instance.getArmature().getBoneWorld(bone);
    // Frames divided by frames per second give seconds, and a quarter of that is played. With 30
    // frames at 24 a second this is 0.3125 s, or 7.5 frames.
    instance.advanceTime(float(animation->duration) / data->frameRate / 4);
    AffineTransform later = instance.getArmature().getBoneWorld(bone);
    float moved = std::hypot(later.tx - start.tx, later.ty - start.ty);
    float turned = std::fabs(std::atan2(later.b, later.a) - std::atan2(start.b, start.a));
    // Either kind of movement is enough, because a bone may turn about an origin that stays put.
    // The angle is in radians: 0.01 is a little over half a degree.
    EXPECT_TRUE(moved > 0.5f || turned > 0.01f) << e.bone << " moved " << moved << ", turned " << turned;
}

INSTANTIATE_TEST_SUITE_P(Samples, DragonBonesExportTest,
                         testing::Values(
                             // "stand" is 2 frames stretched 20 times; "walk" 2 stretched 15 times.
                             Export{"DragonBoy_v45/DragonBoy.json", "DragonBoy_v45/DragonBoy_texture_1.json", "4.5", 2,
                                    "DragonBoy", "walk", 30, "armUpperL", 0, 0},
                             Export{"DragonBoy_v50/dragon_boy_ske.json", "DragonBoy_v50/dragon_boy_tex.json", "5.0", 1,
                                    "DragonBoy", "walk", 20, "armUpperL", 0, 0},
                             Export{"Dragon_v55/Dragon_ske.json", "Dragon_v55/Dragon_tex.json", "5.5", 1, "Dragon",
                                    "walk", 20, "armUpperL", 0, 0},
                             Export{"Ubbie_v45/Ubbie.json", "Ubbie_v45/texture.json", "4.5", 1, "ubbie", "walk", 20,
                                    "hand_l1", 4, 0},
                             Export{"Mecha1406_v55/mecha_1406_ske.json", "Mecha1406_v55/mecha_1406_tex.json", "5.5", 1,
                                    "mecha_1406", "walk", 30, "pelvis", 0, 4},
                             Export{"FloorBoard_v55/floor_board_ske.json", "FloorBoard_v55/floor_board_tex.json", "5.5",
                                    2, "floor_board", "idle", 50, "floor_board", 0, 0}),
                         [](const testing::TestParamInfo<Export>& info) {
                             // The folder before the slash names the case, as in "DragonBoy_v45".
                             // It must be unique among the rows and hold only letters, digits and
                             // underscores, so a second sample from the same folder would need
                             // another naming rule.
                             std::string name = info.param.skeleton;
                             return name.substr(0, name.find('/'));
                         });

TEST(DragonBonesExportTest, OlderExportsReadTheirFrameListsAsTheNewerOnesDo)
{
    // The same dragon exported as 5.0 ("frame" lists) and as 5.5 (split
    // timelines; drawn four times the size): posed at the same moment, every
    // bone points the same way.
    Loaded older = load({"DragonBoy_v50/dragon_boy_ske.json", "DragonBoy_v50/dragon_boy_tex.json"});
    Loaded newer = load({"Dragon_v55/Dragon_ske.json", "Dragon_v55/Dragon_tex.json"});
    ASSERT_TRUE(older.skeleton && newer.skeleton);
    const engine::ArmatureData& a = older.skeleton->armatures[0];
    const engine::ArmatureData& b = newer.skeleton->armatures[0];
    // Bare armatures rather than instances: the pose is set directly at a given frame, with no
    // clock or atlas involved.
    engine::Armature poseA(older.skeleton, a, a.findSkin(""));
    engine::Armature poseB(newer.skeleton, b, b.findSkin(""));
    for (const char* name : {"walk", "stand", "jump"}) {
        // The fractional frames fall between whole ones, so blending between keys is compared too,
        // not just the keys themselves.
        for (double frame : {0.0, 2.5, 4.0, 12.25}) {
            // All three animations must exist in both files, as the lookups are dereferenced
            // directly.
            poseA.applyAnimation(*a.findAnimation(name), frame);
            poseB.applyAnimation(*b.findAnimation(name), frame);
            // Bones are matched by name, so their order may differ between the files. The loop
            // runs over the older file's bones; one found only in the newer file is not compared.
            for (const engine::BoneData& bone : a.bones) {
                const AffineTransform& x = poseA.getBoneWorld(a.findBone(bone.name));
                const AffineTransform& y = poseB.getBoneWorld(b.findBone(bone.name));
                // Angles ignore the difference in drawn size. The remainder brings the gap into
                // -pi to pi: 179 and -179 degrees differ by 358, which becomes -2, not almost a
                // full turn.
                float apart = std::remainder(std::atan2(x.b, x.a) - std::atan2(y.b, y.a), 2 * 3.14159265f);
                EXPECT_NEAR(apart, 0, 0.01) << name << " at " << frame << ": " << bone.name;
            }
        }
    }
}

TEST(DragonBonesExportTest, IkLegsReachTheirFeet)
{
    Loaded loaded = load({"Mecha1406_v55/mecha_1406_ske.json", "Mecha1406_v55/mecha_1406_tex.json"});
    ASSERT_TRUE(loaded.skeleton);
    const engine::ArmatureData& data = loaded.skeleton->armatures[0];
    engine::Armature armature(loaded.skeleton, data, data.findSkin(""));
    for (double frame : {0.0, 7.0, 15.0, 22.0}) {
        armature.applyAnimation(*data.findAnimation("walk"), frame);
        for (const engine::IkConstraintData& ik : data.ik) {
            const AffineTransform& bone = armature.getBoneWorld(ik.bone);
            const AffineTransform& target = armature.getBoneWorld(ik.target);
            Vec2 toTarget{target.tx - bone.tx, target.ty - bone.ty};
            // The bone points at its target...
            float off = std::fabs(
                std::remainder(std::atan2(toTarget.y, toTarget.x) - std::atan2(bone.b, bone.a), 2 * 3.14159265f));
            // This expects the constraints to act at full weight; a bone at weight 0.5 would stop
            // half way to its target.
            EXPECT_LT(off, 1e-3) << ik.name << " at " << frame;
            // With chain 1 the constraint also turns the parent of ik.bone, so the tip can be
            // brought to the target. A lone bone can only turn, and its target may lie nearer or
            // farther than its tip, so only its direction is checked.
            if (ik.chain == 1) {
                // ...and the two-bone legs are long enough here that the
                // calf's tip lands on the foot.
                float length = data.bones[size_t(ik.bone)].length * std::hypot(bone.a, bone.b);
                // Origin plus unit x axis times the scaled length. For an axis of (0, 2) and a
                // length of 10, the scaled length is 20 and the tip lies 20 below the origin.
                Vec2 tip{bone.tx + bone.a / std::hypot(bone.a, bone.b) * length,
                         bone.ty + bone.b / std::hypot(bone.a, bone.b) * length};
                EXPECT_NEAR(tip.x, target.tx, 0.5) << ik.name << " at " << frame;
                EXPECT_NEAR(tip.y, target.ty, 0.5) << ik.name << " at " << frame;
            }
        }
    }
}

TEST(DragonBonesExportTest, NestedFlamesPlayTheirOwnAnimation)
{
    Loaded loaded = load({"FloorBoard_v55/floor_board_ske.json", "FloorBoard_v55/floor_board_tex.json"});
    ASSERT_TRUE(loaded.skeleton);
    const engine::ArmatureData& board = *loaded.skeleton->findArmature("floor_board");
    ArmatureInstance instance(loaded.skeleton, board, board.findSkin(""), loaded.atlases);
    const int slot = board.findSlot("flame_01");
    ArmatureInstance* flame = instance.getChild(slot, 0);
    ASSERT_NE(flame, nullptr);
    EXPECT_EQ(flame->getArmature().getData().name, "flame_01");
    // The test never calls play(): the nested armature is already running once the board's
    // instance has been built.
    EXPECT_TRUE(flame->getAnimation().isPlaying());
    EXPECT_EQ(flame->getAnimation().getLastAnimationName(), "idle");
    const engine::ArmatureData& flameData = flame->getArmature().getData();
    EXPECT_EQ(flameData.slots[size_t(flameData.findSlot("b2"))].blendMode, engine::SlotBlendMode::Add);

    // The flame's 3-frame loop runs on while the board's 50 frames go by;
    // its b2 bone shrinks to half over the loop.
    const int b2 = flame->getArmature().getData().findBone("b2");
    // The length of the x axis is the bone's scale along x, whatever its rotation. Comparing a
    // ratio below makes the starting size irrelevant.
    const float before = std::hypot(flame->getArmature().getBoneWorld(b2).a, flame->getArmature().getBoneWorld(b2).b);
    // Only the board is advanced; the flame's clock moves along with it. At 24 frames a second
    // this is 1.5 frames, half of the flame's loop, where a scale going evenly from 1 to 0.5
    // stands at 0.75.
    instance.advanceTime(1.5f / 24);
    EXPECT_NEAR(flame->getAnimation().getCurrentFrame(), 1.5, 1e-4);
    const float after = std::hypot(flame->getArmature().getBoneWorld(b2).a, flame->getArmature().getBoneWorld(b2).b);
    EXPECT_NEAR(after / before, 0.75, 1e-3);
    // Two more frames make 3.5 in total, which is 0.5 into the second round of the 3-frame loop.
    instance.advanceTime(2.0f / 24);
    EXPECT_NEAR(flame->getAnimation().getCurrentFrame(), 0.5, 1e-4); // wrapped
}

} // namespace
