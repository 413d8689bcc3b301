/*
 * Tests the serving scene by playing it with touches and simulated time. open() stores the chosen
 * noodles and dessert in KeloData and puts a new ShowView into the main layer; the tests then tap
 * named nodes and advance the clock. A meal runs from a tap on "zui" through bites on the children
 * of "flag" to a happy or a crying end. Results are read from node visibility and opacity, the
 * countdown label, the recorded sounds and the pixels of the picture KeloEatManager holds. Layers
 * and managers are shared instances that outlive a view, so a test that opens several views takes
 * the old one out first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/KeloData.h"
#include "app/KeloScreenManager.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/director/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "framework/KeloBgLayer.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloEffectLayer.h"
#include "framework/KeloMainLayer.h"
#include "framework/KeloSoundManager.h"
#include "extras/PrintScreenView.h"
#include "framework/KeloUiLayer.h"
#include "steps/dessert/KeloEatManager.h"
#include "steps/dessert/ShowGirlView.h"
#include "steps/dessert/ShowView.h"
#include "tests/support/GameTestFixture.h"

namespace {

// The serving scene on the game's own content, in the layers the scene
// manager builds it into, with the dessert and the table set in the game
// state as the dress-up scene leaves them.
class ShowViewTest : public testsupport::GameTestFixture {
protected:
    // The renderer has to be attached before a view opens, because the scene photographs its
    // noodles and the pixel checks read that picture back. The layers go into the running scene
    // here, so that open() has only to add a view to the main one.
    void SetUp() override
    {
        GameTestFixture::SetUp();
        ASSERT_TRUE(attachRenderer());
        // The dessert's pictures are the dessert scenes' own content; the
        // test brings pictures of its own for the names the table asks for.
        pictures_ = folder() / "pictures";
        engine::FileUtils::getInstance().addSearchPath(pictures_.string());
        // The numbers in these names agree with the choices made in open(): bingjiling2 goes with
        // setDressBingJiLing(2), yinliao3 with setDressGuoZhi(3). Other choices there would ask
        // for names that are not written here.
        for (const char* name :
             {"6/1/bingjiling2.png", "6/1/yinliao3.png", "6/1/zhuangshi1_qian1.png", "6/1/zhuangshi1_hou1.png",
              "6/1/zhuangshi2_1.png", "6/1/zhuangshi2_xia1.png", "6/1/xiguan1_2.png", "6/1/xiguan2_2.png"})
            picture(name);
        engine::Scene* scene = runEmptyScene();
        scene->addChild(KeloBgLayer::getInstance());
        scene->addChild(KeloMainLayer::getInstance());
        scene->addChild(KeloButtonLayer::getInstance());
        scene->addChild(KeloUiLayer::getInstance());
        scene->addChild(KeloEffectLayer::getInstance());
    }

    // Writes a PNG under pictures_, making the folders first because a name such as
    // 6/1/yinliao3.png lies two levels down. A failed ASSERT returns from this helper alone, so
    // SetUp goes on to the next name, but the fatal failure keeps the test body from running.
    void picture(const std::string& name)
    {
        std::filesystem::create_directories((pictures_ / name).parent_path());
        // 120 by 160 pixels of four bytes make 76800 bytes, all of them 200, so the picture is an
        // even grey that is partly see-through: its alpha is 200 and not 255.
        std::vector<uint8_t> rgba(120 * 160 * 4, 200);
        engine::RefPtr<engine::Image> image(engine::Image::createWithRawData(120, 160, rgba.data()));
        ASSERT_TRUE(image->saveToPNG((pictures_ / name).string()));
    }

    // cup 1 ice-cream, 2 juice, 0 none; noodle the kind in the bowl (1 to 6).
    ShowView* open(int cup = 1, int noodle = 2)
    {
        // The choices are stored before create(), so that they are in place whenever the view
        // reads them while it is built.
        KeloData* data = KeloData::getInstance();
        data->setSelectNoodle(noodle);
        data->setNoodleKouWei(3);
        data->setNoodleCai(1);
        data->setDressBeiZi(cup);
        data->setDressBingJiLing(2);
        data->setDressGuoZhi(3);
        data->setDressShuiGuo(1);
        data->setDressXiGuan(2);
        data->setDressZhuoZi(0);
        data->setDressPanZi(0);
        data->setDressDaoCha(0);
        ShowView* view = ShowView::create();
        // EXPECT and not ASSERT: a failed ASSERT returns without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_NE(view, nullptr);
        KeloMainLayer::getInstance()->addUINode(view);
        // One frame passes before the caller gets the view, so times measured by a test start one
        // frame after the view was added.
        advanceFrames(1);
        return view;
    }

    static std::vector<engine::Node*> targets(ShowView* view) { return view->content("flag")->getChildren(); }
    // A bite marks its target by lowering the opacity from 255 to 254, too little to see, so
    // exactly 255 means not yet bitten. With six targets and one of them bitten the result is 5.
    static int unbitten(ShowView* view)
    {
        int count = 0;
        for (engine::Node* t : targets(view))
            count += t->getOpacity() == 255 ? 1 : 0;
        return count;
    }
    // A missing label gives a text no countdown can show, so the comparison fails with a readable
    // message instead of a null pointer being followed.
    static std::string timeText(ShowView* view)
    {
        auto* label = dynamic_cast<engine::BitmapLabel*>(view->content("time/time"));
        return label ? label->getString() : "(no label)";
    }
    static GIRL_MOOD mood(ShowView* view) { return view->getGirl()->getMood(); }
    // Tells whether the view takes a touch at the node's centre. The click node is read between
    // the press and the release, while the touch is still held. The touch is a real one: if it is
    // taken, its effect on the scene stays.
    static bool claims(ShowView* view, engine::Node* node)
    {
        engine::Vec2 at = worldCentre(node);
        touchDown(at);
        bool took = view->getClickNode() != nullptr;
        touchUp(at);
        return took;
    }
    // Matches part of the recorded file name, so the folder in front of it does not matter. The
    // count adds up over the recorded calls, so a test expecting 1 also proves that the sound was
    // not repeated.
    int played(const std::string& file) const
    {
        int count = 0;
        for (const auto& call : audio().getCalls("playEffect"))
            count += call.file.find(file) != std::string::npos ? 1 : 0;
        return count;
    }
    // Counts the loops instead of asking whether one runs, so a chewing sound started twice shows
    // up as 2.
    static int chewLoops()
    {
        int count = 0;
        for (const LOOPEFFECT& loop : KeloSoundManager::getInstance()->getLoopEffects())
            count += loop.name == ShowGirlView::kChewLoop ? 1 : 0;
        return count;
    }
    // The alpha of the picture of the noodles under a window point, 0 off
    // it. The scene photographs its own plate where it stands, at one pixel
    // per window pixel, and keeps the part that is not see-through.
    static int pictureAlphaAt(const engine::Vec2& at)
    {
        engine::Image* image = KeloEatManager::getInstance()->getImage();
        engine::Sprite* sprite = KeloEatManager::getInstance()->getSprite();
        // The sprite's own space starts at the corner of the rectangle it shows.
        const engine::Rect& shown = sprite->getTextureRect();
        // Goes from the sprite's space, which counts up from the lower edge of the shown
        // rectangle, to the image, whose rows count down from the top. With an image 100 high and
        // a shown rectangle from (1, 1) with height 98, the sprite point (10, 10) becomes (11, 11)
        // counted from the image's lower left corner, which is column 11, row 89.
        engine::Vec2 p = sprite->convertToNodeSpace(at);
        p.x += shown.origin.x;
        p.y += static_cast<float>(image->getHeight()) - (shown.origin.y + shown.size.height);
        const int x = static_cast<int>(p.x), y = image->getHeight() - static_cast<int>(p.y);
        // Negative coordinates are tested on p, because the cast to int rounds towards zero and
        // would turn -0.5 into a valid 0. A p.y below 1 gives y equal to the image height, one
        // past the last row, and the last comparison catches that.
        if (p.x < 0 || p.y < 0 || x >= image->getWidth() || y < 0 || y >= image->getHeight())
            return 0;
        return image->getPixel(x, y).a;
    }
    static int pictureAlphaAt(engine::Node* target) { return pictureAlphaAt(worldCentre(target)); }
    // A point of the target's box where the picture shows, or none.
    static bool dishUnder(engine::Node* target, engine::Vec2* found = nullptr)
    {
        // The box is brought into window space first, since pictureAlphaAt() takes window points.
        // Then 7 by 7 points inside it are tried at eighths of its size: a box 80 wide from x 100
        // is sampled from 110 to 170, never on its edge. Only full alpha counts, so a soft rim of
        // the noodles is not a hit.
        engine::Rect box = target->getParent()->getNodeToWorldTransform().apply(target->getBoundingBox());
        for (int i = 1; i < 8; ++i)
            for (int j = 1; j < 8; ++j) {
                engine::Vec2 p{box.origin.x + box.size.width * i / 8, box.origin.y + box.size.height * j / 8};
                if (pictureAlphaAt(p) == 255) {
                    if (found)
                        *found = p;
                    return true;
                }
            }
        return false;
    }

    // Where picture() writes; SetUp sets it below the fixture's folder and adds it to the search
    // paths before the first picture is made.
    std::filesystem::path pictures_;
};

TEST_F(ShowViewTest, TheTableIsLaidAndTheGirlWaitsForATapOnHerMouth)
{
    ShowView* view = open(1);
    EXPECT_EQ(mood(view), GIRL_WAITING);
    EXPECT_EQ(played("xiao.mp3"), 1);
    EXPECT_TRUE(view->content("zui")->isVisible());
    EXPECT_FALSE(view->content("time")->isVisible());
    EXPECT_FALSE(view->content("again")->isVisible());
    EXPECT_EQ(timeText(view), "9");
    EXPECT_EQ(view->getUIBgNode()->getParent(), KeloBgLayer::getInstance()) << "the wall is in the background layer";
    // The photograph of the noodles lies in "mian" and is the eat manager's.
    engine::Node* picture = view->content("mian")->getChildByName("RenderTexture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture, KeloEatManager::getInstance()->getSprite());
    engine::Image* kept = KeloEatManager::getInstance()->getImage();
    ASSERT_NE(kept, nullptr);
    // Only the noodles of the window-sized photograph are kept and bitten.
    EXPECT_LT(kept->getWidth() * kept->getHeight(), kWinWidth * kWinHeight / 4);
    // With a see-through pixel round the noodles, as the photograph had.
    const engine::Rect& shownRect = static_cast<engine::Sprite*>(picture)->getTextureRect();
    EXPECT_EQ(shownRect.origin, engine::Vec2(1, 1));
    EXPECT_EQ(shownRect.size,
              engine::Size(static_cast<float>(kept->getWidth() - 2), static_cast<float>(kept->getHeight() - 2)));
    for (engine::Node* t : targets(view))
        EXPECT_TRUE(dishUnder(t)) << t->getName() << ": every bite target lies over the dish";
    // The window-sized photograph is drawn only where the noodles are.
    engine::Size drawn = static_cast<engine::Sprite*>(picture)->getTextureRect().size;
    EXPECT_LT(drawn.width * drawn.height, kWinWidth * kWinHeight / 4);
    engine::Rect onScreen = picture->getBoundingBox();
    // A bounding box is in the space of the node's parent. Both boxes are taken to window space
    // through their own parents, because the picture is a child of "mian" and the two could not be
    // compared otherwise.
    onScreen = picture->getParent()->getNodeToWorldTransform().apply(onScreen);
    engine::Rect noodles =
        view->content("mian")->getParent()->getNodeToWorldTransform().apply(view->content("mian")->getBoundingBox());
    EXPECT_TRUE(noodles.containsPoint(onScreen.center())) << "the picture lies on the plate";
    // The dessert of the chosen cup only.
    EXPECT_TRUE(view->content("bingjiling")->isVisible());
    EXPECT_FALSE(view->content("guozhi")->isVisible());
    EXPECT_EQ(view->content("bingjiling/bingjiling")->getChildrenCount(), 1u);

    // Noodles before the mouth: not the view's.
    EXPECT_FALSE(claims(view, targets(view)[0]));
    // The refused touch must not have started the meal either; only after the tap on the mouth
    // below do bites count.
    EXPECT_FALSE(view->getStarted());
    tap(view->content("zui"));
    EXPECT_FALSE(view->content("zui")->isVisible());
    EXPECT_TRUE(view->content("time")->isVisible());
    EXPECT_NE(KeloEffectLayer::getInstance()->getChildByName("click_head"), nullptr);
    EXPECT_EQ(timeText(view), "9") << "the countdown waits for the first bite";
}

// The countdown against the bites. Each case bites targets (by index) at
// the given seconds after the first bite, then checks where the meal stands.
TEST_F(ShowViewTest, TheCountdownAgainstTheBites)
{
    // Times count from the first bite and not from the bite before, and the target is an index
    // into the children of "flag".
    struct Bite {
        double at;
        int target;
    };
    // One meal and what it should look like at the moment it is read: left is the number of
    // unbitten targets out of six, shown is the text of the countdown.
    struct Case {
        const char* what;
        std::vector<Bite> bites;
        double until; // seconds after the first bite when the result is read
        GIRL_MOOD mood;
        bool ended;
        int left;
        const char* shown;
    };
    // The label starts at 9 and the first bite brings the first tick, so t whole seconds later it
    // shows 8 - t: 3 at 5.0, 1 at 7.9 and 0 at 8.0, when the meal is lost. The cases at 7.95 and
    // 8.0 stand on either side of that moment. In the last case the bites at 8.5 and 9 come too
    // late to mark anything, so five targets stay.
    const Case cases[] = {
        {"all bitten in time", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, 5.0, GIRL_HAPPY, true, 0, "3"},
        {"all bitten in the last second",
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {7.9, 5}},
         7.9,
         GIRL_HAPPY,
         true,
         0,
         "1"},
        {"one part left", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, 7.95, GIRL_EATING, false, 1, "1"},
        {"one part left, time out at 0", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, 8.0, GIRL_CRYING, true, 1, "0"},
        {"the same target twice", {{0, 0}, {1, 0}}, 2.0, GIRL_EATING, false, 5, "6"},
        {"taps after the end", {{0, 0}, {8.5, 1}, {9, 2}}, 9.5, GIRL_CRYING, true, 5, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowView* view = open();
        tap(view->content("zui"));
        double now = 0;
        for (const Bite& b : c.bites) {
            // Bite times are absolute, so only the difference is waited: from the bite at 4 to the
            // one at 7.9 the clock moves 3.9 seconds.
            advance(b.at - now);
            now = b.at;
            engine::Node* target = targets(view)[b.target];
            tap(target);
            if (now == 0) {
                EXPECT_TRUE(view->getStarted());
                EXPECT_EQ(timeText(view), "8") << "the first tick runs at the first bite";
                EXPECT_EQ(chewLoops(), 1);
            }
        }
        advance(c.until - now);
        EXPECT_EQ(mood(view), c.mood);
        EXPECT_EQ(view->getEnded(), c.ended);
        EXPECT_EQ(unbitten(view), c.left);
        EXPECT_EQ(timeText(view), c.shown);
        EXPECT_EQ(view->content("again")->isVisible(), c.ended);
        EXPECT_EQ(view->content("time")->isVisible(), !c.ended);
        EXPECT_EQ(view->isScheduled(ShowView::kCountdownKey), !c.ended);
        if (c.ended) {
            EXPECT_EQ(chewLoops(), 0) << "the chewing stops with the meal";
            EXPECT_EQ(view->content("mian")->isVisible(), c.mood != GIRL_HAPPY) << "a finished dish vanishes";
            // The countdown stays where it stopped.
            std::string stopped = timeText(view);
            advance(3);
            EXPECT_EQ(timeText(view), stopped);
            EXPECT_EQ(mood(view), c.mood);
        }
        // Clears the shared layers and loops before the next case. A meal that has not ended is
        // still chewing, and its loop would be counted together with the next meal's, where
        // exactly one is expected.
        KeloMainLayer::getInstance()->removeAllChildren();
        KeloEffectLayer::getInstance()->removeAllChildren();
        KeloSoundManager::getInstance()->onStopAllLoopEffect();
        advanceFrames(1);
    }
}

// What she lifts to her mouth is a forkful of the noodles in her bowl: each
// kind its own picture, no two of them alike.
TEST_F(ShowViewTest, TheForkfulIsOfTheKindOfNoodlesInTheBowl)
{
    // RefPtr keeps each image read back alive past the frames that follow, so that all six can be
    // compared after their views are gone.
    std::vector<engine::RefPtr<engine::Image>> forkfuls;
    for (int kind = 1; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        ShowView* view = open(1, kind);
        tap(view->content("zui"));
        tap(targets(view).front());
        ASSERT_EQ(mood(view), GIRL_EATING);
        engine::Node* front = view->getChildByName(ShowGirlView::kFrontLayerName);
        ASSERT_NE(front, nullptr);
        auto* fork = dynamic_cast<engine::Sprite*>(front->findDescendantByName("chazi"));
        ASSERT_NE(fork, nullptr);
        const std::string file = "9/chazi" + std::to_string(kind) + ".png";
        // Compares texture pointers, which relies on loadTexture() giving the same object for the
        // same file. It proves which file is used; the pixel comparison below proves that the
        // files differ.
        EXPECT_EQ(fork->getTexture(), engine::SpriteFrame::loadTexture(file)) << file;
        forkfuls.emplace_back(fork->getTexture()->readToImage());
        ASSERT_NE(forkfuls.back().get(), nullptr);
        view->removeFromParent();
        advanceFrames(1);
    }
    // Starting b after a compares each pair once, 15 pairs for six kinds.
    for (size_t a = 0; a < forkfuls.size(); ++a) {
        for (size_t b = a + 1; b < forkfuls.size(); ++b) {
            const engine::Image& x = *forkfuls[a];
            const engine::Image& y = *forkfuls[b];
            // The lengths are compared first, and && stops there if they differ, so std::equal
            // never reads past the end of the shorter image.
            EXPECT_FALSE(x.getDataLength() == y.getDataLength() &&
                         std::equal(x.getData(), x.getData() + x.getDataLength(), y.getData()))
                << "the forks of kinds " << a + 1 << " and " << b + 1 << " look the same";
        }
    }
}

TEST_F(ShowViewTest, ABiteEatsThePictureAndMarksEveryTargetItCovers)
{
    ShowView* view = open();
    tap(view->content("zui"));
    std::vector<engine::Node*> all = targets(view);
    engine::Vec2 elsewhere;
    // Picked before the bite, over a target far down the list, as a point that has to keep its
    // full alpha afterwards.
    ASSERT_TRUE(dishUnder(all[5], &elsewhere));
    // The second target pushed half over the first: a finger where they
    // overlap covers both.
    engine::Vec2 home = all[0]->getPosition();
    // With two targets 60 wide and the first centred at 200, the second moves to 230. They then
    // cover 170 to 230 and 200 to 260, and the midpoint 215 lies in both.
    all[1]->setPosition(home.x + all[0]->getContentSize().width / 2, home.y);
    engine::Vec2 a = worldCentre(all[0]), b = worldCentre(all[1]);
    engine::Vec2 between{(a.x + b.x) / 2, (a.y + b.y) / 2};
    touchDown(between);
    touchUp(between);
    EXPECT_EQ(all[0]->getOpacity(), 254);
    EXPECT_EQ(all[1]->getOpacity(), 254);
    EXPECT_EQ(unbitten(view), static_cast<int>(all.size()) - 2);
    EXPECT_EQ(pictureAlphaAt(between), 0) << "the picture is bitten where the finger was";
    // And it shows so: the texture the sprite draws is bitten there too.
    engine::Sprite* picture = KeloEatManager::getInstance()->getSprite();
    engine::RefPtr<engine::Image> shown(picture->getTexture()->readToImage());
    ASSERT_NE(shown.get(), nullptr);
    EXPECT_EQ(shown->getPixel(static_cast<int>(between.x), shown->getHeight() - static_cast<int>(between.y)).a, 0);
    EXPECT_EQ(pictureAlphaAt(elsewhere), 255) << "and not elsewhere";
    EXPECT_EQ(mood(view), GIRL_EATING);
    EXPECT_NE(KeloEffectLayer::getInstance()->getChildrenCount(), 0u) << "crumbs fly";
}

TEST_F(ShowViewTest, AnEmptyTargetGroupEndsTheMealHappilyAtTheFirstBite)
{
    ShowView* view = open();
    // With no targets there is nothing left to bite, so the first touch on the noodles already
    // finds the meal complete. The group is emptied before the mouth is tapped, so no bite has
    // been counted by then.
    view->content("flag")->removeAllChildren();
    tap(view->content("zui"));
    tap(view->content("mian"));
    EXPECT_EQ(mood(view), GIRL_HAPPY);
    EXPECT_TRUE(view->getEnded());
    EXPECT_EQ(played("hecai.mp3"), 1);
    EXPECT_EQ(played("gaoxing.mp3"), 1);
}

TEST_F(ShowViewTest, AgainRestoresThePictureTheTargetsTheDessertAndTheCountdown)
{
    // Both cups are played, because the ice-cream is hidden when it is taken while the juice fades
    // by opacity, and "again" has to undo either.
    for (int cup : {1, 2}) {
        SCOPED_TRACE("cup " + std::to_string(cup));
        ShowView* view = open(cup);
        // The dessert is taken before the meal starts, so that there is something to restore
        // besides the noodles.
        tap(view->content(cup == 1 ? "bingjiling/bingjiling" : "guozhi/guozhi"));
        tap(view->content("zui"));
        engine::Node* first = targets(view)[0];
        engine::Vec2 spot;
        ASSERT_TRUE(dishUnder(first, &spot));
        touchDown(spot);
        touchUp(spot);
        ASSERT_EQ(pictureAlphaAt(spot), 0);
        // The bite has already brought the count to 8, so eight more seconds take it to 0 and the
        // meal ends in tears, which brings up the "again" button.
        advance(8);
        ASSERT_EQ(mood(view), GIRL_CRYING);
        engine::Image* eaten = KeloEatManager::getInstance()->getImage();

        tap(view->content("again"));
        EXPECT_EQ(mood(view), GIRL_WAITING);
        EXPECT_FALSE(view->getStarted());
        EXPECT_FALSE(view->getEnded());
        EXPECT_EQ(view->getTimeLeft(), 9);
        EXPECT_EQ(timeText(view), "9");
        EXPECT_TRUE(view->content("zui")->isVisible());
        EXPECT_FALSE(view->content("time")->isVisible());
        EXPECT_FALSE(view->content("again")->isVisible());
        EXPECT_EQ(unbitten(view), static_cast<int>(targets(view).size()));
        EXPECT_NE(KeloEatManager::getInstance()->getImage(), eaten) << "a new picture from the photograph";
        EXPECT_EQ(pictureAlphaAt(spot), 255);
        if (cup == 1) {
            EXPECT_TRUE(view->content("bingjiling/bingjiling")->isVisible());
            EXPECT_TRUE(view->content("bingjiling/shuiguo1")->isVisible());
        } else {
            EXPECT_EQ(view->content("guozhi/guozhi")->getChildren().front()->getOpacity(), 255);
        }
        // The next meal counts from 9 again.
        tap(view->content("zui"));
        // The same node is tapped as in the first meal: "again" has to reset the targets it has
        // and not build new ones, or this pointer would no longer belong to the view.
        tap(first);
        EXPECT_EQ(timeText(view), "8");
        KeloMainLayer::getInstance()->removeAllChildren();
        KeloSoundManager::getInstance()->onStopAllLoopEffect();
        advanceFrames(1);
    }
}

TEST_F(ShowViewTest, TheDessertGoesWithOneTapWhateverTheMeal)
{
    // The ice-cream goes at once with its fruit; the straw stays.
    ShowView* iceCream = open(1);
    ASSERT_EQ(iceCream->content("bingjiling/bingjiling")->getChildrenCount(), 1u);
    tap(iceCream->content("bingjiling/bingjiling"));
    EXPECT_FALSE(iceCream->content("bingjiling/bingjiling")->isVisible());
    EXPECT_FALSE(iceCream->content("bingjiling/shuiguo1")->isVisible());
    EXPECT_FALSE(iceCream->content("bingjiling/shuiguo2")->isVisible());
    EXPECT_TRUE(iceCream->content("bingjiling/xiguan")->isVisible());
    EXPECT_FALSE(iceCream->getStarted()) << "the dessert is not part of the countdown";
    // The old view leaves the layer before the next one opens, so that it cannot take touches
    // meant for the new one.
    KeloMainLayer::getInstance()->removeAllChildren();

    // The juice fades; a tap while it fades is not taken.
    ShowView* juice = open(2);
    engine::Node* drink = juice->content("guozhi/guozhi")->getChildren().front();
    tap(drink);
    // Opacity 254 shows at once that the drink is taken, before the fade has visibly begun. It is
    // still fading after 0.2 seconds, and at 0.6 it is gone.
    EXPECT_EQ(drink->getOpacity(), 254);
    advance(0.2);
    EXPECT_FALSE(claims(juice, drink));
    advance(0.4);
    EXPECT_EQ(drink->getOpacity(), 0);
    KeloMainLayer::getInstance()->removeAllChildren();

    // No dessert made: neither cup shows and no tap there is taken.
    ShowView* none = open(0);
    EXPECT_FALSE(none->content("bingjiling")->isVisible());
    EXPECT_FALSE(none->content("guozhi")->isVisible());
    EXPECT_FALSE(claims(none, none->content("bingjiling")));
}

TEST_F(ShowViewTest, BackGoesToTheNoodleChoiceAndStopsTheCountdown)
{
    ShowView* view = open();
    tap(view->content("zui"));
    tap(targets(view)[0]);
    // Holds the view after the scene change has removed it, so that its parent, its schedule and
    // its time can still be read below.
    engine::RefPtr<ShowView> kept(view);
    tap(view->content("back"));
    EXPECT_EQ(KeloScreenManager::getInstance()->currentScene, SCENE_SELECT_NOODLE);
    advance(0.5);
    EXPECT_EQ(view->getParent(), nullptr) << "the old scene is cleared behind the curtain";
    EXPECT_FALSE(view->isScheduled(ShowView::kCountdownKey));
    // The time left is compared with itself two seconds later, so the check does not depend on how
    // many ticks ran before the scene was cleared.
    int left = view->getTimeLeft();
    advance(2);
    EXPECT_EQ(view->getTimeLeft(), left);
}

TEST_F(ShowViewTest, SaveOpensThePictureOfTheTableAndTheControlsComeBack)
{
    ShowView* view = open();
    tap(view->content("zui"));
    tap(targets(view)[0]);
    ASSERT_TRUE(view->content("time")->isVisible());
    tap(view->content("save"));
    // The panel is found by its type among the children of the UI layer, so the test does not
    // depend on its name or its place there.
    PrintScreenView* panel = nullptr;
    for (engine::Node* child : KeloUiLayer::getInstance()->getChildren())
        if (auto* p = dynamic_cast<PrintScreenView*>(child))
            panel = p;
    EXPECT_NE(panel, nullptr) << "the save button's panel opens";
    // What was shown before is shown again, what was hidden stays hidden.
    for (const char* shown : {"save", "back", "time"})
        EXPECT_TRUE(view->content(shown)->isVisible()) << shown;
    for (const char* hidden : {"zui", "again"})
        EXPECT_FALSE(view->content(hidden)->isVisible()) << hidden;
    EXPECT_EQ(mood(view), GIRL_EATING) << "the meal goes on";
}

TEST_F(ShowViewTest, TheRecommendationPanelComesFromThePromotionCodeAfterAMoment)
{
    // Without a maker nothing comes.
    ShowView* plain = open();
    advance(2);
    EXPECT_EQ(KeloUiLayer::getInstance()->getChildrenCount(), 0u);
    KeloMainLayer::getInstance()->removeAllChildren();

    int made = 0;
    // The maker counts its calls in a local of this test and names the node it returns, so the
    // test can tell when the panel was asked for and that it reached the UI layer.
    ShowView::setRecommendPanelFactory([&made] {
        ++made;
        engine::Node* panel = engine::Node::create();
        panel->setName("cai_view");
        return panel;
    });
    open();
    // The two reads close in on the delay: nothing after 1.25 seconds, one panel after 1.35, both
    // counted from the frame that open() has already run.
    advance(1.25);
    EXPECT_EQ(made, 0);
    advance(0.1);
    EXPECT_EQ(made, 1);
    EXPECT_NE(KeloUiLayer::getInstance()->getChildByName("cai_view"), nullptr);
    (void)plain;
}

TEST_F(ShowViewTest, WithoutAPhotographTheServingSceneTakesItsOwn)
{
    // Has to be checked before open(), because opening the scene is what fills the saved picture
    // in.
    ASSERT_EQ(KeloData::getInstance()->getSaveFace(), nullptr);
    ShowView* view = open();
    ASSERT_NE(KeloData::getInstance()->getSaveFace(), nullptr);
    // The noodles are in the picture where "mian" is, and nothing is round it.
    EXPECT_EQ(pictureAlphaAt(view->content("mian")), 255);
    EXPECT_EQ(pictureAlphaAt(engine::Vec2(2, 2)), 0);
    EXPECT_LT(KeloEatManager::getInstance()->getImage()->getWidth(), static_cast<int>(kWinWidth));
}

// The photograph is made of what the noodles draw, wherever they stand in
// the window: in a taller window (the scene on the same bottom edge at the
// same scale) the plate gets the same picture, pixel for pixel, in the same
// place.
TEST_F(ShowViewTest, ATallerWindowPutsTheSamePictureOnThePlate)
{
    // What one serving leaves to compare: the kept picture, the part of it the sprite shows, where
    // that part lies in the window, and the sprite's anchor.
    struct Plate {
        engine::RefPtr<engine::Image> image;
        engine::Rect shown;
        engine::Rect onScreen;
        engine::Vec2 anchor;
    };
    auto serve = [this]() {
        Plate plate;
        ShowView* view = open();
        auto* picture = dynamic_cast<engine::Sprite*>(view->content("mian")->getChildByName("RenderTexture"));
        EXPECT_NE(picture, nullptr);
        if (!picture)
            return plate;
        // The RefPtr takes a reference of its own, so the image survives when the eat manager lets
        // go of it below.
        plate.image = KeloEatManager::getInstance()->getImage();
        plate.shown = picture->getTextureRect();
        plate.onScreen = picture->getParent()->getNodeToWorldTransform().apply(picture->getBoundingBox());
        plate.anchor = picture->getAnchorPoint();
        // Leave nothing of this window's renderer behind.
        view->removeFromParent();
        KeloBgLayer::getInstance()->removeAllChildren();
        KeloEffectLayer::getInstance()->removeAllChildren();
        // With the saved picture gone, the next open() has to photograph the noodles again in the
        // new window instead of using this one.
        KeloData::getInstance()->setSaveFace(nullptr);
        KeloEatManager::getInstance()->setImage(nullptr);
        // Empties the pool while this window's renderer is still the current one, so that objects
        // waiting there are not released after the change.
        engine::AutoreleasePool::getInstance().clear();
        return plate;
    };
    const Plate usual = serve();
    constexpr float kTallHeight = 2340;
    // The director is given only a plain pointer to this renderer, so it has to stay alive here
    // until attachRenderer() has put the usual one back.
    std::unique_ptr<engine::Renderer> tall =
        engine::Renderer::createHeadless(static_cast<int>(kWinWidth), static_cast<int>(kTallHeight));
    ASSERT_TRUE(tall);
    director().setOpenGLView(engine::GLView::createWithFrameSize("panfeastview", {kWinWidth, kTallHeight}));
    director().setRenderer(tall.get());
    const Plate taller = serve();
    director().setOpenGLView(engine::GLView::createWithFrameSize("panfeastview", {kWinWidth, kWinHeight}));
    ASSERT_TRUE(attachRenderer());
    ASSERT_TRUE(usual.image && taller.image);

    EXPECT_EQ(taller.shown, usual.shown);
    // The anchor and the place on screen are calculated in floats from different window heights,
    // so they may differ by rounding. The rectangle and the pixels have to be equal exactly.
    EXPECT_NEAR(taller.anchor.x, usual.anchor.x, 1e-5);
    EXPECT_NEAR(taller.anchor.y, usual.anchor.y, 1e-5);
    EXPECT_NEAR(taller.onScreen.origin.x, usual.onScreen.origin.x, 1e-3) << "same place from the bottom edge";
    EXPECT_NEAR(taller.onScreen.origin.y, usual.onScreen.origin.y, 1e-3) << "same place from the bottom edge";
    ASSERT_EQ(taller.image->getWidth(), usual.image->getWidth());
    ASSERT_EQ(taller.image->getHeight(), usual.image->getHeight());
    // The sizes were asserted equal just before, so one pair of coordinates is valid in both
    // images. The opaque pixels are counted as well, because two empty pictures would also have no
    // difference.
    int differ = 0, shown = 0;
    for (int y = 0; y < usual.image->getHeight(); ++y)
        for (int x = 0; x < usual.image->getWidth(); ++x) {
            const engine::Color4B a = usual.image->getPixel(x, y), b = taller.image->getPixel(x, y);
            differ += a == b ? 0 : 1;
            shown += a.a == 255 ? 1 : 0;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(shown, usual.image->getWidth() * usual.image->getHeight() / 3) << "the picture holds the noodles";
}

} // namespace
