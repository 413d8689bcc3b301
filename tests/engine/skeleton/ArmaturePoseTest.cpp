// Worked examples of how bones are combined: what a bone takes on of its
// parent, IK constraints of one and two bones, deformed and skinned meshes,
// and timelines with their own speed and phase. Files are in y-down space:
// a quarter turn (skX = skY = 90) takes the x axis to (0, 1).
#include <cmath>

#include <gtest/gtest.h>

#include "engine/skeleton/Armature.h"
#include "engine/skeleton/SkeletonParser.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::AffineTransform;
using engine::Armature;
using engine::SkeletonParser;
using engine::Vec2;

std::shared_ptr<engine::SkeletonData> parse(const std::string& json)
{
    testsupport::LogCapture capture;
    auto skeleton = SkeletonParser::parse(json, "pose_ske.json");
    EXPECT_TRUE(skeleton) << (capture.lines().empty() ? "" : capture.lines().front());
    return skeleton;
}

testing::AssertionResult matrixNear(const AffineTransform& got, const AffineTransform& want, float tolerance = 1e-4f)
{
    const float g[] = {got.a, got.b, got.c, got.d, got.tx, got.ty};
    const float w[] = {want.a, want.b, want.c, want.d, want.tx, want.ty};
    for (int i = 0; i < 6; ++i)
        if (std::fabs(g[i] - w[i]) > tolerance)
            return testing::AssertionFailure() << "got {" << g[0] << ", " << g[1] << ", " << g[2] << ", " << g[3]
                                               << ", " << g[4] << ", " << g[5] << "}, want {" << w[0] << ", " << w[1]
                                               << ", " << w[2] << ", " << w[3] << ", " << w[4] << ", " << w[5] << "}";
    return testing::AssertionSuccess();
}

struct Inheritance {
    const char* what;
    const char* version;
    const char* parent; // the parent bone's transform
    const char* child;  // the child's members besides name and parent
    AffineTransform world;
};

class InheritanceTest : public testing::TestWithParam<Inheritance> {};

TEST_P(InheritanceTest, ChildWorldTransform)
{
    const Inheritance& c = GetParam();
    auto skeleton = parse(std::string(R"({"version": ")") + c.version + R"(", "armature": [{"name": "a", "bone": [
        {"name": "parent", "transform": )" +
                          c.parent + R"(},
        {"name": "child", "parent": "parent", )" +
                          c.child + "}]}]}");
    ASSERT_TRUE(skeleton);
    Armature armature(skeleton, skeleton->armatures[0], nullptr);
    EXPECT_TRUE(matrixNear(armature.getBoneWorld(1), c.world)) << c.what;
}

// The parent stands at (10, 0), turned a quarter, scaled 2 along its x axis
// and 3 along its y axis: its axes are (0, 2) and (-3, 0).
constexpr const char* kTurnedScaled = R"({"x": 10, "skX": 90, "skY": 90, "scX": 2, "scY": 3})";
// The child 5 along the parent's x axis ends up at (10, 10) whatever it inherits.

INSTANTIATE_TEST_SUITE_P(
    Examples, InheritanceTest,
    testing::Values(Inheritance{"everything", "5.5", kTurnedScaled, R"("transform": {"x": 5})", {0, 2, -3, 0, 10, 10}},
                    Inheritance{"no scale: the parent's direction at unit size",
                                "5.5",
                                kTurnedScaled,
                                R"("inheritScale": false, "transform": {"x": 5})",
                                {0, 1, -1, 0, 10, 10}},
                    Inheritance{"no rotation: the parent's scale along the parent's axes, unturned",
                                "5.5",
                                kTurnedScaled,
                                R"("inheritRotation": false, "transform": {"x": 5})",
                                {3, 0, 0, 2, 10, 10}},
                    Inheritance{"neither: only placed by the parent",
                                "5.5",
                                kTurnedScaled,
                                R"("inheritScale": false, "inheritRotation": false, "transform": {"x": 5})",
                                {1, 0, 0, 1, 10, 10}},
                    Inheritance{"no translation: placed in armature space",
                                "5.5",
                                kTurnedScaled,
                                R"("inheritTranslation": false, "transform": {"x": 5})",
                                {0, 2, -3, 0, 5, 0}},
                    Inheritance{"a root shrunk to nothing keeps its non-scaling children whole",
                                "5.5",
                                R"({"scX": 0.0001, "scY": 0.0001})",
                                R"("inheritScale": false, "transform": {"x": 300, "scX": 2})",
                                {2, 0, 0, 1, 0.03f, 0}},
                    // A mirrored parent (scX -1) and a child turned 30 degrees that does
                    // not inherit scale: newer files mirror the child with its parent...
                    Inheritance{"mirrored parent, newer file",
                                "5.5",
                                R"({"scX": -1})",
                                R"("inheritScale": false, "transform": {"skX": 30, "skY": 30})",
                                {-0.8660254f, 0.5f, 0.5f, 0.8660254f, 0, 0}},
                    // ...older ones only add the parent's angle (here 0), as drawn by the
                    // runtime they were made for.
                    Inheritance{"mirrored parent, 4.5 file",
                                "4.5",
                                R"({"scX": -1})",
                                R"("inheritScale": false, "transform": {"skX": 30, "skY": 30})",
                                {0.8660254f, 0.5f, -0.5f, 0.8660254f, 0, 0}},
                    Inheritance{"mirrored turned parent, 4.5 file: angles add up",
                                "4.5",
                                R"({"skX": 90, "skY": 90, "scX": -1})",
                                R"("inheritScale": false, "transform": {"x": 5, "skX": 30, "skY": 30})",
                                {-0.5f, 0.8660254f, -0.8660254f, -0.5f, 0, -5}}),
    [](const testing::TestParamInfo<Inheritance>& info) {
        std::string name;
        for (const char* c = info.param.what; *c && *c != ':'; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// Bones for IK: "upper" from the origin along x (length 10), "lower" at its
// tip (length 10), and a target placed by the case.
std::shared_ptr<engine::SkeletonData> ikSkeleton(const std::string& target, const std::string& ik)
{
    return parse(R"({"armature": [{"name": "a", "bone": [
        {"name": "root"},
        {"name": "upper", "parent": "root", "length": 10},
        {"name": "lower", "parent": "upper", "length": 10, "transform": {"x": 10}},
        {"name": "target", "parent": "root", "transform": )" +
                 target + R"(}],
        "ik": [)" +
                 ik + "]}]}");
}

Vec2 origin(const AffineTransform& m)
{
    return {m.tx, m.ty};
}

// The bone's tip: its length along its x axis.
Vec2 tip(const Armature& armature, int bone)
{
    const AffineTransform& m = armature.getBoneWorld(bone);
    return m.apply(Vec2{armature.getData().bones[size_t(bone)].length, 0});
}

TEST(IkTest, OneBoneTurnsToPointAtItsTarget)
{
    struct Case {
        const char* ik;
        float angle; // degrees of lower's x axis afterwards
    };
    const Case cases[] = {
        {R"({"bone": "lower", "target": "target"})", 90},
        {R"({"bone": "lower", "target": "target", "weight": 0.5})", 45},
        {R"({"bone": "lower", "target": "target", "weight": 0})", 0},
    };
    for (const Case& c : cases) {
        auto skeleton = ikSkeleton(R"({"x": 10, "y": 30})", c.ik);
        ASSERT_TRUE(skeleton);
        Armature armature(skeleton, skeleton->armatures[0], nullptr);
        const AffineTransform& lower = armature.getBoneWorld(2);
        EXPECT_NEAR(std::atan2(lower.b, lower.a) * 180 / 3.14159265, c.angle, 1e-3) << c.ik;
        EXPECT_NEAR(std::hypot(lower.a, lower.b), 1, 1e-5) << c.ik; // turned, not stretched
        EXPECT_NEAR(lower.tx, 10, 1e-4) << c.ik;                    // about its own origin
    }
}

TEST(IkTest, TwoBonesBendAtTheJointToReachTheTarget)
{
    struct Case {
        const char* what;
        const char* target;
        bool bendPositive;
        Vec2 joint;
        Vec2 reach; // where the lower bone's tip ends up
    };
    const Case cases[] = {
        // The target 10 right and 10 down: the joint is at (10, 0) or (0, 10).
        {"bending one way", R"({"x": 10, "y": 10})", true, {10, 0}, {10, 10}},
        {"bending the other", R"({"x": 10, "y": 10})", false, {0, 10}, {10, 10}},
        // Out of reach, the chain stretches straight towards it.
        {"out of reach", R"({"x": 0, "y": -100})", true, {0, -10}, {0, -20}},
    };
    for (const Case& c : cases) {
        auto skeleton = ikSkeleton(c.target, std::string(R"({"bone": "lower", "target": "target", "chain": 1,
            "bendPositive": )") + (c.bendPositive ? "true" : "false") +
                                                 "}");
        ASSERT_TRUE(skeleton);
        Armature armature(skeleton, skeleton->armatures[0], nullptr);
        Vec2 joint = origin(armature.getBoneWorld(2));
        Vec2 end = tip(armature, 2);
        EXPECT_NEAR(joint.x, c.joint.x, 1e-3) << c.what;
        EXPECT_NEAR(joint.y, c.joint.y, 1e-3) << c.what;
        EXPECT_NEAR(end.x, c.reach.x, 1e-3) << c.what;
        EXPECT_NEAR(end.y, c.reach.y, 1e-3) << c.what;
    }
}

TEST(IkTest, AnimationsBlendTheWeightAndSwitchTheBend)
{
    // The two-bone chain towards (10, 10): fully reaching and bending one
    // way at frame 10, not reaching at all at frame 0.
    auto skeleton = parse(R"({"armature": [{"name": "a", "bone": [
        {"name": "root"},
        {"name": "upper", "parent": "root", "length": 10},
        {"name": "lower", "parent": "upper", "length": 10, "transform": {"x": 10}},
        {"name": "target", "parent": "root", "transform": {"x": 10, "y": 10}}],
        "ik": [{"name": "leg", "bone": "lower", "target": "target", "chain": 1}],
        "animation": [{"name": "m", "duration": 10, "ik": [{"name": "leg", "frame": [
            {"duration": 10, "tweenEasing": 0, "weight": 0},
            {"duration": 0, "weight": 1, "bendPositive": false}]}]}]}]})");
    ASSERT_TRUE(skeleton);
    const engine::ArmatureData& data = skeleton->armatures[0];
    Armature armature(skeleton, data, nullptr);
    armature.applyAnimation(data.animations[0], 0);
    EXPECT_NEAR(tip(armature, 2).x, 20, 1e-3); // the rest pose: straight along x
    EXPECT_NEAR(tip(armature, 2).y, 0, 1e-3);
    armature.applyAnimation(data.animations[0], 10);
    EXPECT_NEAR(origin(armature.getBoneWorld(2)).x, 0, 1e-3); // bent the other way from the set-up bend
    EXPECT_NEAR(origin(armature.getBoneWorld(2)).y, 10, 1e-3);
    EXPECT_NEAR(tip(armature, 2).x, 10, 1e-3);
    EXPECT_NEAR(tip(armature, 2).y, 10, 1e-3);
    // Half way the first key's bend still holds (the joint stays at (10, 0))
    // and the lower bone has turned half way towards the target.
    armature.applyAnimation(data.animations[0], 5);
    EXPECT_NEAR(origin(armature.getBoneWorld(2)).x, 10, 1e-3);
    const AffineTransform& lower = armature.getBoneWorld(2);
    EXPECT_NEAR(std::atan2(lower.b, lower.a) * 180 / 3.14159265, 45, 1e-2);
    armature.setToSetupPose(); // the file's own weight and bend
    EXPECT_NEAR(origin(armature.getBoneWorld(2)).x, 10, 1e-3);
    EXPECT_NEAR(tip(armature, 2).y, 10, 1e-3);
}

TEST(IkTest, BonesHangingFromTheChainFollowIt)
{
    auto skeleton = parse(R"({"armature": [{"name": "a", "bone": [
        {"name": "arm", "length": 10},
        {"name": "hand", "parent": "arm", "transform": {"x": 10}},
        {"name": "target", "transform": {"y": -20}}],
        "ik": [{"bone": "arm", "target": "target"}]}]})");
    ASSERT_TRUE(skeleton);
    Armature armature(skeleton, skeleton->armatures[0], nullptr);
    // The arm now points up (y -), so the hand at its tip is at (0, -10).
    EXPECT_TRUE(matrixNear(armature.getBoneWorld(1), {0, -1, 1, 0, 0, -10}));
}

// A triangle mesh on bone "b" at (100, 0), its display moved 5 along x; an
// animation moves its second vertex from (+1, +2) to (+3, +4) over 10 frames.
constexpr const char* kMeshSkeleton = R"({"armature": [{"name": "a",
    "bone": [{"name": "b", "transform": {"x": 100}}],
    "slot": [{"name": "s", "parent": "b"}],
    "skin": [{"slot": [{"name": "s", "display": [{"type": "mesh", "name": "m", "transform": {"x": 5},
        "vertices": [0, 0, 10, 0, 0, 10], "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2]}]}]}],
    "animation": [{"name": "wobble", "duration": 10, "ffd": [{"name": "m", "slot": "s", "frame": [
        {"duration": 10, "tweenEasing": 0, "offset": 2, "vertices": [1, 2]},
        {"duration": 0, "offset": 2, "vertices": [3, 4]}]}]}]}]})";

TEST(MeshTest, DeformKeysMoveVerticesAndBlend)
{
    auto skeleton = parse(kMeshSkeleton);
    ASSERT_TRUE(skeleton);
    const engine::ArmatureData& data = skeleton->armatures[0];
    Armature armature(skeleton, data, data.findSkin(""));
    std::vector<Vec2> vertices;
    struct Row {
        double frame;
        Vec2 second;
    };
    const Row rows[] = {{0, {116, 2}}, {5, {117, 3}}, {10, {118, 4}}};
    for (const Row& row : rows) {
        armature.applyAnimation(data.animations[0], row.frame);
        ASSERT_TRUE(armature.getSlotMeshVertices(0, vertices));
        ASSERT_EQ(vertices.size(), 3u);
        EXPECT_NEAR(vertices[0].x, 105, 1e-4) << row.frame; // untouched by the offsets
        EXPECT_NEAR(vertices[1].x, row.second.x, 1e-4) << row.frame;
        EXPECT_NEAR(vertices[1].y, row.second.y, 1e-4) << row.frame;
        EXPECT_NEAR(vertices[2].y, 10, 1e-4) << row.frame;
    }
    // The set-up pose has no offsets.
    armature.setToSetupPose();
    ASSERT_TRUE(armature.getSlotMeshVertices(0, vertices));
    EXPECT_NEAR(vertices[1].x, 115, 1e-4);
    EXPECT_NEAR(vertices[1].y, 0, 1e-4);
}

TEST(MeshTest, SkinnedVerticesFollowTheirWeightedBones)
{
    // One vertex at the origin, pulled half by "still" (where it was bound)
    // and half by "moved", bound at (10, 0) but now standing at (10, 20).
    auto skeleton = parse(R"({"armature": [{"name": "a",
        "bone": [{"name": "still"}, {"name": "moved", "transform": {"x": 10, "y": 20}}],
        "slot": [{"name": "s", "parent": "still"}],
        "skin": [{"slot": [{"name": "s", "display": [{"type": "mesh", "name": "m", "transform": {"x": 500},
            "vertices": [0, 0, 4, 0, 0, 4], "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
            "weights": [2, 0, 0.5, 1, 0.5, 1, 0, 1, 1, 1, 1],
            "slotPose": [1, 0, 0, 1, 0, 0], "bonePose": [0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 10, 0]}]}]}],
        "animation": [{"name": "push", "duration": 1, "ffd": [{"name": "m", "slot": "s", "frame": [
            {"vertices": [2, 0]}]}]}]}]})");
    ASSERT_TRUE(skeleton);
    const engine::ArmatureData& data = skeleton->armatures[0];
    Armature armature(skeleton, data, data.findSkin(""));
    std::vector<Vec2> vertices;
    ASSERT_TRUE(armature.getSlotMeshVertices(0, vertices));
    // Skinned meshes ignore their display transform: bones alone place them.
    EXPECT_NEAR(vertices[0].x, 0, 1e-4);
    EXPECT_NEAR(vertices[0].y, 10, 1e-4);
    EXPECT_NEAR(vertices[1].x, 4, 1e-4); // pulled by "still" alone
    EXPECT_NEAR(vertices[1].y, 0, 1e-4);
    EXPECT_NEAR(vertices[2].y, 24, 1e-4); // pulled by "moved" alone
    // A deform offset moves the vertex in the space it was bound in.
    armature.applyAnimation(data.animations[0], 0);
    ASSERT_TRUE(armature.getSlotMeshVertices(0, vertices));
    EXPECT_NEAR(vertices[0].x, 2, 1e-4);
    EXPECT_NEAR(vertices[0].y, 10, 1e-4);
}

TEST(TimelineTimingTest, TimelinesWithTheirOwnSpeedAndPhase)
{
    // x runs 0 to 10 over the 10 frames of the animation, linearly.
    auto withTiming = [](const std::string& timing) {
        return parse(R"({"armature": [{"name": "a", "bone": [{"name": "b"}], "animation": [{"name": "m",
            "duration": 10, "bone": [{"name": "b", )" +
                     timing + R"( "translateFrame": [
                {"duration": 10, "tweenEasing": 0}, {"duration": 0, "x": 10}]}]}]}]})");
    };
    struct Case {
        const char* timing;
        double frame;
        float x;
    };
    const Case cases[] = {
        {"", 4, 4},
        {R"("scale": 0.5,)", 2, 4},  // twice as fast...
        {R"("scale": 0.5,)", 7, 4},  // ...so it runs twice a loop
        {R"("offset": 0.5,)", 0, 5}, // starts half way through
        {R"("offset": 0.5,)", 6, 1}, // and wraps round
        {R"("scale": 2,)", 8, 4},
    };
    for (const Case& c : cases) {
        auto skeleton = withTiming(c.timing);
        ASSERT_TRUE(skeleton);
        const engine::ArmatureData& data = skeleton->armatures[0];
        Armature armature(skeleton, data, nullptr);
        armature.applyAnimation(data.animations[0], c.frame);
        EXPECT_NEAR(armature.getBoneWorld(0).tx, c.x, 1e-4) << c.timing << " at " << c.frame;
    }
}

} // namespace
