// The policy viewer and the home badge: spinner and asking while the text
// is missing, the text in a scroll view once it is known, the close button,
// the banner, and the two ways in (consent link, home badge).
#include <gtest/gtest.h>

#include "app/HomeView.h"
#include "engine/scene/Label.h"
#include "engine/ui/ScrollView.h"
#include "privacy/YinSiView.h"
#include "privacy/YinSiZhengCeKuangView.h"
#include "privacy/YinSiZhengCeManager.h"
#include "privacy/YinSiZhengCeShuPingView.h"
#include "tests/app/FlowTestSupport.h"
#include "tests/support/PromotionLoopback.h"

namespace {

constexpr const char* kText = "First line\nSecond line\n";

class YinSiZhengCeKuangViewTest : public flowtest::FlowFixture {
protected:
    static YinSiZhengCeManager* manager() { return YinSiZhengCeManager::getInstance(); }
    static YinSiZhengCeKuangView* viewer() { return childOf<YinSiZhengCeKuangView>(director().getRunningScene()); }
    static engine::Node* closeButton(YinSiZhengCeKuangView* view)
    {
        return view->getCloseBar()->getChildByName("close");
    }
    // Lets the asks of an open viewer go out and be answered.
    static void playWithNetwork(double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            ASSERT_TRUE(testsupport::PromotionLoopback::waitForHttp([] { return !manager()->isRequestPending(); }));
            advanceFrames(1);
        }
    }
};

TEST_F(YinSiZhengCeKuangViewTest, KnownTextShowsAtOnceFromItsTopWithoutARequest)
{
    runEmptyScene();
    std::string text;
    for (int i = 0; i < 80; ++i)
        text += "Line " + std::to_string(i) + " of the policy.\n";
    manager()->setYinSiNeiRong(text);
    KeloSDKManager::onYinSiZhengCe();
    YinSiZhengCeKuangView* view = viewer();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(manager()->getRequestCount(), 0);
    EXPECT_EQ(view->getChildByName(YinSiZhengCeKuangView::kSpinnerName), nullptr);
    engine::ScrollView* scroll = view->getScrollView();
    ASSERT_NE(scroll, nullptr);
    auto* info = dynamic_cast<engine::Label*>(view->getUINode()->getChildByName("info"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getString(), text);
    EXPECT_FLOAT_EQ(info->getDimensions().width, YinSiZhengCeKuangView::kTextWidth);
    // The top of the text first; the view ends at the close bar.
    EXPECT_EQ(scroll->getContentOffset(), scroll->minContainerOffset());
    const engine::Rect bar = view->getCloseBar()->getChildByName("tiao")->getBoundingBox();
    EXPECT_NEAR(scroll->getViewSize().height,
                kWinHeight - std::floor(bar.size.height * view->getCloseBar()->getScaleY()), 1);
    const engine::Vec2 textTop = info->convertToWorldSpace({0, info->getContentSize().height});
    EXPECT_LE(textTop.y, scroll->getViewSize().height + 1);
    EXPECT_GT(textTop.y, scroll->getViewSize().height - 60);

    // A drag anywhere but the close button scrolls the text.
    const engine::Vec2 from{kWinWidth / 2, kWinHeight / 3};
    touchDown(from);
    for (int i = 1; i <= 10; ++i) {
        advanceFrames(1);
        touchMove({from.x, from.y + 60.0f * i});
    }
    touchUp({from.x, from.y + 600});
    EXPECT_GT(scroll->getContentOffset().y, scroll->minContainerOffset().y + 100);
    EXPECT_EQ(viewer(), view);
}

TEST_F(YinSiZhengCeKuangViewTest, WaitingViewerSpinsUntilTheTextComesAndShowsItWithinHalfASecond)
{
    runEmptyScene();
    KeloSDKManager::onYinSiZhengCe(); // no server: the first try fails
    YinSiZhengCeKuangView* view = viewer();
    ASSERT_NE(view, nullptr);
    engine::Node* spinner = view->getChildByName(YinSiZhengCeKuangView::kSpinnerName);
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(manager()->getRequestCount(), 1);
    advance(2);
    EXPECT_NE(spinner->getRotation(), 0);
    EXPECT_EQ(view->getScrollView(), nullptr);

    manager()->setYinSiNeiRong(kText); // as a late reply would
    advance(YinSiZhengCeKuangView::kAskInterval);
    EXPECT_EQ(view->getChildByName(YinSiZhengCeKuangView::kSpinnerName), nullptr);
    ASSERT_NE(view->getScrollView(), nullptr);
    EXPECT_EQ(dynamic_cast<engine::Label*>(view->getUINode()->getChildByName("info"))->getString(), kText);
}

TEST_F(YinSiZhengCeKuangViewTest, TwoViewersOpenedBeforeTheTextBothShowItOnceItArrives)
{
    runEmptyScene();
    testsupport::PromotionLoopback loopback;
    KeloSDKManager::onYinSiZhengCe();
    KeloSDKManager::onYinSiZhengCe();
    std::vector<YinSiZhengCeKuangView*> views;
    for (engine::Node* child : director().getRunningScene()->getChildren())
        if (auto* view = dynamic_cast<YinSiZhengCeKuangView*>(child))
            views.push_back(view);
    ASSERT_EQ(views.size(), 2u);
    playWithNetwork(YinSiZhengCeKuangView::kAskInterval + 0.1);
    for (YinSiZhengCeKuangView* view : views) {
        ASSERT_NE(view->getScrollView(), nullptr);
        EXPECT_EQ(dynamic_cast<engine::Label*>(view->getUINode()->getChildByName("info"))->getString(),
                  manager()->getYinSiNeiRong());
    }
    // One request was enough for both.
    EXPECT_EQ(loopback.server().getRequestCount(PromotionServer::Route::Policy), 1);
}

TEST_F(YinSiZhengCeKuangViewTest, CloseGoesWhereverTheFingerIsLiftedAndEndsTheAsking)
{
    runEmptyScene();
    KeloSDKManager::onYinSiZhengCe();
    engine::WeakPtr<YinSiZhengCeKuangView> view(viewer());
    ASSERT_TRUE(view);
    EXPECT_GT(view->getNumberOfRunningActions(), 0u);
    touchDown(worldCentre(closeButton(view.get())));
    touchUp({kWinWidth / 2, kWinHeight / 2});
    advanceFrames(1);
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_FALSE(view);
    EXPECT_EQ(viewer(), nullptr);
    // Nothing of the viewer is left to ask or to show a late text.
    manager()->setYinSiNeiRong(kText);
    advance(1);
    EXPECT_EQ(viewer(), nullptr);
}

TEST_F(YinSiZhengCeKuangViewTest, BannerGoesWhileTheViewerIsUpOnlyInTheGameProper)
{
    runEmptyScene();
    manager()->setYinSiNeiRong(kText);
    const struct {
        CURRENTSCENE scene;
        int hides;
        int shows;
    } cases[] = {{SCENE_NONE, 0, 0}, {SCENE_LOGO, 0, 0}, {SCENE_HOME, 1, 0}, {SCENE_MAKE_DOUGH, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        screen()->currentScene = c.scene;
        const int hidesBefore = hostCalls("hideBanner");
        const int showsBefore = hostCalls("showBanner");
        KeloSDKManager::onYinSiZhengCe();
        EXPECT_EQ(hostCalls("hideBanner") - hidesBefore, c.hides);
        tap(closeButton(viewer()));
        advanceFrames(1);
        EXPECT_EQ(viewer(), nullptr);
        // Home carries no banner, so asking for it again reaches no host.
        EXPECT_EQ(hostCalls("showBanner") - showsBefore, c.shows);
    }
}

TEST_F(YinSiZhengCeKuangViewTest, ConsentLinkOpensTheViewerAboveTheDialogWhichWorksAfterwards)
{
    launch(false);
    auto* dialog = dynamic_cast<YinSiView*>(mainLayer()->getUINode());
    ASSERT_NE(dialog, nullptr);
    advance(YinSiView::kPopInSeconds);
    engine::Node* panel = dialog->getUINode()->getChildByName("di");
    tap(panel->getChildByName("yinsi_lianjie"));
    YinSiZhengCeKuangView* view = viewer();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(director().getRunningScene()->getChildren().back(), view);
    EXPECT_EQ(hostCalls("hideBanner"), 0);
    // The viewer takes every touch: agree under it is not reached.
    tap(panel->getChildByName("agree"));
    EXPECT_FALSE(settings().getBoolForKey(YinSiView::kAgreeKey));
    tap(closeButton(view));
    advanceFrames(1);
    EXPECT_EQ(viewer(), nullptr);
    tap(panel->getChildByName("agree"));
    EXPECT_TRUE(settings().getBoolForKey(YinSiView::kAgreeKey));
}

TEST_F(YinSiZhengCeKuangViewTest, HomeBadgeShowsOnlyTagOneAndOpensTheViewer)
{
    runEmptyScene();
    HomeView* home = HomeView::create();
    ASSERT_NE(home, nullptr);
    director().getRunningScene()->addChild(home);
    auto* badge = childOf<YinSiZhengCeShuPingView>(home);
    ASSERT_NE(badge, nullptr);
    engine::Node* group = badge->getUINode()->getChildByName("yinsizhengce");
    ASSERT_NE(group, nullptr);
    engine::Node* shown = nullptr;
    engine::Node* hidden = nullptr;
    for (engine::Node* child : group->getChildren())
        (child->getTag() == YinSiZhengCeShuPingView::kShownTag ? shown : hidden) = child;
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(hidden->isVisible());

    // A child's finger needs room: the badge is at least 90 x 90 design units.
    const float scale = badge->getUINode()->getScale();
    EXPECT_GE(shown->getBoundingBox().size.height * scale,
              90 * KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024) - 1);

    // The spare badge shares the place of the shown one; moved aside, a tap
    // on it meets only a hidden node.
    hidden->setPositionX(hidden->getPositionX() + 300);
    hidden->setVisible(true);
    badge->addAction();
    tap(hidden);
    EXPECT_EQ(viewer(), nullptr);
    EXPECT_EQ(played("doudou.mp3"), 0);

    tap(shown);
    EXPECT_NE(viewer(), nullptr);
    EXPECT_EQ(played("doudou.mp3"), 1);
}

} // namespace
