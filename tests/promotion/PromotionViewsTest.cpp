// The promotion views on real app lists from a loopback server: what they
// show, what a tap opens, how they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "framework/KeloMainLayer.h"
#include "framework/KeloUiLayer.h"
#include "promotion/AddMoreView.h"
#include "promotion/AppManager.h"
#include "promotion/AppView.h"
#include "promotion/CaiNiXiHuanView.h"
#include "promotion/MoreGamesView.h"
#include "promotion/PromoViewKit.h"
#include "promotion/TuiChuView.h"
#include "tests/promotion/PromotionTestServer.h"
#include "tests/support/GameTestFixture.h"

namespace {

using promotest::numberedList;

// Each test starts with a renderer and an empty running scene. The app lists arrive when the test
// calls load(), so a view can be created before or after its data exists.
class PromotionViewsTest : public testsupport::GameTestFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the renderer and the scene are made on top of it. If
        // ASSERT_TRUE fails here, gtest skips the test body.
        GameTestFixture::SetUp();
        ASSERT_TRUE(attachRenderer());
        scene_ = runEmptyScene();
    }

    // Serves the lists, fetches them and every icon.
    void load(int tuichu, int xin, int hot)
    {
        // The prefixes exit, new and hot come back in the node names and store links, and that is
        // how the tests tell which list an app was taken from.
        server_.start(numberedList("exit", tuichu, 100), numberedList("new", xin, 200), numberedList("hot", hot, 300));
        promotest::requestAll();
        // Waits for the icons as well as the lists, so a view made afterwards does not depend on
        // download timing. A time-out ends load(), but the calling test still runs on.
        ASSERT_TRUE(promotest::runUntil([] { return promotest::allReceived() && promotest::allIcons(); }, 30));
    }

    static AppManager& apps() { return *AppManager::getInstance(); }

    // Slots without an app stay in the tree but hidden, so the visible children are the filled
    // slots. Child order is kept, and the pointers belong to the parent.
    static std::vector<engine::Node*> visibleChildren(engine::Node* parent)
    {
        std::vector<engine::Node*> shown;
        for (engine::Node* child : parent->getChildren())
            if (child->isVisible())
                shown.push_back(child);
        return shown;
    }

    // Collects the first argument of each onApp call to the host, in call order since the log
    // began. A test that taps twice therefore sees both links.
    std::vector<std::string> onAppLinks() const
    {
        std::vector<std::string> links;
        for (const engine::HostCall& call : host().getCalls())
            if (call.name == "onApp" && !call.arguments.empty())
                links.push_back(call.arguments[0]);
        return links;
    }

    engine::Scene* scene_ = nullptr;
    promotest::Server server_;
};

TEST_F(PromotionViewsTest, ExitDialogShowsThreeDifferentAppsAndClosesToTheRight)
{
    // Five apps for three slots leave the dialog a real choice, so a repeated pick could show up.
    load(5, 1, 1);
    TuiChuView* dialog = TuiChuView::create();
    ASSERT_NE(dialog, nullptr);
    scene_->addChild(dialog);
    EXPECT_EQ(dialog->getName(), "tuichu_view");
    advance(1);
    std::vector<engine::Node*> shown = visibleChildren(dialog->getSlots());
    ASSERT_EQ(shown.size(), 3u);
    // A set drops repeats, so a size of 3 proves that the three names differ.
    std::set<std::string> names;
    for (engine::Node* slot : shown)
        names.insert(slot->getName());
    EXPECT_EQ(names.size(), 3u);
    // rfind with position 0 can match only at the very start, which makes it a starts-with test:
    // the apps must come from the exit list and not from the new or hot one.
    for (const std::string& name : names)
        EXPECT_EQ(name.rfind("exit", 0), 0u) << name;
    // loading_node holds a spinner for each slot still waiting, so it must be empty once all three
    // are filled.
    EXPECT_TRUE(dialog->getUINode()->getChildByName("loading_node")->getChildren().empty());

    // A tap on a slot opens that app; the dialog stays.
    tap(shown[1]);
    // The slot carries the app's name, so the expected link is built from whichever app landed
    // there, without knowing the pick in advance.
    const std::vector<std::string> links = onAppLinks();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0], "store?id=org." + shown[1]->getName());

    tap(dialog->getUINode()->getChildByName("close"));
    // Gives the leaving movement time to finish. The dialog takes itself out of the scene, so the
    // lookup by name then finds nothing.
    advance(0.7);
    EXPECT_EQ(scene_->getChildByName("tuichu_view"), nullptr);
}

TEST_F(PromotionViewsTest, ExitDialogWithTwoAppsLeavesTheThirdSlotSpinning)
{
    load(2, 1, 1);
    TuiChuView* dialog = TuiChuView::create();
    scene_->addChild(dialog);
    advance(1);
    EXPECT_EQ(visibleChildren(dialog->getSlots()).size(), 2u);
    engine::Node* spinners = dialog->getUINode()->getChildByName("loading_node");
    ASSERT_EQ(spinners->getChildren().size(), 1u);
    // A spinner has the same tag as the slot it stands in for. Comparing tags shows that the third
    // slot is the one waiting, which the count of one alone would not.
    EXPECT_EQ(spinners->getChildren()[0]->getTag(), dialog->getSlots()->getChildren()[2]->getTag());
    tap(dialog->getUINode()->getChildByName("tuichu"));
    EXPECT_EQ(host().callCount("onExit"), 1u);
}

TEST_F(PromotionViewsTest, ExitDialogWaitsForTheListAndShowsItOnceItArrives)
{
    // The dialog is made before the server is even started, so it has to cope with empty lists: no
    // slot visible and a spinner for each of the three.
    TuiChuView* dialog = TuiChuView::create();
    scene_->addChild(dialog);
    advance(1);
    EXPECT_TRUE(visibleChildren(dialog->getSlots()).empty());
    EXPECT_EQ(dialog->getUINode()->getChildByName("loading_node")->getChildren().size(), 3u);
    load(4, 1, 1);
    // The test calls nothing on the dialog after load(). The slots must fill because the dialog
    // itself notices the new list, and polling avoids relying on the exact frame.
    ASSERT_TRUE(promotest::runUntil([&] { return visibleChildren(dialog->getSlots()).size() == 3; }, 2));
}

TEST_F(PromotionViewsTest, WallLaysOutHotRowsOfFourAndFillsThemAll)
{
    // Five hot apps at four to a row need two rows, the first with 4 and the second with 1. The
    // three new apps go to their own block.
    load(1, 3, 5);
    AppView* wall = AppView::create();
    ASSERT_NE(wall, nullptr);
    scene_->addChild(wall);
    ASSERT_TRUE(promotest::runUntil([&] { return wall->isComplete(); }, 10));
    EXPECT_EQ(wall->getRowCount(), 2);
    EXPECT_EQ(visibleChildren(wall->getXinBlock()).size(), 3u);
    engine::Node* rows = wall->getRowsNode();
    ASSERT_EQ(rows->getChildren().size(), 2u);
    // Rows are tagged from 0 downwards, and the unused places of the last row are hidden, so only
    // visible children are counted.
    EXPECT_EQ(visibleChildren(rows->getChildByTag(0)->getChildByName("gengduo")).size(), 4u);
    EXPECT_EQ(visibleChildren(rows->getChildByTag(1)->getChildByName("gengduo")).size(), 1u);
    EXPECT_EQ(wall->getChildByName("scroll_view")->getChildByName(PromoViewKit::kSpinnerName), nullptr);
}

TEST_F(PromotionViewsTest, WallOpensATappedAppButNotADraggedOne)
{
    load(1, 2, 2);
    AppView* wall = AppView::create();
    scene_->addChild(wall);
    ASSERT_TRUE(promotest::runUntil([&] { return wall->isComplete(); }, 10));
    advance(0.6); // the slide-in
    // The numbers in the served names start at 0, so the second child is new1, the name expected
    // in the link below.
    engine::Node* slot = wall->getXinBlock()->getChildren()[1];
    const engine::Vec2 at = worldCentre(slot);
    touchDown(at);
    // The finger goes down on the slot and lifts 30 units higher. The wall must take this as a
    // scroll and open nothing.
    touchMove({at.x, at.y + 30});
    touchUp({at.x, at.y + 30});
    EXPECT_TRUE(onAppLinks().empty());
    // The same slot now opens with a plain tap. Exactly one link shows both that the slot was live
    // and that the drag left no delayed opening behind.
    tap(slot);
    ASSERT_EQ(onAppLinks().size(), 1u);
    EXPECT_EQ(onAppLinks()[0], "store?id=org.new1");
}

TEST_F(PromotionViewsTest, WallOverTheExitDialogHearsTouchesFirstAndLeavesItWorking)
{
    load(3, 1, 1);
    TuiChuView* dialog = TuiChuView::create();
    scene_->addChild(dialog);
    advance(1);
    tap(dialog->getUINode()->getChildByName("more_apps"));
    // dynamic_cast answers null for a missing node as well as for one of another type, so the
    // single check below covers both.
    auto* wall = dynamic_cast<AppView*>(scene_->getChildByName("app_view"));
    ASSERT_NE(wall, nullptr);
    ASSERT_TRUE(promotest::runUntil([&] { return wall->isComplete(); }, 10));
    advance(0.6);
    // The wall swallows the tap meant for the dialog's close under it.
    engine::Node* dialogClose = dialog->getUINode()->getChildByName("close");
    tap(dialogClose);
    // This is as long as the dialog needs to leave after a tap on its close button, so a tap that
    // had got through the wall would show by now.
    advance(0.7);
    EXPECT_NE(scene_->getChildByName("tuichu_view"), nullptr);
    // Closing the wall leaves the dialog working.
    engine::Node* wallClose = nullptr;
    // The close button sits one level below the wall's own children. Only a visible one can be
    // tapped, and if several matched, the last would be used.
    for (engine::Node* child : wall->getChildren())
        if (engine::Node* close = child->getChildByName("close"); close && close->isVisible())
            wallClose = close;
    ASSERT_NE(wallClose, nullptr);
    tap(wallClose);
    advance(1);
    EXPECT_EQ(scene_->getChildByName("app_view"), nullptr);
    // The node that ignored the tap while covered must now react. The pointer is still good
    // because the dialog never left the scene.
    tap(dialogClose);
    advance(0.7);
    EXPECT_EQ(scene_->getChildByName("tuichu_view"), nullptr);
}

TEST_F(PromotionViewsTest, BubblesShowANewAppThenTwoDifferentHotAppsAndWobble)
{
    load(1, 2, 4);
    AddMoreView* bubbles = AddMoreView::create();
    ASSERT_NE(bubbles, nullptr);
    scene_->addChild(bubbles);
    bubbles->play_anim();
    advance(1.5);
    EXPECT_TRUE(bubbles->isWobbling());
    // Child order matters here: the first bubble comes from the new list and the other two from
    // the hot list.
    const auto& shown = bubbles->getBubbles()->getChildren();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->getName().rfind("new", 0), 0u);
    EXPECT_EQ(shown[1]->getName().rfind("hot", 0), 0u);
    EXPECT_EQ(shown[2]->getName().rfind("hot", 0), 0u);
    // Only the two hot bubbles need comparing, since the prefix already sets the first apart.
    EXPECT_NE(shown[1]->getName(), shown[2]->getName());
    for (engine::Node* bubble : shown)
        EXPECT_EQ(bubble->getChildByName(PromoViewKit::kSpinnerName), nullptr);
}

TEST_F(PromotionViewsTest, ABubbleAnswersWithinSeventyFiveUnitsOfItsPlace)
{
    load(1, 1, 2);
    AddMoreView* bubbles = AddMoreView::create();
    scene_->addChild(bubbles);
    bubbles->play_anim();
    advance(2);
    engine::Node* bubble = bubbles->getBubbles()->getChildren()[1];
    engine::Node* parent = bubble->getParent();
    // The position is given in the parent's space, while the click check takes a world point, so
    // it is converted first.
    const engine::Vec2 centre = parent->convertToWorldSpace(bubble->getPosition());
    // 74 and 76 units away in the bubbles' own space, to the right.
    const float unit = parent->convertToWorldSpace({1, 0}).x - parent->convertToWorldSpace({0, 0}).x;
    // unit is the on-screen length of one step in the parent's space. If the parent were drawn at
    // half size it would be 0.5, and 74 units would be 37 on screen, so the limit holds at any
    // scale.
    EXPECT_TRUE(bubbles->getIsClickNodeCircle(bubble, {centre.x + 74 * unit, centre.y}, AddMoreView::kBubbleDiameter));
    EXPECT_FALSE(bubbles->getIsClickNodeCircle(bubble, {centre.x + 76 * unit, centre.y}, AddMoreView::kBubbleDiameter));
    // A hidden bubble must not answer even at its exact centre, where distance alone would accept
    // the touch.
    bubble->setVisible(false);
    EXPECT_FALSE(bubbles->getIsClickNodeCircle(bubble, centre, AddMoreView::kBubbleDiameter));
}

// A plain TEST is enough, because shortenName is static and works on text without a scene or
// server.
TEST(AddMoreViewNames, LongNamesAreCutForTheirLabels)
{
    const std::string forty(40, 'a');
    std::string dashed(40, 'b');
    dashed[5] = '-';
    dashed[20] = '-';
    struct Case {
        std::string name;
        // The number of leading bytes that must survive. Without hyphens a 40-byte name keeps 36,
        // and with two hyphens 35; names of 36 bytes or fewer in this table stay whole.
        std::size_t kept;
    } cases[] = {
        {std::string(36, 'c'), 36},
        {forty, 36},
        {dashed, 35},
        {"short-name", 10},
    };
    // Comparing with a plain prefix also proves that nothing, such as dots, is added after the
    // cut.
    for (const Case& c : cases)
        EXPECT_EQ(AddMoreView::shortenName(c.name), c.name.substr(0, c.kept)) << c.name;
    // Three-byte characters with hyphens: the cut falls between characters.
    std::string wide;
    for (int i = 0; i < 12; ++i)
        wide += "\xE8\x9B\x8B"; // 36 bytes
    wide += "-\xE8\x9B\x8B-\xE8\x9B\x8B";
    EXPECT_EQ(AddMoreView::shortenName(wide), wide.substr(0, 35));
}

TEST_F(PromotionViewsTest, RecommendationPanelFreezesTheSceneShowsDifferentHotAppsAndLetsItGo)
{
    load(1, 1, 3);
    // A stand-alone node plays the scene view. Its child is the part whose paused state shows
    // whether the panel froze the scene.
    engine::Node* sceneView = engine::Node::create();
    engine::Node* part = engine::Node::create();
    sceneView->addChild(part);
    KeloMainLayer::getInstance()->addUINode(sceneView);
    scene_->addChild(KeloMainLayer::getInstance());
    scene_->addChild(KeloUiLayer::getInstance());

    CaiNiXiHuanView* panel = CaiNiXiHuanView::create();
    ASSERT_NE(panel, nullptr);
    KeloUiLayer::getInstance()->addChild(panel);
    // Checked before any time passes: the freeze has to come with adding the panel, not after its
    // entrance.
    EXPECT_TRUE(part->isPaused());
    advance(1);
    std::vector<engine::Node*> shown = visibleChildren(panel->getSlots());
    ASSERT_EQ(shown.size(), 3u);
    std::set<std::string> names;
    for (engine::Node* slot : shown)
        names.insert(slot->getName());
    EXPECT_EQ(names.size(), 3u);
    // There are six slot nodes but only three are shown, which is why the apps above are counted
    // by visibility.
    EXPECT_EQ(panel->getSlots()->getChildren().size(), 6u);

    tap(panel->getUINode()->getChildByName("bg")->getChildByName("btn_close"));
    advance(0.7);
    EXPECT_FALSE(part->isPaused());
    // The panel was added to the UI layer and not to scene_, so that is where its absence must be
    // checked.
    EXPECT_EQ(KeloUiLayer::getInstance()->getChildByName("cai_view"), nullptr);
}

TEST_F(PromotionViewsTest, MoreGamesButtonHidesForASecondThenOpensTheWall)
{
    load(1, 1, 2);
    // The counter runs round from 7 to 1, never to 8.
    MoreGamesView::setIconCounter(7);
    EXPECT_EQ(MoreGamesView::advanceIconCounter(), 1);
    EXPECT_EQ(MoreGamesView::advanceIconCounter(), 2);
    // Starting from 1, the steps at 0.75 s and 1.5 s give 2 and then 3, the value expected below.
    MoreGamesView::setIconCounter(1);

    MoreGamesView* button = MoreGamesView::create();
    ASSERT_NE(button, nullptr);
    scene_->addChild(button);
    engine::Node* picture = button->getButton();
    const engine::Vec2 at = worldCentre(picture);
    // A touch at the button's place straight after it is added must open nothing, although the
    // button is already in the scene.
    touchDown(at);
    touchUp(at);
    EXPECT_EQ(scene_->getChildByName("app_view"), nullptr);
    advance(1.6);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(MoreGamesView::getIconCounter(), 3); // two 0.75 s advances in 1.6 s
    // Once the bubbles are out of the way, a tap on the button opens the wall.
    advance(1);
    tap(picture);
    EXPECT_NE(scene_->getChildByName("app_view"), nullptr);
}

} // namespace
