/*
 * Loads scenes from text and from files, then checks the node tree or timeline that comes out
 * together with what was logged on the way. A document that is broken as a whole gives null, while
 * a fault inside it costs only the member, node or picture concerned and the rest still loads. The
 * captured log keeps growing during a test, so it is cleared wherever an earlier line could
 * satisfy a later check. Textures need a renderer, which a test attaches itself before it loads
 * pictures; listing the pictures of a file works without one.
 */
#include "engine/studio/SceneFileReader.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/FontCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/studio/SceneFileParser.h"
#include "engine/studio/SceneTimeline.h"
#include "tests/support/SceneRenderFixture.h"

using engine::Color3B;
using engine::Node;
using engine::RefPtr;
using engine::SceneFileReader;
using engine::Size;
using engine::Vec2;
using testsupport::sceneText;

namespace {

// Sprite tests attach a renderer, so pictures become textures.
class SceneFileReaderTest : public testsupport::SceneRenderFixture {
protected:
    // Set in the constructor because gtest runs it before SetUp, so the choice already stands when
    // the fixture is set up.
    SceneFileReaderTest() { rendererUse = RendererUse::Later; }

    // The root's children in the order they were added (the file's order).
    static std::vector<Node*> inFileOrder(const Node& parent)
    {
        // Sorts a copy, because getChildren follows the z order after loading. A child with zOrder
        // 3 would otherwise come after siblings that follow it in the file.
        std::vector<Node*> children(parent.getChildren().begin(), parent.getChildren().end());
        std::sort(children.begin(), children.end(),
                  [](Node* a, Node* b) { return a->getOrderOfArrival() < b->getOrderOfArrival(); });
        return children;
    }

    // Counts levels with the node itself included: a leaf has no children, so deepest stays 0 and
    // the result is 1.
    static int depthOf(const Node& node)
    {
        int deepest = 0;
        for (Node* child : node.getChildren())
            deepest = std::max(deepest, depthOf(*child));
        return deepest + 1;
    }
};

// The members are spliced into a node object behind its type, and check then sees the node loaded
// from it.
struct PropertyCase {
    const char* members;
    std::function<void(const Node&)> check;
};

TEST_F(SceneFileReaderTest, EveryNodePropertyLoads)
{
    // Numbers for whole-number members are rounded to the nearest: tag 6.6 becomes 7 and opacity
    // 1.4 becomes 1. The last case holds a member the format does not know, which is passed over
    // and leaves the defaults alone.
    const PropertyCase cases[] = {
        {"", [](const Node& n) {
             // A node with nothing but a type shows the defaults. The anchor is (0, 0) here,
             // whereas the sprites and texts tested further down start at (0.5, 0.5).
             EXPECT_EQ(n.getTag(), -1);
             EXPECT_EQ(n.getPosition(), Vec2(0, 0));
             EXPECT_EQ(n.getAnchorPoint(), Vec2(0, 0));
             EXPECT_EQ(n.getContentSize(), Size(0, 0));
             EXPECT_EQ(n.getScaleX(), 1);
             EXPECT_EQ(n.getScaleY(), 1);
             EXPECT_EQ(n.getRotationSkewX(), 0);
             EXPECT_EQ(n.getRotationSkewY(), 0);
             EXPECT_EQ(n.getOpacity(), 255);
             EXPECT_TRUE(n.isVisible());
             EXPECT_EQ(n.getColor(), Color3B(255, 255, 255));
             EXPECT_EQ(n.getLocalZOrder(), 0);
             EXPECT_FALSE(n.isCascadeOpacityEnabled());
         }},
        {R"("name": "tool")", [](const Node& n) { EXPECT_EQ(n.getName(), "tool"); }},
        {R"("tag": 7)", [](const Node& n) { EXPECT_EQ(n.getTag(), 7); }},
        {R"("tag": 6.6)", [](const Node& n) { EXPECT_EQ(n.getTag(), 7); }},
        {R"("position": [12.5, -3])", [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(12.5f, -3)); }},
        {R"("anchor": [0.25, 1])", [](const Node& n) { EXPECT_EQ(n.getAnchorPoint(), Vec2(0.25f, 1)); }},
        {R"("contentSize": [40, 30])", [](const Node& n) { EXPECT_EQ(n.getContentSize(), Size(40, 30)); }},
        {R"("scaleX": 2, "scaleY": -0.5)", [](const Node& n) {
             EXPECT_EQ(n.getScaleX(), 2);
             EXPECT_EQ(n.getScaleY(), -0.5f);
         }},
        {R"("rotation": 30)", [](const Node& n) {
             // A plain rotation is stored as the same skew on both axes.
             EXPECT_EQ(n.getRotationSkewX(), 30);
             EXPECT_EQ(n.getRotationSkewY(), 30);
         }},
        {R"("rotation": 30, "rotationSkewY": 10)", [](const Node& n) {
             // The member for a single axis wins over the general one: Y takes 10 while X keeps
             // the 30.
             EXPECT_EQ(n.getRotationSkewX(), 30);
             EXPECT_EQ(n.getRotationSkewY(), 10);
         }},
        {R"("rotationSkewX": -15)", [](const Node& n) {
             // Without a general rotation, naming one axis leaves the other at 0.
             EXPECT_EQ(n.getRotationSkewX(), -15);
             EXPECT_EQ(n.getRotationSkewY(), 0);
         }},
        {R"("opacity": 254)", [](const Node& n) { EXPECT_EQ(n.getOpacity(), 254); }},
        {R"("opacity": 1.4)", [](const Node& n) { EXPECT_EQ(n.getOpacity(), 1); }},
        {R"("opacity": 0)", [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {R"("visible": false)", [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {R"("color": [10, 20, 30])", [](const Node& n) { EXPECT_EQ(n.getColor(), Color3B(10, 20, 30)); }},
        {R"("zOrder": 3)", [](const Node& n) { EXPECT_EQ(n.getLocalZOrder(), 3); }},
        {R"("futureMember": {"any": [1, 2]})", [](const Node& n) { EXPECT_EQ(n.getTag(), -1); }},
    };
    std::string children;
    // Joins the cases into one list of children. The first case has no members, so it gets no
    // comma after the type; the second becomes {"type": "Node", "name": "tool"}.
    for (const PropertyCase& c : cases)
        children += std::string(children.empty() ? "" : ", ") + R"({"type": "Node")"
                    + (*c.members ? ", " : "") + c.members + "}";
    RefPtr<Node> root = SceneFileReader::createNodeFromText(sceneText(children), "props.csb");
    ASSERT_TRUE(root);
    // Rounded numbers and the unknown member must not be logged as faults. The streamed text is
    // evaluated only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
    // Node i is checked against case i, which only works in the order of the file.
    std::vector<Node*> nodes = inFileOrder(*root);
    // Stops here on a different count, since the loop below indexes the cases by node.
    ASSERT_EQ(nodes.size(), std::size(cases));
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(cases[i].members);
        cases[i].check(*nodes[i]);
    }
}

TEST_F(SceneFileReaderTest, RootIsTheDesignAndChildrenKeepFileAndZOrder)
{
    // No contentSize on the root: it takes the design size.
    RefPtr<Node> root = SceneFileReader::createNodeFromText(
        R"({"format": "panfeast-scene", "version": 1, "designSize": [500, 800], "root": {"type": "Node",
            "children": [
              {"type": "Node", "name": "a"}, {"type": "Node", "name": "b", "zOrder": -1},
              {"type": "Node", "name": "c", "children": [{"type": "Node", "name": "inner", "position": [0, 0]}]},
              {"type": "Node", "name": "d", "zOrder": 2}, {"type": "Node", "name": "e"}]}})",
        "order.csb");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
    // The root gives no size of its own, so the 500 by 800 comes from designSize.
    EXPECT_EQ(root->getContentSize(), Size(500, 800));
    EXPECT_EQ(root->getPosition(), Vec2(0, 0));
    std::string order;
    // Lower z orders come first and equal ones keep their order in the file: b at -1, then a, c
    // and e at 0, then d at 2.
    for (Node* child : root->getChildren())
        order += child->getName();
    EXPECT_EQ(order, "baced");
    EXPECT_TRUE(root->getChildByName("c")->getChildByName("inner"));
}

TEST_F(SceneFileReaderTest, MissingFileGivesNullAndALogLine)
{
    EXPECT_EQ(SceneFileReader::createNode("nowhere/nothing.csb"), nullptr);
    EXPECT_TRUE(logs.contains("nothing.csb"));
    // Both calls log the same file name, so without clearing, the first line would satisfy the
    // second check.
    logs.clear();
    EXPECT_EQ(SceneFileReader::createTimeline("nothing.csb"), nullptr);
    EXPECT_TRUE(logs.contains("nothing.csb"));
}

TEST_F(SceneFileReaderTest, FileReadThroughFileUtils)
{
    // Written to disk and opened by its relative path, so the resource root takes part here,
    // unlike in the tests that pass the text directly.
    write("sub/screen.csb", sceneText(R"({"type": "Node", "name": "only", "tag": 3})"));
    RefPtr<Node> root = SceneFileReader::createNode("sub/screen.csb");
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->getChildByName("only"));
    EXPECT_EQ(root->getChildByName("only")->getTag(), 3);
}

TEST_F(SceneFileReaderTest, WhatIsNoSceneFileGivesNull)
{
    const std::string valid = sceneText(R"({"type": "Node", "name": "x"})");
    // Each text spoils one thing, from the JSON syntax to the format name, the version and the
    // root. A version has to be the number 1, so both 2 and the string "1" are refused. In the
    // invalid name the byte C3 announces a two-byte character, but 28 can't be its second byte.
    const std::string cases[] = {
        "",
        "not json",
        valid.substr(0, valid.size() / 2),
        valid + ",",
        "[1, 2]",
        R"("panfeast-scene")",
        R"({"version": 1, "root": {"type": "Node"}})",
        R"({"format": "other", "version": 1, "root": {"type": "Node"}})",
        R"({"format": "panfeast-scene", "version": 2, "root": {"type": "Node"}})",
        R"({"format": "panfeast-scene", "version": "1", "root": {"type": "Node"}})",
        R"({"format": "panfeast-scene", "version": 1})",
        R"({"format": "panfeast-scene", "version": 1, "root": [{"type": "Node"}]})",
        // Invalid UTF-8 inside a name.
        "{\"format\": \"panfeast-scene\", \"version\": 1, \"root\": {\"type\": \"Node\", \"name\": \"\xC3\x28\"}}",
        // A comment: JSON has none.
        R"({"format": "panfeast-scene", /* */ "version": 1, "root": {"type": "Node"}})",
    };
    for (const std::string& text : cases) {
        // Every case uses the same file name, so a line left over from the one before would hide a
        // missing message.
        logs.clear();
        EXPECT_EQ(SceneFileReader::createNodeFromText(text, "bad.csb"), nullptr) << text;
        EXPECT_EQ(SceneFileReader::createTimelineFromText(text, "bad.csb"), nullptr) << text;
        EXPECT_TRUE(logs.contains("bad.csb")) << text;
    }
    logs.clear();
    std::string huge = valid;
    // Pads a valid scene with spaces to one byte over the limit. JSON allows trailing spaces, so
    // only the size can be the reason for the refusal.
    huge.resize(engine::SceneFileParser::kMaxFileBytes + 1, ' ');
    EXPECT_EQ(SceneFileReader::createNodeFromText(huge, "huge.csb"), nullptr);
    EXPECT_TRUE(logs.contains("huge.csb"));
}

// Holds a whole node object, unlike PropertyCase, so that the type itself can be wrong or left
// out.
struct FaultCase {
    const char* node;
    std::function<void(const Node&)> check;
};

TEST_F(SceneFileReaderTest, FaultyMembersKeepTheirDefaultsAndAreLogged)
{
    // A value of the wrong kind or length leaves the default, but a color or opacity that is
    // merely out of range is clamped: [300, -1, 20] loads as (255, 0, 20). Sizes and tags are not
    // clamped, so a width of -1 drops the whole contentSize and a tag of 1e12 stays at -1.
    const FaultCase cases[] = {
        {R"({"type": "Node", "position": "left"})", [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(0, 0)); }},
        {R"({"type": "Node", "position": [1, 2, 3]})", [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(0, 0)); }},
        {R"({"type": "Node", "color": [1, 2]})", [](const Node& n) { EXPECT_EQ(n.getColor(), Color3B(255, 255, 255)); }},
        {R"({"type": "Node", "color": [300, -1, 20]})", [](const Node& n) { EXPECT_EQ(n.getColor(), Color3B(255, 0, 20)); }},
        {R"({"type": "Node", "opacity": 300})", [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        {R"({"type": "Node", "opacity": -5})", [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {R"({"type": "Node", "opacity": "half"})", [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        {R"({"type": "Node", "scaleX": "big"})", [](const Node& n) { EXPECT_EQ(n.getScaleX(), 1); }},
        {R"({"type": "Node", "rotation": 1e300})", [](const Node& n) { EXPECT_EQ(n.getRotation(), 0); }},
        {R"({"type": "Node", "visible": 0})", [](const Node& n) { EXPECT_TRUE(n.isVisible()); }},
        {R"({"type": "Node", "tag": 1e12})", [](const Node& n) { EXPECT_EQ(n.getTag(), -1); }},
        {R"({"type": "Node", "name": 5})", [](const Node& n) { EXPECT_EQ(n.getName(), ""); }},
        {R"({"type": "Node", "contentSize": [-1, 5]})", [](const Node& n) { EXPECT_EQ(n.getContentSize(), Size(0, 0)); }},
        {R"({"type": "Node", "children": {"type": "Node"}})", [](const Node& n) { EXPECT_EQ(n.getChildrenCount(), 0u); }},
        {R"({"type": "Node", "children": [1, {"type": "Node", "name": "kept"}]})", [](const Node& n) {
             // The entry that is no object is skipped and its sibling kept. A failing ASSERT
             // inside a lambda only leaves the lambda, which still protects the index on the next
             // line.
             ASSERT_EQ(n.getChildrenCount(), 1u);
             EXPECT_EQ(n.getChildren()[0]->getName(), "kept");
         }},
        // Unknown or missing types load as plain nodes that keep their
        // name and children.
        {R"({"type": "Button", "name": "b", "children": [{"type": "Node"}]})", [](const Node& n) {
             EXPECT_EQ(n.getName(), "b");
             EXPECT_EQ(n.getChildrenCount(), 1u);
         }},
        {R"({"name": "untyped", "position": [3, 4]})", [](const Node& n) {
             EXPECT_EQ(n.getName(), "untyped");
             EXPECT_EQ(n.getPosition(), Vec2(3, 4));
         }},
    };
    // Each case is loaded on its own, so each one has to produce a log line that names the file.
    // In a shared file, one fault could hide the silence of another.
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.node);
        logs.clear();
        RefPtr<Node> root = SceneFileReader::createNodeFromText(sceneText(c.node), "faulty.csb");
        ASSERT_TRUE(root);
        ASSERT_EQ(root->getChildrenCount(), 1u);
        // The faulty node is the only child; the root around it comes from sceneText.
        c.check(*root->getChildren()[0]);
        EXPECT_TRUE(logs.contains("faulty.csb"));
    }
}

TEST_F(SceneFileReaderTest, AbsurdSizesAreCutWithALogLine)
{
    using engine::SceneFileParser;
    // Nodes nested a hundred thousand deep: the parser does not recurse
    // into its stack, and the tree stops at the depth limit.
    std::string deep;
    const int levels = 100000;
    // Opens one node after another and leaves its children list open; the second loop then closes
    // them all, which gives a single chain of nodes.
    for (int i = 0; i < levels; ++i)
        deep += R"({"type": "Node", "children": [)";
    for (int i = 0; i < levels; ++i)
        deep += "]}";
    RefPtr<Node> root = SceneFileReader::createNodeFromText(sceneText(deep), "deep.csb");
    ASSERT_TRUE(root);
    // The root counts as the first level here, so the limit holds for the whole tree and not only
    // for what lies below the root.
    EXPECT_EQ(depthOf(*root), SceneFileParser::kMaxDepth);
    EXPECT_TRUE(logs.contains("deeper than"));

    // More nodes than a file may have.
    logs.clear();
    std::string many;
    // Goes ten over the limit, so the cut has to happen within a single list of siblings. The
    // comma is left out before the first entry.
    for (size_t i = 0; i < SceneFileParser::kMaxNodes + 10; ++i)
        many += std::string(i ? "," : "") + R"({"type": "Node"})";
    root = SceneFileReader::createNodeFromText(sceneText(many), "many.csb");
    ASSERT_TRUE(root);
    // The root uses up one node of the allowance, which leaves one fewer for its children.
    EXPECT_EQ(root->getChildrenCount(), SceneFileParser::kMaxNodes - 1);
    EXPECT_TRUE(logs.contains("many.csb"));

    // A flood of faults is reported in a bounded number of lines.
    logs.clear();
    std::string noisy;
    // Each node carries one fault that would earn a line of its own, 1000 in all.
    for (int i = 0; i < 1000; ++i)
        noisy += std::string(i ? "," : "") + R"({"type": "Node", "position": "x"})";
    root = SceneFileReader::createNodeFromText(sceneText(noisy), "noisy.csb");
    ASSERT_TRUE(root);
    // The one extra line is the closing message that more problems were found.
    EXPECT_LE(logs.lines().size(), size_t(SceneFileParser::kMaxReports) + 1);
    EXPECT_TRUE(logs.contains("more problems"));
}

TEST_F(SceneFileReaderTest, SpritesTakeTheirPictureSize)
{
    // Comes before loading, because the pictures become textures only with a renderer attached.
    attachRenderer();
    writePicture("pics/cup.png", 30, 20);
    RefPtr<Node> root = SceneFileReader::createNodeFromText(
        sceneText(R"({"type": "Sprite", "name": "cup", "image": "pics/cup.png", "contentSize": [99, 99]},
                     {"type": "Sprite", "name": "lost", "image": "pics/none.png", "tag": 4,
                      "children": [{"type": "Node", "name": "child"}]},
                     {"type": "Sprite", "name": "blank"})"),
        "sprites.csb");
    ASSERT_TRUE(root);
    auto* cup = dynamic_cast<engine::Sprite*>(root->getChildByName("cup"));
    ASSERT_TRUE(cup);
    ASSERT_TRUE(cup->getTexture());
    // The picture decides the size: the contentSize of 99 by 99 in the file gives way to its 30 by
    // 20.
    EXPECT_EQ(cup->getContentSize(), Size(30, 20));
    EXPECT_EQ(cup->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // A picture that cannot be loaded leaves an empty sprite; the rest loads.
    for (const char* name : {"lost", "blank"}) {
        // Still a sprite and not a plain node, so code that casts the child by name keeps working
        // when the picture is absent.
        auto* empty = dynamic_cast<engine::Sprite*>(root->getChildByName(name));
        ASSERT_TRUE(empty) << name;
        EXPECT_EQ(empty->getTexture(), nullptr);
        EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    }
    // Losing the picture costs neither the tag nor the children.
    EXPECT_EQ(root->getChildByName("lost")->getTag(), 4);
    EXPECT_TRUE(root->getChildByName("lost")->getChildByName("child"));
    EXPECT_TRUE(logs.contains("none.png"));
    EXPECT_TRUE(logs.contains("\"image\" is missing"));
}

TEST_F(SceneFileReaderTest, TextNodesBecomeLabels)
{
    // No renderer is attached in this test, so the labels have to measure their text without one.
    RefPtr<Node> root = SceneFileReader::createNodeFromText(
        sceneText(R"({"type": "Text", "name": "hello", "text": "Hello!", "fontSize": 30, "color": [90, 50, 20]},
                     {"type": "Text", "name": "wrapped", "text": "a few short words to wrap", "align": "right",
                      "wrapWidth": 100, "font": "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"},
                     {"type": "Text", "name": "fallback", "text": "x", "font": "fonts/none.ttf"})"),
        "texts.csb");
    ASSERT_TRUE(root);
    auto* hello = dynamic_cast<engine::Label*>(root->getChildByName("hello"));
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->getString(), "Hello!");
    EXPECT_EQ(hello->getSystemFontSize(), 30);
    // No font and no alignment are given, so this label shows the defaults: the bold font and
    // centered lines.
    EXPECT_EQ(hello->getFontFile(), engine::FontCache::kDefaultBoldFontFile);
    EXPECT_EQ(hello->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(hello->getColor(), Color3B(90, 50, 20));
    EXPECT_EQ(hello->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_GT(hello->getContentSize().width, 0);
    EXPECT_EQ(hello->getStringNumLines(), 1);

    auto* wrapped = dynamic_cast<engine::Label*>(root->getChildByName("wrapped"));
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->getHorizontalAlignment(), engine::TextHAlignment::Right);
    // With a wrap width the label is exactly that wide, however long its longest line turns out to
    // be.
    EXPECT_EQ(wrapped->getContentSize().width, 100);
    EXPECT_GT(wrapped->getStringNumLines(), 1);
    EXPECT_EQ(wrapped->getFontFile(), "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");

    auto* fallback = dynamic_cast<engine::Label*>(root->getChildByName("fallback"));
    ASSERT_TRUE(fallback);
    // A font that can't be found is replaced by the default one and logged; the label itself
    // stays.
    EXPECT_EQ(fallback->getFontFile(), engine::FontCache::kDefaultBoldFontFile);
    EXPECT_TRUE(logs.contains("none.ttf"));
}

TEST_F(SceneFileReaderTest, BitmapTextNodesUseTheirFont)
{
    attachRenderer();
    writePicture("fonts/page.png", 32, 32);
    // A small font with two characters whose advances, 10 and 12, differ from their widths, 8 and
    // 9. That way the size checked below shows which of the two was added up.
    write("fonts/score.fnt", "info face=\"Score\" size=16\n"
                             "common lineHeight=18 base=14 scaleW=32 scaleH=32 pages=1\n"
                             "page id=0 file=\"page.png\"\n"
                             "chars count=2\n"
                             "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\n"
                             "char id=66 x=10 y=0 width=9 height=10 xoffset=0 yoffset=2 xadvance=12 page=0 chnl=15\n");
    RefPtr<Node> root = SceneFileReader::createNodeFromText(
        sceneText(R"({"type": "BitmapText", "name": "score", "text": "AB\nA", "font": "fonts/score.fnt"},
                     {"type": "BitmapText", "name": "lost", "text": "A", "font": "fonts/none.fnt", "tag": 9})"),
        "bitmap.csb");
    ASSERT_TRUE(root);
    auto* score = dynamic_cast<engine::BitmapLabel*>(root->getChildByName("score"));
    ASSERT_TRUE(score);
    EXPECT_EQ(score->getString(), "AB\nA");
    // The wider line is "AB", whose advances add up to 10 + 12 = 22. Two lines at a lineHeight of
    // 18 make 36.
    EXPECT_EQ(score->getContentSize(), Size(22, 36));
    EXPECT_EQ(score->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Without its font, a plain node keeps the place and the name.
    Node* lost = root->getChildByName("lost");
    ASSERT_TRUE(lost);
    // Differs from a sprite without its picture, which keeps its type: a bitmap text without its
    // font loads as a plain node, so a cast to the label gives null.
    EXPECT_EQ(dynamic_cast<engine::BitmapLabel*>(lost), nullptr);
    EXPECT_EQ(lost->getTag(), 9);
    EXPECT_TRUE(logs.contains("none.fnt"));
}

TEST_F(SceneFileReaderTest, ParticleNodesReadTheirEmitterFile)
{
    // A duration of -1 keeps the emitter running without an end, so it is still active after the
    // frames advanced below.
    write("particle/spark.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>10</integer><key>duration</key><real>-1</real>
<key>particleLifespan</key><real>1</real><key>emitterType</key><integer>0</integer>
</dict></plist>)");
    RefPtr<Node> root = SceneFileReader::createNodeFromText(
        sceneText(R"({"type": "Particle", "name": "on", "file": "particle/spark.plist", "position": [5, 6]},
                     {"type": "Particle", "name": "off", "file": "particle/spark.plist", "autoStart": false},
                     {"type": "Particle", "name": "gone", "file": "particle/gone.plist", "tag": 2})"),
        "particles.csb");
    ASSERT_TRUE(root);
    // The emitters have to be part of the scene before frames are advanced, or no particles would
    // appear.
    scene()->addChild(root.get());
    advanceFrames(30);
    auto* on = dynamic_cast<engine::ParticleSystem*>(root->getChildByName("on"));
    auto* off = dynamic_cast<engine::ParticleSystem*>(root->getChildByName("off"));
    ASSERT_TRUE(on && off);
    EXPECT_EQ(on->getPosition(), Vec2(5, 6));
    EXPECT_TRUE(on->isActive());
    EXPECT_GT(on->getParticleCount(), 0u);
    // Both nodes read the same emitter file, so autoStart alone makes the difference between them.
    EXPECT_FALSE(off->isActive());
    EXPECT_EQ(off->getParticleCount(), 0u);
    // A missing emitter: a plain node stands in under the same name.
    Node* gone = root->getChildByName("gone");
    ASSERT_TRUE(gone);
    EXPECT_EQ(dynamic_cast<engine::ParticleSystem*>(gone), nullptr);
    EXPECT_EQ(gone->getTag(), 2);
    EXPECT_TRUE(logs.contains("gone.plist"));
}

TEST_F(SceneFileReaderTest, GeneratedHomeScreenHoldsTheNamesTheGameNeeds)
{
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // Replaces the fixture's temporary folder with the real assets. The search paths must be in
    // place before loading, so that pictures named without their folder are found.
    files.setResourceRoot(PANFEAST_ASSET_DIR);
    for (const char* path : {"common", "sound", "particle"})
        files.addSearchPath(path);
    attachRenderer();

    RefPtr<Node> root = SceneFileReader::createNode("kaichang.csb");
    ASSERT_TRUE(root);
    // The reader's messages contain the words "scene file", so this rules out any complaint about
    // the file without tying the test to other logging.
    EXPECT_FALSE(logs.contains("scene file")) << logs.lines().front();
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(root->getContentSize(), Size(680, 1024));
    for (const char* name : {"title", "start", "common", "ren"}) {
        auto* sprite = dynamic_cast<engine::Sprite*>(root->getChildByName(name));
        ASSERT_TRUE(sprite) << name;
        EXPECT_TRUE(sprite->getTexture()) << name;
    }
    // The loop above has already asserted that "ren" exists, so the pointer can be used directly.
    Node* girl = root->getChildByName("ren");
    ASSERT_TRUE(girl->getChildByName("yanpi"));
    ASSERT_TRUE(girl->getChildByName("yanjing"));

    // Its timeline finds every node it animates and loops.
    RefPtr<engine::SceneTimeline> timeline = SceneFileReader::createTimeline("kaichang.csb");
    ASSERT_TRUE(timeline);
    EXPECT_GT(timeline->getDuration(), 0);
    // The nodes join the scene first, then the timeline runs on their root, and only then does
    // playing start from frame 0 with looping on.
    scene()->addChild(root.get());
    root->runAction(timeline.get());
    timeline->gotoFrameAndPlay(0, true);
    // One step more than the duration: the step that reaches the end goes back to frame 0 and the
    // next lands on 1. With a length of 10, for example, 11 steps end on frame 1. Without looping
    // the timeline would have stopped.
    advanceFrames(timeline->getDuration() + 1);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 1);
    EXPECT_FALSE(logs.contains("timeline")) << logs.lines().front();
}

} // namespace

namespace {

// What a file's sprites, bitmap texts (their font's page) and picture keys
// name, nested or not, each once, in the file's order, without building a
// node or decoding a picture.
TEST_F(SceneFileReaderTest, ThePicturesAFileNamesAreListedWithoutLoadingThem)
{
    write("fonts/digits.fnt", "info face=\"Digits\" size=16\n"
                              "common lineHeight=18 base=14 scaleW=32 scaleH=32 pages=1\n"
                              "page id=0 file=\"digits.png\"\n"
                              "chars count=1\n"
                              "char id=48 x=0 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\n");
    // The bowl is named by two sprites and a key, and the font by two texts, yet each picture may
    // be listed only once. The sprite without an image and the particle node add nothing.
    content.writeScene("list.csb",
                       R"({"type": "Sprite", "name": "bowl", "image": "pics/bowl.png",
                           "children": [{"type": "Sprite", "name": "soup", "image": "pics/soup.png"},
                                        {"type": "Node", "name": "plain"}]},
                          {"type": "Sprite", "name": "again", "image": "pics/bowl.png"},
                          {"type": "Sprite", "name": "blank"},
                          {"type": "BitmapText", "name": "time", "text": "0", "font": "fonts/digits.fnt"},
                          {"type": "BitmapText", "name": "again", "text": "00", "font": "fonts/digits.fnt"},
                          {"type": "Particle", "name": "steam", "file": "steam.plist"})",
                       R"({"duration": 10, "tracks": [
                           {"target": "bowl", "property": "image", "keyframes": [
                             {"frame": 0, "value": "pics/bowl.png"}, {"frame": 5, "value": "pics/empty.png"}]}]})");
    // The page by the path the label will load it by.
    const std::string font = engine::FileUtils::getInstance().fullPathForFilename("fonts/digits.fnt");
    // Cuts the font's full path at its last slash and puts the page name behind it. The page is
    // therefore listed by its full path, while the other pictures keep the names written in the
    // scene file.
    const std::string page = font.substr(0, font.rfind('/')) + "/digits.png";
    // No renderer is attached and none of the pictures exists: listing
    // loads nothing.
    EXPECT_EQ(SceneFileReader::listPictures("list.csb"),
              (std::vector<std::string>{"pics/bowl.png", "pics/soup.png", page, "pics/empty.png"}));
    // An attempt to load any of these pictures would fail and be logged, since none of them was
    // written.
    EXPECT_FALSE(logs.contains("could not be loaded"));

    // A missing file gives an empty list and a log line, so a caller can loop over the result
    // without checking it first.
    EXPECT_TRUE(SceneFileReader::listPictures("none.csb").empty());
    EXPECT_TRUE(logs.contains("scene file none.csb: not found"));
}

} // namespace
