#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "steps/noodle/TakeMaterialView.h"
#include "tests/steps/noodle/NoodleStepFixture.h"

namespace {

const char* const kNames[] = {"you", "yan", "yangcong", "fanqie", "shui"};

// Five places in a row along the bottom with a shadow under each, and five
// outlines in a row higher up, each with its shadow except the water's.
class TakeMaterialViewTest : public noodletest::NoodleStepFixture {
protected:
    void SetUp() override
    {
        NoodleStepFixture::SetUp();
        std::string shelf;
        std::string outlines;
        for (int i = 0; i < 5; ++i) {
            const float x = placeX(i);
            shelf += sprite("yingzi", x, 100, i + 1) + ",";
            if (std::string(kNames[i]) != "shui")
                outlines += sprite("yingzi", x, 680, i + 1) + ",";
        }
        for (int i = 0; i < 5; ++i) {
            shelf += std::string(i ? "," : "") + sprite(kNames[i], placeX(i), 180, i + 1);
            outlines += std::string(i ? "," : "") + sprite(kNames[i], placeX(i), 750, i + 1);
        }
        writeScene("3.csb", group("tool", 0, 0, shelf) + "," + group("wupin", 0, 0, outlines));
        writeBackground("3_bj.csb");
        catchUnclaimedTouches();
    }

    static float placeX(int i) { return 80.0f + 130.0f * static_cast<float>(i); }

    void open()
    {
        bar()->setNextVisible(true);
        view_ = show(TakeMaterialView::create());
        ASSERT_NE(view_->getUINode(), nullptr);
    }

    engine::Node* shelf() const { return view_->getUINode()->getChildByName("tool"); }
    engine::Node* outlines() const { return view_->getUINode()->getChildByName("wupin"); }
    engine::Node* item(const char* name) const { return shelf()->getChildByName(name); }
    engine::Node* outline(const char* name) const { return outlines()->getChildByName(name); }

    // Where each ingredient stands, in the order of kNames.
    std::vector<engine::Vec2> order() const
    {
        std::vector<engine::Vec2> at;
        for (const char* name : kNames)
            at.push_back(item(name)->getPosition());
        return at;
    }

    TakeMaterialView* view_ = nullptr;
};

TEST_F(TakeMaterialViewTest, IngredientsAreDealtOverTheShelfPlacesWhileTheShadowsStay)
{
    std::set<std::vector<std::pair<float, float>>> orders;
    for (int run = 0; run < 4; ++run) {
        open();
        EXPECT_FALSE(nextVisible());
        for (engine::Node* child : outlines()->getChildren())
            EXPECT_EQ(child->getOpacity(), TakeMaterialView::kDimOpacity) << child->getName();
        std::vector<std::pair<float, float>> places;
        for (const engine::Vec2& at : order())
            places.emplace_back(at.x, at.y);
        std::vector<std::pair<float, float>> sorted = places;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(sorted[static_cast<size_t>(i)], std::make_pair(placeX(i), 180.0f)) << "place " << i;
        for (engine::Node* child : shelf()->getChildren()) {
            if (child->getName() == "yingzi") {
                EXPECT_EQ(child->getPositionX(), placeX(child->getTag() - 1));
            }
        }
        orders.insert(places);
        view_->removeFromParent();
    }
    EXPECT_GT(orders.size(), 1u) << "four launches, one order";
}

TEST_F(TakeMaterialViewTest, AnIngredientIsTakenOnlyByItsOwnOutlineAndAtOnce)
{
    open();
    engine::Node* salt = item("yan");
    // Over the oil's outline: nothing, and it flies back when let go.
    touchDown(worldCentre(salt));
    touchMove(worldCentre(outline("you")));
    EXPECT_EQ(outline("you")->getOpacity(), TakeMaterialView::kDimOpacity);
    EXPECT_TRUE(dragCopy()->isVisible());
    touchUp(worldCentre(outline("you")));
    advance(KeloDropView::kReturnTime + kFrame);
    EXPECT_TRUE(salt->isVisible());
    EXPECT_EQ(salt->getOpacity(), 255);

    // Over its own: taken before the finger lifts.
    touchDown(worldCentre(salt));
    touchMove(worldCentre(outline("yan")));
    EXPECT_EQ(outline("yan")->getOpacity(), 255);
    EXPECT_EQ(TakeMaterialView::getYingZi(outline("yan"))->getOpacity(), 255);
    EXPECT_EQ(salt->getOpacity(), 0);
    EXPECT_FALSE(dragCopy()->isVisible());
    EXPECT_FALSE(audio().getCalls("playEffect").empty());
    touchUp(worldCentre(outline("yan")));
    advance(KeloDropView::kReturnTime + kFrame);
    EXPECT_EQ(TakeMaterialView::getYingZi(outline("you"))->getOpacity(), TakeMaterialView::kDimOpacity);

    // Used up: it cannot be taken again.
    const int unclaimed = unclaimed_;
    tap(salt);
    EXPECT_EQ(unclaimed_, unclaimed + 1);
}

TEST_F(TakeMaterialViewTest, NextComesAtTheReleaseOfTheFifthDragAndAnOutlineWithoutShadowCounts)
{
    open();
    for (int i = 0; i < 4; ++i) {
        drag(item(kNames[i]), outline(kNames[i]));
        advance(KeloDropView::kReturnTime + kFrame);
        EXPECT_EQ(outline(kNames[i])->getOpacity(), 255) << kNames[i];
        EXPECT_FALSE(nextVisible()) << kNames[i];
    }
    // The water's outline has no shadow: it is filled all the same.
    touchDown(worldCentre(item("shui")));
    touchMove(worldCentre(outline("shui")));
    EXPECT_EQ(outline("shui")->getOpacity(), 255);
    EXPECT_FALSE(nextVisible());
    touchUp(worldCentre(outline("shui")));
    EXPECT_TRUE(nextVisible());
    EXPECT_EQ(effectPlays("lingling.mp3", false), 1);
}

// A second finger on another ingredient while the first one carries the oil
// takes nothing (the effect layer holds every other finger while a copy is
// carried): the oil goes on being carried, and the salt stays on the shelf
// where the child can still reach it.
TEST_F(TakeMaterialViewTest, ASecondFingerLeavesTheCarriedIngredientAlone)
{
    open();
    engine::Node* oil = item("you");
    engine::Node* salt = item("yan");
    touchDown(worldCentre(oil));
    touchMove(worldCentre(oil) + engine::Vec2(0, 40));
    touchDown(worldCentre(salt), 1);
    EXPECT_EQ(view_->getDropNode(), oil);
    touchMove(worldCentre(outline("yan")), 1);
    touchUp(worldCentre(outline("yan")), 1);
    EXPECT_EQ(outline("yan")->getOpacity(), TakeMaterialView::kDimOpacity);
    EXPECT_TRUE(salt->isVisible());
    // The first finger still holds the oil and puts it on its outline.
    touchMove(worldCentre(outline("you")));
    EXPECT_EQ(outline("you")->getOpacity(), 255);
    touchUp(worldCentre(outline("you")));
    advance(KeloDropView::kReturnTime + kFrame);
    EXPECT_EQ(oil->getOpacity(), 0);
    EXPECT_TRUE(salt->isVisible());
    EXPECT_EQ(salt->getOpacity(), 255);
    // And the salt can be taken afterwards.
    drag(salt, outline("yan"));
    EXPECT_EQ(outline("yan")->getOpacity(), 255);
}

} // namespace
