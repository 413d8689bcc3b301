#include <gtest/gtest.h>

#include <string>

#include "desktop/NodePath.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineTestFixture.h"

namespace {

using desktop::NodePath;
using engine::Node;

TEST(NodePathParseTest, StepsCarryNameTagMatchNumberAndSeparator)
{
    std::string error;
    auto path = NodePath::parse("root>bubble[tag=3]#2/*[tag=-1]/name#4[tag=9]", error);
    ASSERT_TRUE(path) << error;
    const auto& steps = path->getSteps();
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].name, "root");
    EXPECT_FALSE(steps[0].childOnly);
    EXPECT_FALSE(steps[0].tag.has_value());
    EXPECT_EQ(steps[1].name, "bubble");
    EXPECT_TRUE(steps[1].childOnly);
    EXPECT_EQ(steps[1].tag, 3);
    EXPECT_EQ(steps[1].index, 2);
    EXPECT_EQ(steps[2].name, "");  // "*": any name
    EXPECT_EQ(steps[2].tag, -1);
    EXPECT_FALSE(steps[2].childOnly);
    EXPECT_EQ(steps[3].index, 4);  // filters in either order
    EXPECT_EQ(steps[3].tag, 9);

    auto leading = NodePath::parse(">top", error);
    ASSERT_TRUE(leading) << error;
    EXPECT_TRUE(leading->getSteps()[0].childOnly);
    auto spaced = NodePath::parse("a name/with spaces", error);
    ASSERT_TRUE(spaced) << error;
    EXPECT_EQ(spaced->getSteps()[1].name, "with spaces");
}

TEST(NodePathParseTest, MalformedPathsAreRefusedWithAReason)
{
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "a name is missing"},
        {"/a", "a name is missing before '/'"},
        {"a//b", "a name is missing before '/'"},
        {"a>", "a name is missing at the end"},
        {">", "a name is missing"},
        {"#2", "a name is missing before '#'"},
        {"[tag=1]", "a name is missing"},
        {"a#", "not a match number"},
        {"a#0", "not a match number"},
        {"a#-1", "not a match number"},
        {"a#x", "not a match number"},
        {"a#1#2", "two match numbers"},
        {"a[tag=1][tag=2]", "two tag filters"},
        {"a[tag=1", "'[' without ']'"},
        {"a[name=b]", "not a filter"},
        {"a[tag=]", "not a filter"},
        {"a[tag=1.5]", "not a filter"},
        {"a]", "unexpected ']'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(NodePath::parse(c.text, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// The scene of the lookups, children listed in drawing order:
//
//   scene "root"
//     p (z -1, hidden)   p (z 0, tag 5)   p (z 0, tag 5)   p (z 2, tag 6)
//     mianfen            the item
//     wan                > mianfen (the layer) > inner
//     first (z 1)        > c
//     second (z -1)      > c                    > deep > x
//     third (z 0)        > c (z -3)             > x
//     a                  (nothing below)
//     a                  > b
class NodePathResolveTest : public testsupport::EngineTestFixture {
protected:
    void SetUp() override
    {
        EngineTestFixture::SetUp();
        scene()->setName("root");
        add(scene(), "p", 2, 6);
        hiddenP = add(scene(), "p", -1);
        hiddenP->setVisible(false);
        tagged5a = add(scene(), "p", 0, 5);
        tagged5b = add(scene(), "p", 0, 5);
        item = add(scene(), "mianfen");
        Node* wan = add(scene(), "wan");
        layer = add(wan, "mianfen");
        inner = add(layer, "inner");
        cFirst = add(add(scene(), "first", 1), "c");
        Node* second = add(scene(), "second", -1);
        cSecond = add(second, "c");
        deepX = add(add(second, "deep"), "x");
        Node* third = add(scene(), "third");
        cThird = add(third, "c", -3);
        shallowX = add(third, "x");
        add(scene(), "a");
        b = add(add(scene(), "a"), "b");
    }

    static Node* add(Node* parent, const std::string& name, int z = 0, int tag = Node::INVALID_TAG)
    {
        Node* node = Node::create();
        node->setName(name);
        node->setTag(tag);
        parent->addChild(node, z);
        return node;
    }

    Node* find(const std::string& text, std::string* error = nullptr)
    {
        std::string problem;
        auto path = NodePath::parse(text, problem);
        EXPECT_TRUE(path) << text << ": " << problem;
        if (!path)
            return nullptr;
        NodePath::Resolution found = path->resolve(scene());
        if (error)
            *error = found.error;
        return found.node;
    }

    Node* hiddenP = nullptr;
    Node* tagged5a = nullptr;
    Node* tagged5b = nullptr;
    Node* item = nullptr;
    Node* layer = nullptr;
    Node* inner = nullptr;
    Node* cFirst = nullptr;
    Node* cSecond = nullptr;
    Node* cThird = nullptr;
    Node* deepX = nullptr;
    Node* shallowX = nullptr;
    Node* b = nullptr;
};

TEST_F(NodePathResolveTest, FindsTheNodeThatBreadthFirstDrawingOrderPutsFirst)
{
    Node* sixTag = nullptr;
    for (Node* child : scene()->getChildren())
        if (child->getTag() == 6)
            sixTag = child;
    const struct {
        const char* path;
        Node* expected;
    } cases[] = {
        // The item at the top, the layer of the same name inside the group.
        {"mianfen", item},
        {"wan/mianfen", layer},
        {"wan>mianfen", layer},
        {"mianfen#2", layer},
        {"wan/inner", inner},
        {"wan>mianfen>inner", inner},
        {"wan/mianfen/inner", inner},
        {">mianfen", item},
        // The shallowest match wins, though a deeper one is drawn earlier.
        {"x", shallowX},
        {"x#2", deepX},
        {"second/x", deepX},
        // Same depth: negative z before zero, ties in the order of adding,
        // and an invisible node keeps its place.
        {"p", hiddenP},
        {"p#2", tagged5a},
        {"p#3", tagged5b},
        {"p#4", sixTag},
        // Same depth under different parents: the parents' drawing order
        // (second z -1, third z 0, first z 1), not the order of adding.
        {"c", cSecond},
        {"c#2", cThird},
        {"c#3", cFirst},
        // Tag filters, and #K counting only the nodes that pass them.
        {"p[tag=5]", tagged5a},
        {"p[tag=5]#2", tagged5b},
        {"p#2[tag=5]", tagged5b},
        {"*[tag=6]", sixTag},
        {"*[tag=5]#2", tagged5b},
        {"third>*", cThird},
        {"third>*#2", shallowX},
        // Each step searches below the previous match only.
        {"a#2/b", b},
        {"a#2>b", b},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(find(c.path, &error), c.expected) << error;
    }
}

TEST_F(NodePathResolveTest, FindingNothingSaysWhereTheSearchStopped)
{
    const struct {
        const char* path;
        const char* error;
    } cases[] = {
        {"nothing", "no node \"nothing\" in the running scene"},
        {"root", "no node \"root\" in the running scene"},  // the scene itself never matches
        {">inner", "no child \"inner\" of the running scene"},
        {"wan>inner", "no child \"inner\" of \"wan\""},
        {"wan/mianfen/nothing", "no node \"nothing\" under \"wan/mianfen\""},
        // No backtracking: the first "a" has no "b", the second is not tried.
        {"a/b", "no node \"b\" under \"a\""},
        {"p#5", "only 4 matches for \"p\" in the running scene, not #5"},
        {"p[tag=5]#3", "only 2 matches for \"p[tag=5]\" in the running scene, not #3"},
        {"p[tag=7]", "no node \"p[tag=7]\""},
        {"wan>mianfen#2", "only 1 match for \"mianfen\" under \"wan\", not #2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(find(c.path, &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(NodePathResolveTest, WithoutARunningSceneNothingIsFound)
{
    std::string error;
    auto path = NodePath::parse("mianfen", error);
    ASSERT_TRUE(path);
    NodePath::Resolution found = path->resolve(nullptr);
    EXPECT_EQ(found.node, nullptr);
    EXPECT_EQ(found.error, "no scene is running");
}

} // namespace
