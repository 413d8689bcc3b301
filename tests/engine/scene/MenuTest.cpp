/*
 * Sends simulated touches at a menu with two picture buttons and checks who hears them. SetUp()
 * puts a view that claims touches under the menu. The buttons' callbacks add to senders and the
 * view adds to viewTouches, so a touch the menu takes shows up in the first and one it leaves in
 * the second. Tests compare these two records with the buttons' selected state and the picture
 * they show.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemImage.h"
#include "tests/support/SceneRenderFixture.h"

namespace {

using engine::Menu;
using engine::MenuItem;
using engine::MenuItemImage;
using engine::Node;
using engine::Ref;
using engine::Vec2;

// A menu at the window's centre with two 100 x 60 buttons, "bar_home" on
// the left of the centre and "bar_next" on the right, and a view below the
// menu that claims every touch it gets (and swallows, like the game's views).
constexpr Vec2 kCentre{540, 960};
// The menu's centre minus the button's offset: 540 - 100 = 440, the middle of the button.
constexpr Vec2 kOnHome{440, 960};
// 15 above the middle of the button, still inside its half height of 30.
constexpr Vec2 kOnNext{640, 975};
// 440 above the centre, clear of both buttons.
constexpr Vec2 kOffItems{540, 1400};

class MenuTest : public testsupport::SceneRenderFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the steps below use its scene and its picture files.
        SceneRenderFixture::SetUp();
        writePicture("btn.png", 100, 60, engine::Color4B(255, 0, 0, 255));
        writePicture("btn_down.png", 100, 60, engine::Color4B(0, 0, 255, 255));
        writePicture("btn_off.png", 100, 60, engine::Color4B(90, 90, 90, 255));

        view = Node::create();
        scene()->addChild(view);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // Returning true claims the touch, which is what makes the matching "ended" arrive. The
        // view has no size, and its listener takes a touch at any point.
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            viewTouches.push_back("began");
            return true;
        };
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { viewTouches.push_back("ended"); };
        // The listener's turn follows the drawing order of its node, so whatever is drawn above
        // the view is offered the touch first.
        events().addEventListenerWithSceneGraphPriority(listener, view);

        home = item("bar_home");
        next = item("bar_next");
        home->setPosition(-100, 0);
        next->setPosition(100, 0);
        menu = Menu::create(home, next);
        scene()->addChild(menu); // added after the view: drawn above it
    }

    MenuItemImage* item(const std::string& name)
    {
        MenuItemImage* button = MenuItemImage::create("btn.png", "btn_down.png", "btn_off.png", [this](Ref* sender) {
            senders.push_back(sender);
        });
        // Not an assertion, because those can only be used in functions that return void.
        EXPECT_TRUE(button);
        button->setName(name);
        return button;
    }

    // Plain pointers: the scene tree keeps these nodes alive. Once a test removes the menu with
    // its items, they must not be followed any more.
    Node* view = nullptr;
    Menu* menu = nullptr;
    MenuItemImage* home = nullptr;
    MenuItemImage* next = nullptr;
    // The items whose callbacks ran, in order. A second call for the same touch would show as an
    // extra entry.
    std::vector<Ref*> senders;
    std::vector<std::string> viewTouches;
};

TEST_F(MenuTest, TapOnAnItemShowsItPressedAndCallsBackOnceWithTheItem)
{
    EXPECT_EQ(menu->getPosition(), kCentre);
    EXPECT_EQ(menu->getChildByName("bar_next"), next);
    EXPECT_EQ(home->getShownImage(), home->getNormalImage());

    touchDown(kOnHome);
    EXPECT_TRUE(home->isSelected());
    EXPECT_EQ(home->getShownImage(), home->getSelectedImage());
    EXPECT_TRUE(home->getSelectedImage()->isVisible());
    EXPECT_FALSE(home->getNormalImage()->isVisible());
    EXPECT_FALSE(next->isSelected());
    // Pressing alone runs nothing; the callback waits for the release.
    EXPECT_TRUE(senders.empty());

    // 20 right and 10 up from the middle, within the half size of 50 x 30, so a finger that moves
    // a little still completes the tap.
    touchUp(kOnHome + Vec2{20, 10}); // still on the button
    EXPECT_EQ(senders, std::vector<Ref*>{home});
    EXPECT_FALSE(home->isSelected());
    EXPECT_EQ(home->getShownImage(), home->getNormalImage());
    // The view below never heard of it.
    EXPECT_TRUE(viewTouches.empty());

    tap(kOnNext);
    EXPECT_EQ(senders, (std::vector<Ref*>{home, next}));
}

TEST_F(MenuTest, DraggingOffCancelsAndComingBackPressesAgain)
{
    touchDown(kOnHome);
    // The touch still belongs to the menu after leaving the button, which is why coming back later
    // in this test can press it again.
    touchMove(kOffItems);
    EXPECT_FALSE(home->isSelected());
    EXPECT_EQ(home->getShownImage(), home->getNormalImage());
    touchMove(kOnNext); // another item does not take over the touch
    EXPECT_FALSE(next->isSelected());
    touchUp(kOnNext);
    EXPECT_TRUE(senders.empty());

    touchDown(kOnHome);
    touchMove(kOffItems);
    touchMove(kOnHome);
    EXPECT_TRUE(home->isSelected());
    touchUp(kOnHome);
    EXPECT_EQ(senders, std::vector<Ref*>{home});

    // A cancelled touch only lets go.
    touchDown(kOnHome);
    events().dispatchTouchCancelled(0, kOnHome);
    EXPECT_FALSE(home->isSelected());
    // The single entry is from the release before, so the cancelled touch added none.
    EXPECT_EQ(senders.size(), 1u);
}

// Touches the menu must not claim: they go on to the view below.
struct Unclaimed {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and get the menu and
    // the item as arguments.
    void (*arrange)(Menu* menu, MenuItem* home);
    Vec2 at;
};

// GoogleTest finds this function by the argument's type and prints the case by name. Without it
// the report would show the raw bytes of the struct.
void PrintTo(const Unclaimed& c, std::ostream* out)
{
    *out << c.name;
}

// The fixture is already a test class, so only the parameter interface is added to it.
class MenuUnclaimedTest : public MenuTest, public ::testing::WithParamInterface<Unclaimed> {};

TEST_P(MenuUnclaimedTest, TouchReachesTheViewBelow)
{
    GetParam().arrange(menu, home);
    tap(GetParam().at);
    // Both steps must arrive: the view got the whole touch, not just its beginning.
    EXPECT_EQ(viewTouches, (std::vector<std::string>{"began", "ended"}));
    EXPECT_TRUE(senders.empty());
    EXPECT_FALSE(home->isSelected());
}

// Moves the menu into a new parent of the scene.
void reparent(Menu* menu, bool parentVisible)
{
    // Removal drops the parent's reference, so without this one the menu could be destroyed before
    // it is added again.
    engine::RefPtr<Menu> keep(menu);
    Node* scene = menu->getParent();
    // Without cleanup, so that the menu keeps its touch listener. With cleanup it would stay deaf
    // in the new parent too, and the hidden-parent case would pass for the wrong reason.
    menu->removeFromParentAndCleanup(false);
    Node* parent = Node::create();
    parent->setVisible(parentVisible);
    scene->addChild(parent);
    parent->addChild(menu);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuUnclaimedTest,
    ::testing::Values(
        Unclaimed{"OffEveryItem", [](Menu*, MenuItem*) {}, kOffItems},
        Unclaimed{"DisabledItem", [](Menu*, MenuItem* home) { home->setEnabled(false); }, kOnHome},
        Unclaimed{"HiddenItem", [](Menu*, MenuItem* home) { home->setVisible(false); }, kOnHome},
        Unclaimed{"DisabledMenu", [](Menu* menu, MenuItem*) { menu->setEnabled(false); }, kOnHome},
        Unclaimed{"HiddenMenu", [](Menu* menu, MenuItem*) { menu->setVisible(false); }, kOnHome},
        Unclaimed{"MenuInAHiddenParent", [](Menu* menu, MenuItem*) { reparent(menu, false); }, kOnHome},
        Unclaimed{"PausedMenu", [](Menu* menu, MenuItem*) { menu->pause(); }, kOnHome}),
    [](const ::testing::TestParamInfo<Unclaimed>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, MenuMovedToAVisibleParentStillWorks)
{
    // The counterpart of the hidden-parent case: the same move with a visible parent leaves the
    // menu working, so it is the hiding that matters there. The new parent stands at (0, 0), so
    // the buttons keep their world positions.
    reparent(menu, true);
    tap(kOnHome);
    EXPECT_EQ(senders, std::vector<Ref*>{home});
    EXPECT_TRUE(viewTouches.empty());
}

TEST_F(MenuTest, DisabledItemShowsItsDisabledPictureAndIgnoresActivate)
{
    home->setEnabled(false);
    EXPECT_EQ(home->getShownImage(), home->getDisabledImage());
    // Calls the item directly, past the menu, to show that the item itself checks whether it is
    // enabled.
    home->activate();
    EXPECT_TRUE(senders.empty());
    home->setEnabled(true);
    EXPECT_EQ(home->getShownImage(), home->getNormalImage());

    // An item becoming disabled while pressed is not run on release.
    touchDown(kOnNext);
    next->setEnabled(false);
    touchUp(kOnNext);
    EXPECT_TRUE(senders.empty());
}

TEST_F(MenuTest, CallBackMayRemoveTheWholeMenu)
{
    home->setCallback([this](Ref* sender) {
        senders.push_back(sender);
        // The item is still handling the touch here, so the menu and the item have to outlive this
        // call although they have just left the tree.
        menu->removeFromParentAndCleanup(true);
    });
    tap(kOnHome);
    advanceFrames(2); // the menu and its items are gone now
    EXPECT_EQ(senders.size(), 1u);
    // Only the view is left in the scene, and the second tap must reach it.
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    tap(kOnHome);
    EXPECT_EQ(senders.size(), 1u);
    EXPECT_EQ(viewTouches, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(MenuTest, ItemsAreHitInTheirOwnRotatedAndScaledShape)
{
    next->setScale(0.5f); // 50 x 30 around (640, 960)
    // 40 right of the middle: inside the full half width of 50, outside the scaled one of 25.
    touchDown({680, 960});
    EXPECT_FALSE(next->isSelected());
    touchUp({680, 960});
    next->setScale(1);
    next->setRotation(90); // 60 x 100 around (640, 960)
    // The turned button reaches 50 up and 30 sideways. This point, 45 up, hits although it would
    // miss the unturned shape; the next, 50 to the right, misses.
    tap({640, 1005});
    tap({690, 960});
    EXPECT_EQ(senders, std::vector<Ref*>{next});
}

TEST_F(MenuTest, PicturesAndSlotsWithoutPictures)
{
    // Empties the log, so that the message found below comes from this creation.
    logs.clear();
    EXPECT_EQ(MenuItemImage::create("nope.png", "btn_down.png"), nullptr);
    EXPECT_TRUE(logs.contains("nope.png"));

    // A missing pressed picture: the normal one shows while pressed.
    MenuItemImage* plain = MenuItemImage::create("btn.png", "nope_down.png");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getContentSize(), engine::Size(100, 60));
    // Presses the item directly; it is in no menu yet.
    plain->selected();
    EXPECT_EQ(plain->getShownImage(), plain->getNormalImage());

    // An empty slot takes room but never a touch, even on its very point.
    MenuItem* slot = MenuItem::create();
    slot->setPosition(0, 300);
    menu->addChild(slot);
    // The slot stands at (540, 1260) and has no size. A rectangle test that counts its edges would
    // take exactly this point as inside.
    tap(kCentre + Vec2{0, 300});
    EXPECT_EQ(viewTouches, (std::vector<std::string>{"began", "ended"}));
}

} // namespace
