/*
 * Checks how SkeletonParser turns skeleton JSON into armature data, and what it logs when it
 * cannot. Valid text comes back as a skeleton whose bones, slots and timelines refer to each other
 * by index; several tests then pose an Armature built from it, because world positions and drawing
 * order show whether the values were understood. Text that can be played only in part still gives
 * a skeleton, with the gaps noted in the log. Refused text gives a null result and a single log
 * line naming the file, which a table of malformed inputs at the end checks case by case.
 */
#include "engine/skeleton/SkeletonParser.h"

#include <gtest/gtest.h>

#include "engine/skeleton/Armature.h"
#include "tests/engine/skeleton/SampleSkeleton.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::SkeletonParser;
using engine::TweenEasing;

TEST(SkeletonParserTest, ReadsTheSampleSkeleton)
{
    // The capture has to exist before parse runs to see its messages. An empty log afterwards
    // means the parser had nothing to report about the sample.
    testsupport::LogCapture capture;
    auto skeleton = SkeletonParser::parse(skeletontest::readData("sample_ske.json"), "sample_ske.json");
    ASSERT_TRUE(skeleton);
    // gtest evaluates the streamed text just when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
    EXPECT_EQ(skeleton->name, "sample");
    ASSERT_EQ(skeleton->getArmatureNames(), std::vector<std::string>{"roller"});
    const engine::ArmatureData& armature = skeleton->armatures[0];
    EXPECT_EQ(armature.frameRate, 24);

    ASSERT_EQ(armature.bones.size(), 3u);
    // A parent is an index into bones, and -1 marks a bone without one. Finding the bones by name
    // keeps these checks independent of the order in which they are stored.
    EXPECT_EQ(armature.bones[armature.findBone("hand")].parent, armature.findBone("arm"));
    EXPECT_EQ(armature.bones[armature.findBone("arm")].parent, armature.findBone("root"));
    EXPECT_EQ(armature.bones[armature.findBone("root")].parent, -1);
    EXPECT_EQ(armature.bones[armature.findBone("arm")].transform.x, 100);
    EXPECT_EQ(armature.bones[armature.findBone("arm")].transform.scaleX, 1); // absent scale is 1

    ASSERT_EQ(armature.slots.size(), 3u);
    EXPECT_EQ(armature.slots[0].name, "body");
    EXPECT_EQ(armature.slots[1].name, "tip");
    EXPECT_EQ(armature.slots[2].name, "flag");
    EXPECT_EQ(armature.slots[1].bone, armature.findBone("hand"));

    const engine::SkinData* skin = armature.findSkin("");
    ASSERT_NE(skin, nullptr);
    // slotDisplays is indexed by slot and then by display, in the order of armature.slots: [0][1]
    // is the second display of body and [2][0] the first of flag.
    ASSERT_EQ(skin->slotDisplays[0].size(), 2u);
    EXPECT_EQ(skin->slotDisplays[0][1].name, "stick_flat");
    EXPECT_EQ(skin->slotDisplays[0][1].transform.x, 20);
    EXPECT_EQ(skin->slotDisplays[2][0].name, "flag"); // "path" wins over "name"

    ASSERT_EQ(armature.animations.size(), 2u);
    const engine::AnimationData* roll = armature.findAnimation("roll");
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->duration, 143);
    EXPECT_EQ(roll->playTimes, 0);
    ASSERT_EQ(roll->bones.size(), 3u);
    // A key's start is the sum of the durations before it. The last key starts at 143, the full
    // length of the animation, so it marks the end value and has no frames of its own.
    const auto& translateKeys = roll->bones[0].translate.getKeys();
    ASSERT_EQ(translateKeys.size(), 3u);
    EXPECT_EQ(translateKeys[1].start, 100);
    EXPECT_EQ(translateKeys[2].start, 143);
    EXPECT_EQ(translateKeys[0].easing.getKind(), TweenEasing::Kind::Linear);
    EXPECT_EQ(translateKeys[1].easing.getKind(), TweenEasing::Kind::Step);                  // no tweenEasing
    EXPECT_EQ(roll->bones[2].scale.getKeys()[1].easing.getKind(), TweenEasing::Kind::Step); // null
    EXPECT_EQ(roll->bones[2].scale.getKeys()[2].value.x, 1); // absent scale key value is 1
    // Display values index the slot's list of displays. body has displays 0 and 1, so -1 selects
    // neither.
    EXPECT_EQ(roll->slots[0].display.getKeys()[2].value, -1);
    EXPECT_FLOAT_EQ(roll->slots[1].color.getKeys()[1].value.alphaMultiplier, 0.5f);
    EXPECT_FLOAT_EQ(roll->slots[1].color.getKeys()[1].value.greenMultiplier, 1.0f);
}

TEST(SkeletonParserTest, PosesParentsBeforeChildrenWhateverTheFileOrder)
{
    // The list runs child first, so posing the bones in file order would combine tip with a mid
    // that has no world transform yet.
    auto skeleton = SkeletonParser::parse(R"({"armature": [{"name": "a", "bone": [
        {"name": "tip", "parent": "mid", "transform": {"x": 5}},
        {"name": "mid", "parent": "base", "transform": {"x": 10, "skX": 90, "skY": 90}},
        {"name": "base", "transform": {"y": 7}}]}]})");
    ASSERT_TRUE(skeleton);
    const engine::ArmatureData& data = skeleton->armatures[0];
    // boneOrder gives the order of posing and leaves the bones where they were: base is index 2,
    // mid 1 and tip 0, and getBoneWorld below still takes those file indices.
    ASSERT_EQ(data.boneOrder, (std::vector<int>{2, 1, 0}));
    engine::Armature armature(skeleton, data, nullptr);
    // mid turns a quarter clockwise (y down), so tip's 5 along x goes down.
    engine::Vec2 tip = armature.getBoneWorld(0).apply(engine::Vec2{0, 0});
    // base sits at (0, 7), mid adds 10 along x to reach (10, 7), and tip's 5 turned downwards
    // gives (10, 12). Applying the transform to (0, 0) yields the bone's own origin.
    EXPECT_NEAR(tip.x, 10, 1e-4);
    EXPECT_NEAR(tip.y, 12, 1e-4);
}

TEST(SkeletonParserTest, ReadsEasingsAndCurves)
{
    testsupport::LogCapture capture;
    // One timeline holds all four easing cases, so a key's index below is its position in this
    // list. Curves of 4 and of 10 numbers are read; one of 3 is not.
    auto skeleton = SkeletonParser::parse(R"({"armature": [{"name": "a", "bone": [{"name": "b"}],
        "animation": [{"name": "m", "duration": 4, "bone": [{"name": "b", "translateFrame": [
            {"duration": 1, "curve": [0.5, 0, 0.5, 1]},
            {"duration": 1, "tweenEasing": -1},
            {"duration": 1, "curve": [0.5, 0, 0.5]},
            {"duration": 1, "tweenEasing": 0, "curve": [0.1, 0.1, 0.2, 0.2, 0.5, 0.5, 0.7, 0.7, 0.9, 0.9]}
        ]}]}]}]})");
    ASSERT_TRUE(skeleton);
    const auto& keys = skeleton->armatures[0].animations[0].bones[0].translate.getKeys();
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].easing.getKind(), TweenEasing::Kind::Curve);
    EXPECT_EQ(keys[1].easing.getKind(), TweenEasing::Kind::Eased);
    // The value of tweenEasing is kept with its sign as the amount. A value of 0 gives Linear
    // instead, as the test of older exports shows.
    EXPECT_EQ(keys[1].easing.getAmount(), -1);
    // A curve we cannot read keeps the motion, linearly, and says so.
    EXPECT_EQ(keys[2].easing.getKind(), TweenEasing::Kind::Linear);
    EXPECT_TRUE(capture.contains("curves of 3 numbers"));
    // "curve" takes precedence over "tweenEasing".
    EXPECT_EQ(keys[3].easing.getKind(), TweenEasing::Kind::Curve);
}

TEST(SkeletonParserTest, ReadsTheFrameListsOfOlderExports)
{
    // 4.5 and 5.0 keep every bone key, and every slot key, in one "frame"
    // list; 4.5 writes "NaN" for no tween, 5.0 null. The animation's "scale"
    // stretches it in time.
    auto skeleton = SkeletonParser::parse(R"({"version": "4.5", "armature": [{"name": "a",
        "bone": [{"name": "b", "transform": {"x": 3}}],
        "slot": [{"name": "s", "parent": "b", "displayIndex": 1}],
        "animation": [{"name": "m", "duration": 4, "scale": 3, "bone": [{"name": "b", "frame": [
            {"duration": 1, "tweenEasing": "NaN", "transform": {"x": 2, "skX": 30, "skY": 10}},
            {"duration": 1, "tweenEasing": null, "tweenRotate": 2, "transform": {"scX": 0.5}},
            {"duration": 1, "tweenEasing": 0, "transform": {}},
            {"duration": 1, "curve": [0.5, 0, 0.5, 1], "tweenEasing": null, "transform": {"y": -4}}]}],
        "slot": [{"name": "s", "frame": [
            {"duration": 2, "tweenEasing": "NaN"},
            {"duration": 2, "displayIndex": -1, "color": {"aM": 50}}]}]}]}]})",
                                          "old_ske.json");
    ASSERT_TRUE(skeleton);
    const engine::AnimationData& m = skeleton->armatures[0].animations[0];
    // The file says 4 frames and a scale of 3, so the animation lasts 12, and key starts and
    // durations stretch by the same factor.
    EXPECT_EQ(m.duration, 12);
    ASSERT_EQ(m.bones.size(), 1u);
    const auto& translate = m.bones[0].translate.getKeys();
    const auto& rotate = m.bones[0].rotate.getKeys();
    const auto& scale = m.bones[0].scale.getKeys();
    // Each of the four frames becomes a key on all three channels, even where its transform lacks
    // that channel's members. Those take the neutral value: the first frame has no scale, so its
    // scale key reads 1, and the third frame's empty transform still makes a key.
    ASSERT_EQ(translate.size(), 4u);
    ASSERT_EQ(rotate.size(), 4u);
    ASSERT_EQ(scale.size(), 4u);
    EXPECT_EQ(translate[1].start, 3); // stretched three times
    EXPECT_EQ(translate[3].start, 9);
    EXPECT_EQ(translate[3].duration, 3);
    EXPECT_EQ(translate[0].value.x, 2); // offsets from the set-up pose
    EXPECT_EQ(translate[3].value.y, -4);
    // With skX 30 and skY 10, rotate takes skY and skew the difference, 30 - 10 = 20, so the two
    // together give back skX.
    EXPECT_EQ(rotate[0].value.rotate, 10); // the x axis turns by skY...
    EXPECT_EQ(rotate[0].value.skew, 20);   // ...the y axis by skX
    EXPECT_EQ(rotate[1].value.clockwise, 2);
    EXPECT_EQ(scale[1].value.x, 0.5f);
    EXPECT_EQ(scale[0].value.x, 1);
    EXPECT_EQ(translate[0].easing.getKind(), TweenEasing::Kind::Step);
    EXPECT_EQ(translate[1].easing.getKind(), TweenEasing::Kind::Step);
    EXPECT_EQ(translate[2].easing.getKind(), TweenEasing::Kind::Linear);
    // The curve counts even beside a null tweenEasing, which on its own means Step, as in the
    // second key.
    EXPECT_EQ(translate[3].easing.getKind(), TweenEasing::Kind::Curve);

    ASSERT_EQ(m.slots.size(), 1u);
    const auto& display = m.slots[0].display.getKeys();
    const auto& color = m.slots[0].color.getKeys();
    ASSERT_EQ(display.size(), 2u);
    EXPECT_EQ(display[0].value, 0); // a key without an index shows the first display
    EXPECT_EQ(display[1].value, -1);
    ASSERT_EQ(color.size(), 2u);
    // Colour multipliers are percentages in the file, so aM 50 becomes 0.5.
    EXPECT_FLOAT_EQ(color[1].value.alphaMultiplier, 0.5f);

    // Posed: frame 1 of 12 is still the first key, held.
    engine::Armature armature(skeleton, skeleton->armatures[0], nullptr);
    // The set-up x of 3 plus the first key's offset of 2 gives 5. Without the stretch the second
    // key would already start at frame 1 and, having no x of its own, would give 3.
    armature.applyAnimation(m, 1);
    EXPECT_NEAR(armature.getBoneWorld(0).tx, 5, 1e-4);
}

TEST(SkeletonParserTest, OlderExportsDrawSlotsInTheirZOrder)
{
    auto skeleton = SkeletonParser::parse(R"({"version": "5.0", "armature": [{"name": "a", "bone": [{"name": "b"}],
        "slot": [{"name": "top", "parent": "b", "z": 2}, {"name": "bottom", "parent": "b", "z": 0},
                 {"name": "middle", "parent": "b", "z": 1}, {"name": "also middle", "parent": "b", "z": 1}],
        "skin": [{"slot": [{"name": "top", "display": [{"name": "t"}]}]}],
        "animation": [{"name": "m", "slot": [{"name": "top", "frame": [{"displayIndex": -1}]}]}]}]})");
    ASSERT_TRUE(skeleton);
    const engine::ArmatureData& a = skeleton->armatures[0];
    std::vector<std::string> order;
    for (const engine::SlotData& slot : a.slots)
        order.push_back(slot.name);
    // Slots are ordered by rising z, and equal values keep the file's order, so middle stays ahead
    // of also middle.
    EXPECT_EQ(order, (std::vector<std::string>{"bottom", "middle", "also middle", "top"}));
    // Skins and timelines still find the slot they name.
    EXPECT_EQ(a.skins[0].slotDisplays[3][0].name, "t");
    // top comes first in the file but fourth after sorting, hence index 3. A timeline that kept
    // the file's index 0 would drive bottom instead.
    EXPECT_EQ(a.animations[0].slots[0].slot, 3);
}

TEST(SkeletonParserTest, ZOrderKeysMoveSlotsUpAndDownTheDrawingOrder)
{
    testsupport::LogCapture capture;
    // A zOrder list holds pairs of slot index and places to move, counted from the set-up order.
    // [0, 2] puts s0 at 0 + 2 = 2; [1, -1, 3, -2] puts s1 at 1 - 1 = 0 and s3 at 3 - 2 = 1. Slots
    // that are not listed take the free places.
    auto skeleton = SkeletonParser::parse(R"({"armature": [{"name": "a", "bone": [{"name": "b"}],
        "slot": [{"name": "s0", "parent": "b"}, {"name": "s1", "parent": "b"}, {"name": "s2", "parent": "b"},
                 {"name": "s3", "parent": "b"}],
        "animation": [{"name": "m", "duration": 4, "zOrder": {"frame": [
            {"duration": 1, "zOrder": [0, 2]},
            {"duration": 1, "zOrder": [1, -1, 3, -2]},
            {"duration": 1},
            {"duration": 1, "zOrder": [2, 5]}]}}]}]})",
                                          "z_ske.json");
    ASSERT_TRUE(skeleton);
    const engine::ArmatureData& a = skeleton->armatures[0];
    engine::Armature armature(skeleton, a, nullptr);
    // order lists slot indices by their place in the drawing order, so {1, 2, 0, 3} means that s0
    // stands third.
    struct Row {
        double frame;
        std::vector<int> order;
    };
    const Row rows[] = {
        {0, {1, 2, 0, 3}}, // s0 two places up, the others close ranks below it
        {1, {1, 3, 0, 2}}, // s1 one down, s3 two down, s0 and s2 fill the rest in order
        {2, {0, 1, 2, 3}}, // a key without moves is the set-up order
        {3, {0, 1, 2, 3}}, // s2 cannot go five places up: set-up order, and a note
    };
    for (const Row& row : rows) {
        // One armature goes through all the rows, so the set-up order at frame 2 also shows that
        // the moves of frame 1 do not linger.
        armature.applyAnimation(a.animations[0], row.frame);
        EXPECT_EQ(armature.getDrawOrder(), row.order) << "frame " << row.frame;
    }
    // Moving s2 to 2 + 5 = 7 leaves the places 0 to 3. The capture has been open since before
    // parse, so the note counts whether parsing or posing writes it.
    EXPECT_TRUE(capture.contains("zOrder keys that do not fit the slots"));
    armature.setToSetupPose();
    EXPECT_EQ(armature.getDrawOrder(), (std::vector<int>{0, 1, 2, 3}));
}

TEST(SkeletonParserTest, RefusesOlderFormatsAndArmatureSpaceFiles)
{
    struct Case {
        const char* top;
        const char* logged; // "" when the file is read
    };
    // The line falls between 4.0, which is refused, and 4.5, which is read. A newer 5.6 is read
    // without a message when its compatibleVersion is 5.5, and isGlobal refuses a file when it is
    // 1 but not when it is 0.
    const Case cases[] = {
        {R"("version": "2.3")", "format version 2.3 is not supported"},
        {R"("version": "3.0")", "format version 3.0 is not supported"},
        {R"("version": "4.0")", "format version 4.0 is not supported"},
        {R"("version": "4.5")", ""},
        {R"("version": "5.0")", ""},
        {R"("version": "5.5")", ""},
        {R"("version": "5.6", "compatibleVersion": "5.5")", ""},
        {R"("version": "4.5", "isGlobal": 1)", "\"isGlobal\""},
        {R"("version": "5.0", "isGlobal": 0)", ""},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture capture;
        // top is pasted in as the first members of the object, so it must not be empty or end in a
        // comma.
        auto skeleton =
            SkeletonParser::parse(std::string("{") + c.top + R"(, "armature": [{"name": "a"}]})", "versioned_ske.json");
        if (*c.logged) {
            EXPECT_FALSE(skeleton) << c.top;
            // This has to be an ASSERT because the message below indexes the first line. When it
            // fails it ends the whole test, so later cases are not tried.
            ASSERT_EQ(capture.lines().size(), 1u) << c.top;
            EXPECT_TRUE(capture.contains("versioned_ske.json")) << c.top;
            EXPECT_TRUE(capture.contains(c.logged)) << c.top << ": " << capture.lines()[0];
        } else {
            EXPECT_TRUE(skeleton) << c.top;
            EXPECT_TRUE(capture.lines().empty()) << c.top;
        }
    }
}

TEST(SkeletonParserTest, NamesWhatItPlaysWithoutInOneLineAndPlaysTheRest)
{
    testsupport::LogCapture capture;
    // Parts that cannot be played sit beside parts that can: multiply beside add, a path display
    // beside a picture, IK beside a plain translate timeline.
    auto skeleton = SkeletonParser::parse(R"({"version": "5.5", "armature": [{"name": "a",
        "bone": [{"name": "b"}, {"name": "c", "parent": "b"}, {"name": "d", "parent": "c"}],
        "slot": [{"name": "s", "parent": "b", "blendMode": "multiply"}, {"name": "t", "parent": "b", "blendMode": "multiply"},
                 {"name": "u", "parent": "b", "blendMode": "add"}],
        "skin": [{"slot": [{"name": "s", "display": [{"type": "path", "name": "p"}, {"name": "picture"}]}]}],
        "ik": [{"bone": "d", "target": "b", "chain": 2}],
        "animation": [{"name": "m", "duration": 10,
            "ik": [{"name": "reach", "frame": [{"duration": 10, "weight": 0.5}]}],
            "bone": [{"name": "b", "translateFrame": [{"duration": 10, "tweenEasing": 0}, {"duration": 0, "x": 10}]}]}]}]})",
                                          "partly_ske.json");
    ASSERT_TRUE(skeleton);
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string& line = capture.lines()[0];
    EXPECT_NE(line.find("partly_ske.json"), std::string::npos) << line;
    // Two slots use multiply, yet it is listed once. A chain of 1 covers a bone and its parent, so
    // the chain of 2 from d takes in c and b as well, three bones in all.
    EXPECT_EQ(skeleton->unsupported,
              (std::vector<std::string>{"blendMode 'multiply' (drawn as normal)", "displays of type 'path'",
                                        "IK chains of more than two bones",
                                        "IK timelines of constraints we do not play ('reach')"}));
    for (const std::string& what : skeleton->unsupported)
        EXPECT_NE(line.find(what), std::string::npos) << line;

    const engine::ArmatureData& a = skeleton->armatures[0];
    EXPECT_EQ(a.slots[2].blendMode, engine::SlotBlendMode::Add);
    // Dropping the path display would move picture to index 0, and a display key asking for 1
    // would miss it.
    EXPECT_EQ(a.skins[0].slotDisplays[0][0].type, engine::DisplayData::Type::Other); // indices still line up
    EXPECT_EQ(a.skins[0].slotDisplays[0][1].name, "picture");
    // The long chain is left out whole, not cut down to two bones.
    EXPECT_TRUE(a.ik.empty());
    engine::Armature armature(skeleton, a, nullptr);
    // Frame 5 is halfway along a linear tween from x 0 at frame 0 to x 10 at frame 10, hence 5.
    // The last key has a duration of 0 and still gives the tween its target.
    armature.applyAnimation(a.animations[0], 5);
    EXPECT_NEAR(armature.getBoneWorld(0).tx, 5, 1e-4);
}

// One malformed input. what becomes part of the test's name, so it must differ from the others;
// json is the full text to parse, and logged is a fragment that the log line must contain.
struct BadSkeleton {
    const char* what;
    std::string json;
    const char* logged;
};

// Builds 100000 opening brackets and as many closing ones. The text is balanced and so is valid
// JSON, and its case expects "not an object" rather than "not JSON": the reader must get through
// the whole depth, where one that recursed for each level could run out of stack.
std::string deeplyNested()
{
    return std::string(100000, '[') + std::string(100000, ']');
}

// Adds nothing to the gtest base: each BadSkeleton in the list below becomes a test of its own and
// is reached through GetParam().
class SkeletonParserRefuses : public testing::TestWithParam<BadSkeleton> {};

TEST_P(SkeletonParserRefuses, WithOneLogLine)
{
    testsupport::LogCapture capture;
    EXPECT_FALSE(SkeletonParser::parse(GetParam().json, "bad_ske.json"));
    // Exactly one line, so a refusal is neither silent nor reported again at each level it passes
    // through. The ASSERT also protects the indexing that follows.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("bad_ske.json"), std::string::npos) << capture.lines()[0];
    EXPECT_NE(capture.lines()[0].find(GetParam().logged), std::string::npos) << capture.lines()[0];
}

const std::string kBone = R"({"name": "b"})";
// One bone, one slot showing a triangle mesh; meshDisplay() adds or replaces
// members of the mesh.
const std::string kMeshSlot = R"("bone": [{"name": "b"}], "slot": [{"name": "s", "parent": "b"}], )";
// Builds the skin member of an armature, to follow kMeshSlot, whose slot s it names. The vertices
// (0, 0), (1, 0) and (0, 1) are fixed, while uvs and triangles get fitting defaults unless members
// brings its own. The result has no trailing comma, so further armature members need one in front.
std::string meshDisplay(const std::string& members)
{
    std::string mesh = R"({"type": "mesh", "name": "m", "vertices": [0, 0, 1, 0, 0, 1],)";
    // The search includes the quotes, so it looks for the key itself. Leaving the default out
    // keeps the object from holding the same member twice, where the JSON reader would decide
    // which one counts.
    if (members.find("\"uvs\"") == std::string::npos)
        mesh += R"( "uvs": [0, 0, 1, 0, 0, 1],)";
    if (members.find("\"triangles\"") == std::string::npos)
        mesh += R"( "triangles": [0, 1, 2],)";
    // The text so far ends in a comma, so a member must follow; without any from the caller, a
    // width fills the place.
    mesh += members.empty() ? R"( "width": 1)" : " " + members;
    // The first brace closes the mesh, and the rest close the display list, the slot, the slot
    // list, the skin and the skin list.
    return R"("skin": [{"slot": [{"name": "s", "display": [)" + mesh + "}]}]}]";
}
// Wraps members into a whole file with one armature, a. They must not be empty or end in a comma,
// since a comma already stands before them and a brace follows.
std::string armatureWith(const std::string& members)
{
    return R"({"armature": [{"name": "a", )" + members + "}]}";
}

// gtest builds this list while registering the tests, so readData runs before the first test does.
// The cut at 900 breaks the sample only while the file is longer than that; substr would return a
// shorter one whole. Three vertices have indices 0 to 2, so a triangle naming 3 is refused, and
// three deform values from offset 4 reach 7 where the mesh has 6 coordinates. Two durations of
// 900000 are refused for their sum. Mesh weights read as a bone count, then bone and weight, so 1,
// 7, 1 names bone 7.
INSTANTIATE_TEST_SUITE_P(
    Malformed, SkeletonParserRefuses,
    testing::Values(
        BadSkeleton{"empty", "", "not JSON"},
        BadSkeleton{"truncated", skeletontest::readData("sample_ske.json").substr(0, 900), "not JSON"},
        BadSkeleton{"deeply nested", deeplyNested(), "not an object"},
        BadSkeleton{"array at the top", "[1, 2]", "not an object"}, BadSkeleton{"no armature", "{}", "no armature"},
        BadSkeleton{"empty armature list", R"({"armature": []})", "no armature"},
        BadSkeleton{"armature not an object", R"({"armature": [3]})", "not an object"},
        BadSkeleton{"armature without a name", R"({"armature": [{"bone": []}]})", "\"name\" is missing"},
        BadSkeleton{"two armatures of one name", R"({"armature": [{"name": "a"}, {"name": "a"}]})", "second armature"},
        BadSkeleton{"frame rate of 0", R"({"frameRate": 0, "armature": [{"name": "a"}]})", "out of range"},
        BadSkeleton{"bone list not an array", armatureWith(R"("bone": {})"), "not an array"},
        BadSkeleton{"unknown parent", armatureWith(R"("bone": [{"name": "b", "parent": "x"}])"), "unknown parent 'x'"},
        BadSkeleton{"bones in a cycle",
                    armatureWith(R"("bone": [{"name": "p", "parent": "q"}, {"name": "q", "parent": "p"}])"),
                    "own ancestors"},
        BadSkeleton{"two bones of one name", armatureWith(R"("bone": [{"name": "b"}, {"name": "b"}])"), "second bone"},
        BadSkeleton{"text for a number", armatureWith(R"("bone": [{"name": "b", "transform": {"x": "1"}}])"),
                    "\"x\" is not a number"},
        BadSkeleton{"number too large", armatureWith(R"("bone": [{"name": "b", "transform": {"scX": 1e300}}])"),
                    "out of range"},
        BadSkeleton{"slot on no bone",
                    armatureWith(R"("bone": [{"name": "b"}], "slot": [{"name": "s", "parent": "x"}])"),
                    "unknown bone 'x'"},
        BadSkeleton{"slot without a bone", armatureWith(R"("slot": [{"name": "s"}])"), "\"parent\" is missing"},
        BadSkeleton{"skin for no slot",
                    armatureWith(R"("skin": [{"slot": [{"name": "s", "display": [{"name": "p"}]}]}])"),
                    "unknown slot 's'"},
        BadSkeleton{"image without a name",
                    armatureWith(R"("bone": [{"name": "b"}], "slot": [{"name": "s", "parent": "b"}],
                                    "skin": [{"slot": [{"name": "s", "display": [{"type": "image"}]}]}])"),
                    "without a name"},
        BadSkeleton{"timeline for no bone",
                    armatureWith(R"("animation": [{"name": "m", "bone": [{"name": "x", "translateFrame": []}]}])"),
                    "unknown bone 'x'"},
        BadSkeleton{"two timelines for one bone", armatureWith(R"("bone": [{"name": "b"}],
                                    "animation": [{"name": "m", "bone": [{"name": "b"}, {"name": "b"}]}])"),
                    "second timeline"},
        BadSkeleton{"negative key duration",
                    armatureWith(R"("bone": [{"name": "b"}], "animation": [{"name": "m", "bone": [
                                    {"name": "b", "rotateFrame": [{"duration": -3}]}]}])"),
                    "out of range"},
        BadSkeleton{"keys longer than any animation",
                    armatureWith(R"("bone": [{"name": "b"}], "animation": [{"name": "m", "bone": [
                                    {"name": "b", "rotateFrame": [{"duration": 900000}, {"duration": 900000}]}]}])"),
                    "longer than any animation"},
        BadSkeleton{"key not an object", armatureWith(R"("bone": [{"name": "b"}], "animation": [{"name": "m", "bone": [
                                    {"name": "b", "scaleFrame": [1]}]}])"),
                    "not an object"},
        BadSkeleton{"text for an easing", armatureWith(R"("bone": [{"name": "b"}], "animation": [{"name": "m", "bone": [
                                    {"name": "b", "scaleFrame": [{"tweenEasing": "in"}]}]}])"),
                    "\"tweenEasing\" is not a number"},
        BadSkeleton{"two animations of one name", armatureWith(R"("animation": [{"name": "m"}, {"name": "m"}])"),
                    "second animation"},
        BadSkeleton{"timeline running at no speed",
                    armatureWith(R"("bone": [{"name": "b"}], "animation": [{"name": "m", "bone": [
                                    {"name": "b", "scale": 0, "frame": []}]}])"),
                    "\"scale\" must be above 0"},
        BadSkeleton{"animation stretched backwards", armatureWith(R"("animation": [{"name": "m", "scale": -2}])"),
                    "\"scale\" must be above 0"},
        BadSkeleton{"mesh triangle on no vertex", armatureWith(kMeshSlot + meshDisplay(R"("triangles": [0, 1, 3])")),
                    "vertex the mesh does not have"},
        BadSkeleton{"mesh with too few uvs", armatureWith(kMeshSlot + meshDisplay(R"("uvs": [0, 0])")), "\"uvs\""},
        BadSkeleton{"mesh weighted by no bone",
                    armatureWith(kMeshSlot + meshDisplay(R"("weights": [1, 7, 1, 1, 0, 1, 1, 0, 1])")),
                    "bone the armature does not have"},
        BadSkeleton{"mesh weights short of its vertices",
                    armatureWith(kMeshSlot + meshDisplay(R"("weights": [1, 0, 1])")), "\"weights\""},
        BadSkeleton{"mesh weighted without a bind pose",
                    armatureWith(kMeshSlot + meshDisplay(R"("weights": [1, 0, 1, 1, 0, 1, 1, 0, 1])")), "no bind pose"},
        BadSkeleton{"mesh bound at zero scale",
                    armatureWith(kMeshSlot + meshDisplay(R"("weights": [1, 0, 1, 1, 0, 1, 1, 0, 1],
                                                            "bonePose": [0, 0, 0, 0, 0, 0, 0])")),
                    "cannot be undone"},
        BadSkeleton{"deform of no slot",
                    armatureWith(kMeshSlot + meshDisplay("") + R"(, "animation": [{"name": "m", "ffd": [
                                    {"name": "m", "slot": "x", "frame": [{}]}]}])"),
                    "unknown slot 'x'"},
        BadSkeleton{"deform past the mesh's vertices",
                    armatureWith(kMeshSlot + meshDisplay("") + R"(, "animation": [{"name": "m", "ffd": [
                                    {"name": "m", "slot": "s", "frame": [{"offset": 4, "vertices": [1, 2, 3]}]}]}])"),
                    "past the mesh's vertices"},
        BadSkeleton{"IK towards no bone",
                    armatureWith(R"("bone": [{"name": "b"}], "ik": [{"bone": "b", "target": "x"}])"),
                    "unknown target 'x'"},
        BadSkeleton{
            "two-bone IK on a root",
            armatureWith(R"("bone": [{"name": "b"}, {"name": "t"}], "ik": [{"bone": "b", "target": "t", "chain": 1}])"),
            "without a parent"}),
    [](const testing::TestParamInfo<BadSkeleton>& info) {
        // gtest accepts just letters, digits and underscores in a parameter's name and needs each
        // name to be unique, so "two bones of one name" becomes two_bones_of_one_name. Labels that
        // differ only in punctuation would clash.
        std::string name;
        // isalnum is undefined for a negative value other than EOF, which a plain char can hold,
        // so each character is cast to unsigned char first.
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

} // namespace
