/*
 * Builds small node trees in the fixture's scene and checks the JSON that SceneDump makes of them.
 * The text from toJson() is parsed back with rapidjson, and its nested "children" arrays are
 * walked beside the tree that was built. The trees tell a node's own values, such as opacity and
 * "visible", from those its ancestors affect, such as the world box and "effectiveVisible".
 * write() is checked through the file system and through the error text it fills in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <rapidjson/document.h>

#include "desktop/SceneDump.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/TempFolder.h"

namespace game {
// A class of the game's own, in a namespace, as views are.
class Gadget : public engine::Node {
public:
    // Follows the engine's create() pattern: the new node is handed to the autorelease pool, so a
    // caller that wants to keep it must add it to a parent or retain it.
    static Gadget* create()
    {
        auto* gadget = new Gadget();
        gadget->init();
        gadget->autorelease();
        return gadget;
    }
};
} // namespace game

namespace {

using desktop::SceneDump;
using engine::Node;

class SceneDumpTest : public testsupport::EngineTestFixture {
protected:
    // The reference points into the parsed document, which must outlive it.
    static const rapidjson::Value& child(const rapidjson::Value& node, rapidjson::SizeType i)
    {
        return node["children"][i];
    }
};

TEST_F(SceneDumpTest, EveryNodeWithItsTypeIdentityWorldBoxVisibilityOpacityAndOrder)
{
    engine::Layer* layer = engine::Layer::create();
    layer->setName("layer");
    scene()->addChild(layer);
    Node* front = Node::create();
    front->setName("front");
    // The front node is added first but with the higher z, so the order in the dump can only come
    // from z and not from the order of adding.
    layer->addChild(front, 2);
    Node* back = Node::create();
    back->setName("back");
    layer->addChild(back, -1);

    // The type must come out as "Gadget", without its namespace. The group's scale, hidden state
    // and opacity of 100 are there to see which of them reach the child.
    game::Gadget* group = game::Gadget::create();
    group->setName("group");
    group->setTag(7);
    group->setPosition(100, 50);
    group->setScale(2);
    group->setVisible(false);
    group->setOpacity(100);
    scene()->addChild(group, 3);
    Node* inner = Node::create();
    // The quotes in the name must be escaped in the JSON, or the parse below would fail.
    inner->setName("inner \"quoted\"");
    inner->setPosition(10, 10);
    inner->setContentSize({5, 5});
    group->addChild(inner);

    rapidjson::Document json;
    json.Parse(SceneDump::toJson(scene()).c_str());
    ASSERT_FALSE(json.HasParseError());
    EXPECT_STREQ(json["type"].GetString(), "Scene");
    EXPECT_EQ(json["box"]["width"].GetDouble(), kWinWidth);
    ASSERT_EQ(json["children"].Size(), 2u);

    const rapidjson::Value& layerJson = child(json, 0);
    EXPECT_STREQ(layerJson["type"].GetString(), "Layer");
    EXPECT_STREQ(layerJson["name"].GetString(), "layer");
    ASSERT_EQ(layerJson["children"].Size(), 2u);
    // Drawing order: the negative z first.
    EXPECT_STREQ(child(layerJson, 0)["name"].GetString(), "back");
    EXPECT_EQ(child(layerJson, 0)["z"].GetInt(), -1);
    EXPECT_STREQ(child(layerJson, 1)["name"].GetString(), "front");
    EXPECT_EQ(child(layerJson, 1)["tag"].GetInt(), Node::INVALID_TAG);

    const rapidjson::Value& groupJson = child(json, 1);
    EXPECT_STREQ(groupJson["type"].GetString(), "Gadget");
    EXPECT_EQ(groupJson["tag"].GetInt(), 7);
    EXPECT_EQ(groupJson["z"].GetInt(), 3);
    EXPECT_EQ(groupJson["opacity"].GetInt(), 100);
    EXPECT_FALSE(groupJson["visible"].GetBool());
    // Hidden itself, so both flags are false here. The child below differs: visible by its own
    // flag, but not effectively.
    EXPECT_FALSE(groupJson["effectiveVisible"].GetBool());

    const rapidjson::Value& innerJson = child(groupJson, 0);
    EXPECT_STREQ(innerJson["name"].GetString(), "inner \"quoted\"");
    EXPECT_TRUE(innerJson["visible"].GetBool());
    EXPECT_FALSE(innerJson["effectiveVisible"].GetBool());
    EXPECT_EQ(innerJson["opacity"].GetInt(), 255);  // its own, not the parent's
    // (100, 50) + 2 x (10, 10), 2 x (5 x 5).
    EXPECT_DOUBLE_EQ(innerJson["box"]["x"].GetDouble(), 120);
    EXPECT_DOUBLE_EQ(innerJson["box"]["y"].GetDouble(), 70);
    EXPECT_DOUBLE_EQ(innerJson["box"]["width"].GetDouble(), 10);
    EXPECT_DOUBLE_EQ(innerJson["box"]["height"].GetDouble(), 10);
    // A node without children still gets an empty array, so readers need no check for a missing
    // key.
    EXPECT_TRUE(innerJson["children"].IsArray());
    EXPECT_EQ(innerJson["children"].Size(), 0u);
}

TEST_F(SceneDumpTest, ASubtreeBelowAHiddenAncestorIsNotEffectivelyVisible)
{
    Node* hidden = Node::create();
    hidden->setVisible(false);
    scene()->addChild(hidden);
    Node* middle = Node::create();
    hidden->addChild(middle);

    rapidjson::Document json;
    // The dump starts at the middle node, so the hidden parent is not in the output. The flag must
    // still be worked out from the real ancestors above the starting node.
    json.Parse(SceneDump::toJson(middle).c_str());
    ASSERT_FALSE(json.HasParseError());
    EXPECT_TRUE(json["visible"].GetBool());
    EXPECT_FALSE(json["effectiveVisible"].GetBool());
}

TEST_F(SceneDumpTest, WriteCreatesFoldersAndReportsWhatFailed)
{
    testsupport::TempFolder folder("pf-dump");
    std::string error;
    // Neither "a" nor "a/b" exists yet, so write() has to make both levels.
    EXPECT_TRUE(SceneDump::write(scene(), folder.file("a/b/scene.json"), error)) << error;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.file("a/b/scene.json")));
    // A path through a file cannot be made.
    EXPECT_FALSE(SceneDump::write(scene(), folder.file("a/b/scene.json/x.json"), error));
    // The error text names the path that failed.
    EXPECT_NE(error.find("x.json"), std::string::npos) << error;
}

} // namespace
