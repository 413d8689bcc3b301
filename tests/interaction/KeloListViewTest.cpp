/*
 * Tests a scrolling strip of icons where a touch can become one of three things: a scroll, a tap
 * that chooses an icon, or a pull across the strip that floats the icon's picture and chooses it
 * on release. The fixture builds the strip inside a scaled UI node, with a view beneath it that
 * claims and counts the touches the strip lets through, and the effect layer on top for the
 * floating copy. Icons count their own clicks, so a test can tell which was chosen and how often.
 * Finger positions are in window units, so distances along the design are multiplied by the screen
 * scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/KeloScreenManager.h"
#include "engine/base/Color3B.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloEffectLayer.h"
#include "interaction/KeloListIconView.h"
#include "interaction/KeloListView.h"
#include "tests/support/GameTestFixture.h"

namespace {

// An icon that counts how often it was chosen.
class CountingIcon : public KeloListIconView {
public:
    static CountingIcon* create() { return engine::createAutoreleased<CountingIcon>(); }
    // Replaces the base class's reaction to a choice and doesn't call it, so a test sees the count
    // and nothing else.
    void onClick() override { ++clicks; }
    int clicks = 0;
};

// Whatever lies under the strip: claims every touch that reaches it.
class Beneath : public KeloBaseView {
public:
    static Beneath* create() { return engine::createAutoreleased<Beneath>(); }
    // Returning true claims the touch, so the count tells exactly which touches the strip did not
    // keep.
    bool onTouchBegan(engine::Touch*, engine::Event*) override
    {
        ++touches;
        return true;
    }
    int touches = 0;
};

// More than fit: the first icon is drawn about 256 design units wide and the area is 600, so the
// strip has plenty to scroll.
constexpr int kIcons = 8;
// The strip's visible area in the UI node, in design units.
constexpr float kAreaX = 40, kAreaY = 60, kAreaW = 600, kAreaH = 180;

class ListViewTest : public testsupport::GameTestFixture {
protected:
    void SetUp() override
    {
        GameTestFixture::SetUp();
        ASSERT_TRUE(attachRenderer());
        scene_ = runEmptyScene();
        beneath_ = Beneath::create();
        // Added before the list, so it lies under it and gets a touch after the strip has passed
        // on it.
        scene_->addChild(beneath_);

        scale_ = KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024);
        list_ = KeloListView::create();
        ASSERT_NE(list_, nullptr);
        // The owner's scene file, as the choice lists lay it out: a panel
        // and the visible area, in a fitted UI node.
        engine::Node* ui = engine::Node::create();
        ui->setScale(scale_);
        // The strip's window position starts from here: its lower edge is at 300 + 60 * scale and
        // its middle at 300 + 150 * scale.
        ui->setPosition(0, 300);
        engine::Node* panel = engine::Node::create();
        panel->setName("bg");
        panel->setContentSize({kAreaW + 20, kAreaH + 20});
        ui->addChild(panel);
        engine::Node* area = engine::Node::create();
        // The strip is placed inside the node of this name and takes its size as the visible area.
        area->setName("quyu");
        area->setContentSize({kAreaW, kAreaH});
        area->setPosition(kAreaX, kAreaY);
        ui->addChild(area);
        list_->addChild(ui);
        // The UI node is complete by now. It has to be handed over before addIconView, which needs
        // the area to build the strip in.
        list_->setUINode(ui);
        list_->setIsDroped(true);
        icons_ = makeIcons(kIcons);
        // This builds the strip, so the tests start with a table already in place.
        list_->addIconView(rawIcons(icons_), LIST_HORIZONTAL);
        scene_->addChild(list_);
        scene_->addChild(KeloEffectLayer::getInstance());
        // One frame lets the strip settle and the autoreleased references go, so from here on the
        // icons live as long as the list holds them.
        advanceFrames(1);
    }

    static std::vector<CountingIcon*> makeIcons(int count, int firstNum = 1)
    {
        std::vector<CountingIcon*> icons;
        for (int i = 0; i < count; ++i) {
            CountingIcon* icon = CountingIcon::create();
            // Numbers run upwards from firstNum and are positive here, because an icon with a
            // negative number can't be pulled out.
            icon->setIconNum(firstNum + i);
            // Six pictures are used in turn; the seventh icon (i = 6) gets picture 6 % 6 + 1 = 1
            // again.
            icon->addFile("2_select/miantiao" + std::to_string(i % 6 + 1) + ".png");
            icons.push_back(icon);
        }
        return icons;
    }

    // A vector of derived pointers doesn't convert to a vector of base pointers, so the elements
    // are copied over one by one.
    static std::vector<KeloListIconView*> rawIcons(const std::vector<CountingIcon*>& icons)
    {
        return {icons.begin(), icons.end()};
    }

    // Window point in the middle of the visible strip, height-wise.
    float stripMiddleY() const { return 300 + (kAreaY + kAreaH / 2) * scale_; }

    // Sums over the icons currently in icons_, so clicks on a set that was replaced don't count.
    int totalClicks() const
    {
        int clicks = 0;
        for (CountingIcon* icon : icons_)
            clicks += icon->clicks;
        return clicks;
    }

    // An icon whose middle shows in the strip now.
    CountingIcon* iconInView() const
    {
        engine::TableView* table = list_->getTableView();
        // An icon that is not in a cell has no parent and no meaningful place on screen, so it is
        // skipped before its centre is asked for.
        for (CountingIcon* icon : icons_)
            if (icon->getParent() && KeloBaseView::getIsClickNode(table, worldCentre(icon)))
                return icon;
        return nullptr;
    }

    // The copy is found by its name on the effect layer; null means that nothing is being floated.
    engine::Node* dropCopy() const { return KeloEffectLayer::getInstance()->getChildByName("drop_view"); }

    engine::Scene* scene_ = nullptr;
    Beneath* beneath_ = nullptr;
    KeloListView* list_ = nullptr;
    // Plain pointers, valid while the list holds the icons. A test that gives the list a new set
    // has to replace these as well.
    std::vector<CountingIcon*> icons_;
    float scale_ = 1;
};

TEST_F(ListViewTest, CellsAreAtLeastAHundredUnitsAlongTheStripAndFillItAcross)
{
    struct Case {
        LIST_DIRECTION direction;
        float iconW, iconH;
        float cellW, cellH;
    };
    // Along the strip a cell is as long as its icon but at least 100, so 80 becomes 100 while 130
    // and 140 stay. Across it, the cell takes the whole area: 180 high in a row, 600 wide in a
    // column.
    const Case cases[] = {
        {LIST_HORIZONTAL, 80, 70, 100, kAreaH},
        {LIST_HORIZONTAL, 130, 70, 130, kAreaH},
        {LIST_VERTICAL, 80, 70, kAreaW, 100},
        {LIST_VERTICAL, 80, 140, kAreaW, 140},
        // Anything but vertical is a row.
        {static_cast<LIST_DIRECTION>(7), 80, 70, 100, kAreaH},
    };
    for (const Case& c : cases) {
        CountingIcon* icon = CountingIcon::create();
        icon->setContentSize({c.iconW, c.iconH});
        // The strip now holds a single icon, so index 0 is valid while 1 and -1 fall just outside
        // and must give an empty size.
        list_->addIconView({icon}, c.direction);
        engine::Size cell = list_->tableCellSizeForIndex(list_->getTableView(), 0);
        EXPECT_EQ(cell.width, c.cellW) << c.iconW << " x " << c.iconH;
        EXPECT_EQ(cell.height, c.cellH) << c.iconW << " x " << c.iconH;
        EXPECT_EQ(list_->tableCellSizeForIndex(list_->getTableView(), 1).width, 0) << "out of range";
        EXPECT_EQ(list_->tableCellSizeForIndex(list_->getTableView(), -1).width, 0) << "out of range";
    }
}

TEST_F(ListViewTest, TheStripSitsInItsAreaAtTheScaleOfTheDesign)
{
    engine::TableView* table = list_->getTableView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getParent()->getName(), "quyu");
    EXPECT_EQ(table->getViewSize(), (engine::Size{kAreaW, kAreaH}));
    EXPECT_EQ(table->getDirection(), engine::ScrollView::Direction::Horizontal);
    // An icon keeps its design size on screen: the picture is 200 wide.
    ASSERT_NE(icons_[0]->getParent(), nullptr) << "the first icon is in view";
    // The bounding box is in the space of the icon's parent, so the parent's transform takes it to
    // the window.
    engine::Rect box = icons_[0]->getParent()->getNodeToWorldTransform().apply(icons_[0]->getBoundingBox());
    // 200 * 1.28 = 256 design units, and then the screen scale, with no further scaling by the
    // strip.
    EXPECT_NEAR(box.size.width, 200 * 1.28f * scale_, 0.5f);
    EXPECT_NEAR(box.getMinX(), kAreaX * scale_, 0.5f);
    // The icon is enlarged by scaling; the picture's own content size remains 200.
    EXPECT_EQ(icons_[0]->getChildByName("icon")->getContentSize().width, 200);
}

TEST_F(ListViewTest, ASidewaysDragScrollsAndChoosesNothing)
{
    engine::Vec2 start = worldCentre(icons_[1]);
    float before = list_->getTableView()->getContentOffset().x;
    touchDown(start);
    // Ten steps of 40 take the finger 400 window units to the left, one step a frame.
    for (int i = 1; i <= 10; ++i) {
        advanceFrames(1);
        // A little up and down on the way does not pull the icon out.
        touchMove({start.x - 40.0f * i, start.y + (i % 2 ? 30.0f : -30.0f)});
    }
    touchUp({start.x - 400, start.y});
    advance(1);
    // The offset falls as the strip moves left. It is counted in the strip's own units and not the
    // finger's, so the bound is a loose one.
    EXPECT_LT(list_->getTableView()->getContentOffset().x, before - 300) << "the strip followed the finger";
    EXPECT_EQ(totalClicks(), 0);
    EXPECT_EQ(dropCopy(), nullptr);
    EXPECT_EQ(beneath_->touches, 0) << "the strip took the touch";
}

TEST_F(ListViewTest, ATapChoosesThatIconOnceAndGreysItOut)
{
    tap(icons_[1]);
    EXPECT_EQ(icons_[1]->clicks, 1);
    EXPECT_EQ(totalClicks(), 1);
    // Grey marks the chosen icon; white is an icon in its normal state.
    EXPECT_EQ(icons_[1]->getChildByName("icon")->getColor(), (engine::Color3B{166, 166, 166}));
    EXPECT_EQ(icons_[0]->getChildByName("icon")->getColor(), engine::Color3B::white());

    // The second choice must also undo the first icon's grey.
    tap(icons_[0]);
    EXPECT_EQ(icons_[0]->clicks, 1);
    EXPECT_EQ(icons_[1]->getChildByName("icon")->getColor(), engine::Color3B::white()) << "only one is chosen";
    EXPECT_EQ(beneath_->touches, 0);
}

TEST_F(ListViewTest, PullingAnIconOutFloatsItsPictureAndLettingGoAnywhereChoosesItOnce)
{
    struct Case {
        const char* what;
        float rise;     // how far the finger goes across the strip, in design units
        float releaseY; // where it is lifted, relative to where it began
        bool pulls;
    };
    // The cases at 59 and 61 put the pull distance between them, and the one at -61 shows that
    // down works like up. That one is also lifted at the height where it began: once pulled out,
    // an icon is chosen wherever the finger goes up.
    const Case cases[] = {
        {"just past the pull distance, up", 61, 400, true},
        {"down, lifted back over the strip", -61, 0, true},
        {"not far enough", 59, 59, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share the same icons, so the counts start again from zero.
        for (CountingIcon* icon : icons_)
            icon->clicks = 0;
        CountingIcon* icon = icons_[1];
        engine::Vec2 start = worldCentre(icon);
        touchDown(start);
        advanceFrames(1);
        touchMove({start.x, start.y + c.rise * scale_});
        engine::Node* copy = dropCopy();
        EXPECT_EQ(copy != nullptr, c.pulls);
        EXPECT_EQ(list_->isDragging(), c.pulls);
        if (copy) {
            auto* picture = dynamic_cast<engine::Sprite*>(icon->getChildByName("icon"));
            // Compared by texture, since the copy is a sprite of its own and not the icon's
            // picture moved over.
            EXPECT_EQ(dynamic_cast<engine::Sprite*>(copy)->getTexture(), picture->getTexture())
                << "the copy shows the icon's own picture";
            EXPECT_FALSE(icon->isVisible()) << "the icon is out of the strip";
            advanceFrames(1);
            touchMove({start.x + 100, start.y + 300 * scale_});
            EXPECT_EQ(copy->getPosition(), (engine::Vec2{start.x + 100, start.y + 300 * scale_}));
            EXPECT_EQ(icon->clicks, 0) << "chosen on release, not before";
        }
        // Without a pull the finger has still travelled 100 sideways and 59 up, too far for a tap,
        // so nothing is chosen.
        touchUp({start.x + 100, start.y + c.releaseY * scale_});
        EXPECT_EQ(icon->clicks, c.pulls ? 1 : 0);
        EXPECT_EQ(totalClicks(), icon->clicks);
        // A little over the 0.3 s flight, so the copy has landed and the next case starts with the
        // icon back in place.
        advance(0.35);
        EXPECT_EQ(dropCopy(), nullptr) << "the copy has flown back and gone";
        EXPECT_TRUE(icon->isVisible()) << "the icon is back in the strip";
        EXPECT_FALSE(list_->isDragging());
    }
}

TEST_F(ListViewTest, AnIconThatCannotBePulledOrAStripThatForbidsItScrollsInstead)
{
    struct Case {
        const char* what;
        int iconNum;
        bool droped;
    };
    // The second case gives the icon a positive number again, so the strip's own setting alone
    // forbids the pull.
    const Case cases[] = {{"a negative number", -1, true}, {"pulling not enabled", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        icons_[1]->setIconNum(c.iconNum);
        list_->setIsDroped(c.droped);
        engine::Vec2 start = worldCentre(icons_[1]);
        touchDown(start);
        advanceFrames(1);
        // 120 design units is twice the distance that pulls an icon out elsewhere, so distance
        // can't be the reason nothing happens.
        touchMove({start.x, start.y + 120 * scale_});
        EXPECT_EQ(dropCopy(), nullptr);
        EXPECT_FALSE(list_->isDragging());
        touchUp({start.x, start.y + 120 * scale_});
        advance(1);
        EXPECT_EQ(totalClicks(), 0) << "a finger that moved away is no tap";
    }
}

TEST_F(ListViewTest, ATouchOffTheStripReachesTheViewsBeneath)
{
    // Far above the strip, whose upper edge is at 300 + 240 * scale.
    touchDown({540, 1700});
    touchUp({540, 1700});
    EXPECT_EQ(beneath_->touches, 1);
    EXPECT_EQ(totalClicks(), 0);
}

TEST_F(ListViewTest, ASecondFingerOnTheStripIsHeldAndIgnored)
{
    engine::TableView* table = list_->getTableView();
    engine::Vec2 first = worldCentre(icons_[0]);
    engine::Vec2 second = worldCentre(icons_[1]);
    touchDown(first, 0);
    // The last argument tells the fingers apart: 0 landed first and leads, 1 is the extra one.
    touchDown(second, 1);
    EXPECT_EQ(beneath_->touches, 0) << "nothing under the strip hears the second finger";

    // The second finger sweeping or pulling does nothing.
    float offset = table->getContentOffset().x;
    for (int i = 1; i <= 5; ++i) {
        advanceFrames(1);
        touchMove({second.x - 60.0f * i, second.y}, 1);
    }
    // After the sweep along the strip, the same finger tries a pull well beyond the needed
    // distance.
    touchMove({second.x, second.y + 200 * scale_}, 1);
    EXPECT_EQ(table->getContentOffset().x, offset);
    EXPECT_EQ(dropCopy(), nullptr);
    // Lifted exactly where it landed, which for a lone finger would look like a tap.
    touchUp({second.x, second.y}, 1);
    EXPECT_EQ(totalClicks(), 0);

    // The first finger still scrolls the strip.
    for (int i = 1; i <= 5; ++i) {
        advanceFrames(1);
        touchMove({first.x - 50.0f * i, first.y}, 0);
    }
    touchUp({first.x - 250, first.y}, 0);
    EXPECT_LT(table->getContentOffset().x, offset - 100);
    EXPECT_EQ(totalClicks(), 0);

    // And with both fingers gone, a tap chooses again.
    advance(2);
    // The strip has scrolled, so the icon to tap is looked up again; the ones at the front may be
    // out of view.
    CountingIcon* shown = iconInView();
    ASSERT_NE(shown, nullptr);
    tap(shown);
    EXPECT_EQ(shown->clicks, 1);
    EXPECT_EQ(totalClicks(), 1);
}

TEST_F(ListViewTest, BothFingersDownTogetherThenThePullingOneIsTheFirst)
{
    // Two fingers land on two icons; only the first can pull its icon out.
    engine::Vec2 first = worldCentre(icons_[0]);
    engine::Vec2 second = worldCentre(icons_[1]);
    touchDown(first, 0);
    touchDown(second, 1);
    advanceFrames(1);
    touchMove({first.x, first.y + 100 * scale_}, 0);
    touchMove({second.x, second.y + 100 * scale_}, 1);
    ASSERT_NE(dropCopy(), nullptr);
    EXPECT_FALSE(icons_[0]->isVisible());
    EXPECT_TRUE(icons_[1]->isVisible());
    // The second finger lifts first, and that must neither end the first finger's pull nor choose
    // an icon.
    touchUp({second.x, second.y + 100 * scale_}, 1);
    touchUp({first.x, first.y + 100 * scale_}, 0);
    EXPECT_EQ(icons_[0]->clicks, 1);
    EXPECT_EQ(icons_[1]->clicks, 0);
}

TEST_F(ListViewTest, ANewSetOfIconsReplacesTheStripAndLetsTheOldIconsGo)
{
    // Weak pointers don't keep the old icons and table alive, and they read null once those are
    // destroyed.
    std::vector<engine::WeakPtr<KeloListIconView>> old(icons_.begin(), icons_.end());
    engine::WeakPtr<engine::TableView> oldTable(list_->getTableView());
    std::vector<CountingIcon*> fresh = makeIcons(3, 20);
    list_->addIconView(rawIcons(fresh), LIST_HORIZONTAL);
    // The old pointers stop being valid during the next frame, so they are replaced before it
    // runs.
    icons_ = fresh;
    // The frame drops the references still waiting in the autorelease pool; before it, the old set
    // could still be alive.
    advanceFrames(1);

    for (const auto& icon : old)
        EXPECT_EQ(icon.get(), nullptr) << "the first set is released";
    EXPECT_EQ(oldTable.get(), nullptr);
    EXPECT_EQ(list_->numberOfCellsInTableView(list_->getTableView()), 3);
    tap(fresh[1]);
    EXPECT_EQ(fresh[1]->clicks, 1);
}

// A floating copy left behind on the effect layer swallows every later
// touch of the scene: whatever happens to the strip during a pull, the copy
// goes when the finger is lifted or the strip leaves.
TEST_F(ListViewTest, APullCutShortByANewSetOfIconsOrTheStripLeavingLeavesNoCopyBehind)
{
    struct Case {
        const char* what;
        bool stripLeaves; // else the strip gets a new set of icons
    };
    // The strip leaves in the last case because it isn't put back into the scene afterwards.
    const Case cases[] = {{"a new set of icons mid-pull", false}, {"the strip leaves mid-pull", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this reference, removing the list from the scene could destroy it while the
        // icons are still needed below.
        engine::RefPtr<KeloListView> keep(list_);
        engine::Vec2 start = worldCentre(icons_[1]);
        touchDown(start);
        advanceFrames(1);
        touchMove({start.x, start.y + 100 * scale_});
        ASSERT_NE(dropCopy(), nullptr);
        if (c.stripLeaves) {
            list_->removeFromParent();
        } else {
            icons_ = makeIcons(3, 20);
            list_->addIconView(rawIcons(icons_), LIST_HORIZONTAL);
        }
        // The finger lifts after the set or the strip it was pulling from has gone, and this must
        // not choose an icon.
        touchUp({start.x, start.y + 100 * scale_});
        advance(0.35);
        EXPECT_EQ(dropCopy(), nullptr);
        EXPECT_EQ(totalClicks(), 0) << "nothing is chosen from a set that is gone";
        // The count carries over from case to case, so the difference is what gets compared.
        const int before = beneath_->touches;
        engine::Vec2 off = {540, 1700};
        touchDown(off);
        touchUp(off);
        EXPECT_EQ(beneath_->touches, before + 1) << "the scene takes touches again";
    }
}

TEST_F(ListViewTest, TheOpeningFlourishShowsTheFarEndAndGlidesBackToTheStart)
{
    engine::TableView* table = list_->getTableView();
    // The strip jumps to its far end within the call, before any frame has run.
    list_->onRunEndSlideStart();
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset()) << "the far end first";
    EXPECT_LT(table->minContainerOffset().x, -1000);
    // Halfway through the half-second glide, so the offset must lie strictly between the two ends.
    advance(0.25);
    EXPECT_GT(table->getContentOffset().x, table->minContainerOffset().x);
    EXPECT_LT(table->getContentOffset().x, table->maxContainerOffset().x);
    // 0.25 + 0.3 = 0.55 s in all, just past the end of the glide.
    advance(0.3);
    EXPECT_EQ(table->getContentOffset(), table->maxContainerOffset()) << "back at the start after half a second";
}

TEST_F(ListViewTest, TheListRemembersWhereItsStripStoodAndLetsTouchesGoWhenItLeaves)
{
    // The position remembered is that of the UI node, as it was when the node was handed to the
    // list.
    EXPECT_EQ(list_->getHomePosition(), (engine::Vec2{0, 300}));
    engine::RefPtr<KeloListView> keep(list_);
    list_->removeFromParent();
    // A point inside the area the strip used to cover, so a touch handler left behind would still
    // catch it.
    engine::Vec2 at = {kAreaX * scale_ + 50, stripMiddleY()};
    touchDown(at);
    touchUp(at);
    EXPECT_EQ(beneath_->touches, 1) << "a strip off the scene takes no touch";
}

} // namespace
