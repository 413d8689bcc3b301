/*
 * Checks how the dish view turns the player's choices into pictures, and how it photographs the
 * noodles for a later scene. The fixture writes its own picture files and builds by hand the node
 * tree the view expects, so no scene file is loaded. The tests put choices into the shared game
 * state, call the view's add methods and compare the textures in the named containers. The
 * photograph tests read rendered pixels back and compare them with the window. They also follow
 * who keeps the photograph alive through the game state and the view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/KeloData.h"
#include "app/KeloScreenManager.h"
#include "engine/base/Color4B.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "framework/KeloEffectLayer.h"
#include "interaction/KeloListIconView.h"
#include "steps/dessert/SaveFaceView.h"
#include "tests/support/ColourMatch.h"
#include "tests/support/GameTestFixture.h"

namespace {

// The noodles' test picture: one colour edge to edge.
constexpr int kNoodleW = 300, kNoodleH = 200;
// Fully opaque, so in the photograph alpha alone tells noodles (255) from background (0).
constexpr engine::Color4B kNoodleColour{230, 60, 40, 255};

class SaveFaceViewTest : public testsupport::GameTestFixture {
protected:
    // The order matters: makeView loads a picture and uses scale_, so the renderer, the search
    // path and the scale must all be ready before it runs.
    void SetUp() override
    {
        GameTestFixture::SetUp();
        ASSERT_TRUE(attachRenderer());
        // Pictures of our own for every name the dish asks for, so that each
        // choice is told apart by its texture.
        pictures_ = folder() / "pictures";
        engine::FileUtils::getInstance().addSearchPath(pictures_.string());
        scene_ = runEmptyScene();
        scene_->addChild(KeloEffectLayer::getInstance());
        // 680 by 1024 is the size makeView gives the UI node, so this factor turns that node's
        // units into window pixels.
        scale_ = KeloScreenManager::getInstance()->getScreenSmallScale(680, 1024);
        view_ = makeView();
        scene_->addChild(view_);
    }

    // A picture file of one colour under the test's search path.
    void picture(const std::string& name, int w = 40, int h = 40, engine::Color4B colour = {90, 140, 200, 255})
    {
        // Names carry folders, as in "7/1/zhuozi3.png", and these have to exist before the file is
        // written.
        std::filesystem::create_directories((pictures_ / name).parent_path());
        std::vector<uint8_t> rgba;
        for (int i = 0; i < w * h; ++i)
            rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, colour.a});
        // The image is handed over in a RefPtr, which lets it go when the helper returns.
        engine::RefPtr<engine::Image> image(engine::Image::createWithRawData(w, h, rgba.data()));
        ASSERT_TRUE(image->saveToPNG((pictures_ / name).string()));
    }

    static engine::Node* container(engine::Node* parent, const std::string& name, float x, float y, float w = 120,
                                   float h = 120)
    {
        engine::Node* node = engine::Node::create();
        node->setName(name);
        node->setContentSize({w, h});
        // With the anchor in the middle, a container's position is its centre. The photograph
        // tests rely on this when they take the position of "mian" as the centre of the noodles.
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(x, y);
        parent->addChild(node);
        return node;
    }

    // The containers of the dish scenes, in a UI node fitted and stood at
    // the bottom middle of the window as the scenes load it.
    SaveFaceView* makeView()
    {
        // Written first, because the sprite further down is created from this file.
        picture("5/mian1_1.png", kNoodleW, kNoodleH, kNoodleColour);
        SaveFaceView* view = SaveFaceView::create();
        engine::Node* ui = engine::Node::create();
        ui->setContentSize({680, 1024});
        ui->setAnchorPoint({0.5f, 0});
        ui->setScale(scale_);
        ui->setPosition(kWinWidth / 2, 0);
        container(ui, "zhuozi", 340, 300, 680, 600);
        engine::Node* bowl = container(ui, "panzi", 340, 500, 400, 300);
        container(bowl, "cai", 200, 170);
        container(bowl, "tiaoliao", 200, 190);
        container(ui, "daocha", 600, 500);
        // Three nodes inside one another are called "mian": the outer container, an inner one and
        // the sprite with the picture. The full path "mian/mian/mian" leads to the sprite, "mian"
        // alone to the outer container. All three have the same size and centre.
        engine::Node* noodles = container(ui, "mian", 300, 560, kNoodleW, kNoodleH);
        engine::Node* inner = container(noodles, "mian", kNoodleW / 2.0f, kNoodleH / 2.0f, kNoodleW, kNoodleH);
        engine::Sprite* sprite = engine::Sprite::create("5/mian1_1.png");
        sprite->setName("mian");
        sprite->setPosition(kNoodleW / 2.0f, kNoodleH / 2.0f);
        inner->addChild(sprite);
        // Both cups are built whatever the choice, since the view fills both and shows at most
        // one. The flavour container has the same name as its cup, hence paths such as
        // "guozhi/guozhi".
        for (const char* cup : {"guozhi", "bingjiling"}) {
            engine::Node* vessel = container(ui, cup, 560, 700, 160, 240);
            for (const char* part : {"shuiguo2", cup, "shuiguo1", "xiguan"})
                container(vessel, part, 80, 120);
        }
        view->addChild(ui);
        // The path lookup in at() starts from this node, and it must be set before any add method
        // is called.
        view->setUINode(ui);
        return view;
    }

    // Follows a path one child at a time. For "panzi/cai" the first round finds the slash at 5 and
    // takes "panzi", then start becomes 6; the second round finds no slash, takes "cai" and stops.
    // A missing child ends the loop and gives null.
    engine::Node* at(const std::string& path) const
    {
        engine::Node* node = view_->getUINode();
        size_t start = 0;
        while (node) {
            size_t slash = path.find('/', start);
            node = node->getChildByName(path.substr(start, slash == std::string::npos ? slash : slash - start));
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        return node;
    }

    // The texture a picture file gives (the cache shares it).
    static engine::Texture* textureOf(const std::string& file)
    {
        return engine::Director::getInstance().getRenderer()->getTextureCache().addImage(file);
    }

    // The one picture in a container, or null when there is not exactly one.
    engine::Sprite* shownIn(const std::string& path) const
    {
        engine::Node* node = at(path);
        // Exactly one is required so that an old picture left beneath the new one is noticed.
        if (!node || node->getChildrenCount() != 1)
            return nullptr;
        return dynamic_cast<engine::Sprite*>(node->getChildren().front());
    }

    static KeloData* data() { return KeloData::getInstance(); }

    engine::Scene* scene_ = nullptr;
    // Belongs to the scene as its child. Tests that need a fresh view remove this one and assign a
    // new one.
    SaveFaceView* view_ = nullptr;
    std::filesystem::path pictures_;
    // Window pixels per UI unit, set once in SetUp.
    float scale_ = 1;
};

TEST_F(SaveFaceViewTest, EachChoiceIsDrawnInItsContainerFromItsOwnPicture)
{
    using Fill = std::function<void(SaveFaceView*)>;
    // One row per choice: choose writes the number into the game state, fill calls the view
    // methods that draw it, and shown lists each container with the picture it must then hold. One
    // choice can fill several containers; a fruit fills four.
    struct Case {
        const char* what;
        std::function<void(int)> choose;
        Fill fill;
        int choice;
        std::vector<std::pair<std::string, std::string>> shown; // container, picture
    };
    // The add methods that take a flag get false here, which draws at once without a flying icon,
    // so the icon and position can be left empty. The juice row, for example, stores 4 and expects
    // "6/1/yinliao4.png" in "guozhi/guozhi".
    const Case cases[] = {
        {"table cloth", [](int n) { data()->setDressZhuoZi(n); }, [](SaveFaceView* v) { v->addZhuoZi(false); }, 3,
         {{"zhuozi", "7/1/zhuozi3.png"}}},
        {"plate, spelled pangzi", [](int n) { data()->setDressPanZi(n); },
         [](SaveFaceView* v) { v->addPanZi(false, nullptr, {}); }, 3, {{"panzi", "7/1/pangzi3.png"}}},
        {"knife and fork", [](int n) { data()->setDressDaoCha(n); },
         [](SaveFaceView* v) { v->addDaoCha(false, nullptr, {}); }, 2, {{"daocha", "7/1/daocha2.png"}}},
        {"topping", [](int n) { data()->setNoodleCai(n); }, [](SaveFaceView* v) { v->addNoodleCai(false); }, 2,
         {{"panzi/cai", "5/peicai2.png"}}},
        {"seasoning", [](int n) { data()->setNoodleTiaoLiao(n); },
         [](SaveFaceView* v) { v->addNoodleTiaoLiao(false); }, 3, {{"panzi/tiaoliao", "5/tiao3.png"}}},
        {"juice", [](int n) { data()->setDressGuoZhi(n); }, [](SaveFaceView* v) { v->addGuoZhi(); }, 4,
         {{"guozhi/guozhi", "6/1/yinliao4.png"}}},
        {"ice-cream", [](int n) { data()->setDressBingJiLing(n); }, [](SaveFaceView* v) { v->addBingJiLing(); }, 2,
         {{"bingjiling/bingjiling", "6/1/bingjiling2.png"}}},
        {"fruit, in front of and behind both cups", [](int n) { data()->setDressShuiGuo(n); },
         [](SaveFaceView* v) {
             v->addGuoZhiShuiGuo();
             v->addBingJiLingShuiGuo();
         },
         2,
         {{"guozhi/shuiguo1", "6/1/zhuangshi2_2.png"},
          {"guozhi/shuiguo2", "6/1/zhuangshi2_xia2.png"},
          {"bingjiling/shuiguo1", "6/1/zhuangshi1_qian2.png"},
          {"bingjiling/shuiguo2", "6/1/zhuangshi1_hou2.png"}}},
        {"straw in both cups", [](int n) { data()->setDressXiGuan(n); },
         [](SaveFaceView* v) {
             v->addGuoZhiXiGuan();
             v->addBingJiLingXiGuan();
         },
         4, {{"guozhi/xiguan", "6/1/xiguan1_4.png"}, {"bingjiling/xiguan", "6/1/xiguan2_4.png"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene each time: the plate of a table scene and the bowl
        // of the saucing scene are both "panzi".
        view_->removeFromParent();
        // Drawing the plate also clears the "cai" and "tiaoliao" containers out of "panzi", and
        // the topping and seasoning rows need them back.
        view_ = makeView();
        scene_->addChild(view_);
        // The files must be on disk before fill asks for them.
        for (const auto& [path, file] : c.shown)
            picture(file);
        // Another choice first, so the test sees it replaced.
        picture("other.png");
        // For the fruit and the straw this puts an old picture into both cups, so each container
        // has to be cleared separately.
        for (const auto& [path, file] : c.shown)
            at(path)->addChild(engine::Sprite::create("other.png"));

        c.choose(c.choice);
        c.fill(view_);
        for (const auto& [path, file] : c.shown) {
            engine::Sprite* shown = shownIn(path);
            ASSERT_NE(shown, nullptr) << path << " holds exactly one picture";
            EXPECT_EQ(shown->getTexture(), textureOf(file)) << path;
            engine::Size size = at(path)->getContentSize();
            // A container of 120 by 120 wants its picture at (60, 60), "panzi" with 400 by 300 at
            // (200, 150).
            EXPECT_EQ(shown->getPosition(), (engine::Vec2{size.width / 2, size.height / 2})) << "in the middle";
            EXPECT_EQ(shown->getScale(), 1);
        }

        // Choosing 0 has to take away the picture just drawn, not merely skip drawing a new one.
        c.choose(0);
        c.fill(view_);
        for (const auto& [path, file] : c.shown)
            EXPECT_EQ(at(path)->getChildrenCount(), 0u) << path << ": nothing chosen, nothing drawn";
        // A negative number counts as no choice, the same as 0.
        c.choose(-2);
        c.fill(view_);
        for (const auto& [path, file] : c.shown)
            EXPECT_EQ(at(path)->getChildrenCount(), 0u) << path;
    }
}

TEST_F(SaveFaceViewTest, TheNoodlesTakeThePictureOfTheirKindAndFlavourInPlace)
{
    struct Case {
        int kind, flavour;
        const char* file;
    };
    // The file name is put together from kind and flavour in that order: kind 2 with flavour 3
    // gives "5/mian2_3.png".
    const Case cases[] = {{2, 3, "5/mian2_3.png"}, {5, 1, "5/mian5_1.png"}, {6, 2, "5/mian6_2.png"}};
    auto* sprite = dynamic_cast<engine::Sprite*>(at("mian/mian/mian"));
    ASSERT_NE(sprite, nullptr);
    engine::Vec2 position = sprite->getPosition();
    for (const Case& c : cases) {
        // 80 by 60 differs from the first picture's 300 by 200, so the position check also covers
        // a change of size.
        picture(c.file, 80, 60);
        data()->setSelectNoodle(c.kind);
        data()->setNoodleKouWei(c.flavour);
        view_->addMian();
        EXPECT_EQ(sprite->getTexture(), textureOf(c.file)) << c.file;
        EXPECT_EQ(sprite->getPosition(), position) << "the sprite of the scene keeps its place";
    }
    // No noodles chosen: the picture stays as it was.
    data()->setSelectNoodle(0);
    view_->addMian();
    // The last row of the loop was drawn most recently, so its picture must still be there.
    EXPECT_EQ(sprite->getTexture(), textureOf(cases[2].file));
}

TEST_F(SaveFaceViewTest, OnlyTheCupOfTheChosenKindShowsButBothAreFilled)
{
    for (const char* file : {"6/1/yinliao1.png", "6/1/bingjiling3.png", "6/1/xiguan1_1.png", "6/1/xiguan2_1.png"})
        picture(file);
    // Both flavours are set at once, which play does not produce, to show that filling a cup does
    // not depend on which cup is chosen.
    data()->setDressGuoZhi(1);
    data()->setDressBingJiLing(3);
    data()->setDressXiGuan(1);
    struct Case {
        int cup;
        bool iceCream, juice;
    };
    // Cup 1 shows the ice-cream, cup 2 the juice and 0 hides both, yet all the containers stay
    // filled.
    for (Case c : {Case{1, true, false}, Case{2, false, true}, Case{0, false, false}}) {
        data()->setDressBeiZi(c.cup);
        view_->addDessert();
        EXPECT_EQ(at("bingjiling")->isVisible(), c.iceCream) << c.cup;
        EXPECT_EQ(at("guozhi")->isVisible(), c.juice) << c.cup;
        EXPECT_NE(shownIn("guozhi/guozhi"), nullptr);
        EXPECT_NE(shownIn("bingjiling/bingjiling"), nullptr);
        EXPECT_NE(shownIn("guozhi/xiguan"), nullptr);
        EXPECT_NE(shownIn("bingjiling/xiguan"), nullptr);
    }
}

TEST_F(SaveFaceViewTest, AChosenPlateFliesInAndChangesWhenItLands)
{
    picture("7/1/pangzi1.png");
    picture("7/1/pangzi4.png");
    picture("icon/plate4.png", 90, 90);
    data()->setDressPanZi(1);
    view_->addPanZi(false, nullptr, {});
    // The icon is never added to a node, so this reference is what keeps it alive over both
    // rounds.
    engine::RefPtr<KeloListIconView> icon(KeloListIconView::create());
    icon->addFile("icon/plate4.png");
    // The state already says 4 before the flight starts, while the table still shows plate 1; the
    // two agree again on landing.
    data()->setDressPanZi(4);

    // The second round repeats the choice already on the table. The icon must fly and sparkle just
    // the same, though the plate looks alike before and after.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first choice" : "the same plate again");
        size_t layerChildren = KeloEffectLayer::getInstance()->getChildrenCount();
        view_->addPanZi(true, icon.get(), {100, 1600});
        ASSERT_EQ(KeloEffectLayer::getInstance()->getChildrenCount(), layerChildren + 1) << "the icon flies";
        advance(0.5);
        EXPECT_EQ(shownIn("panzi")->getTexture(), textureOf(round == 0 ? "7/1/pangzi1.png" : "7/1/pangzi4.png"))
            << "the plate before stays until the icon lands";
        // Brings the time to 0.65 seconds, so the landing has to fall between 0.5 and 0.65.
        advance(0.15);
        EXPECT_EQ(shownIn("panzi")->getTexture(), textureOf("7/1/pangzi4.png"));
        bool sparkle = false;
        for (engine::Node* child : KeloEffectLayer::getInstance()->getChildren())
            sparkle = sparkle || dynamic_cast<engine::ParticleSystem*>(child);
        EXPECT_TRUE(sparkle) << "the landing sparkles";
        for (engine::Node* child : KeloEffectLayer::getInstance()->getChildren())
            EXPECT_EQ(dynamic_cast<engine::Sprite*>(child), nullptr) << "the flying icon has gone";
        // The effect layer is shared, and a sparkle left from the first round would satisfy the
        // check in the second.
        KeloEffectLayer::getInstance()->removeAllChildren();
    }
}

TEST_F(SaveFaceViewTest, ThePhotographOfTheNoodlesFitsTheServingScenesContainer)
{
    // Kind 1 with flavour 1 is the picture makeView wrote, so the size and colour of the noodles
    // are known.
    data()->setSelectNoodle(1);
    data()->setNoodleKouWei(1);
    view_->addMian();
    view_->onSaveFace();
    engine::RenderTexture* photo = data()->getSaveFace();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getParent(), view_) << "kept out of sight by the view too";
    // A whole window to the left and below, so the view can hold the photograph as a child without
    // its appearing on screen.
    EXPECT_EQ(photo->getPosition(), (engine::Vec2{-kWinWidth, -kWinHeight}));
    // Only as big as the noodles on screen, with a see-through pixel round
    // them (and one more where their edges fall between pixels).
    const int wide = photo->getTexture()->getPixelsWide(), high = photo->getTexture()->getPixelsHigh();
    // At a scale of 1.5 the noodles are 450 pixels wide, so 452 to 454 passes: one clear pixel on
    // each side, and up to two more where the edges fall between pixels.
    EXPECT_GE(wide, static_cast<int>(kNoodleW * scale_) + 2);
    EXPECT_LE(wide, static_cast<int>(kNoodleW * scale_) + 4);
    EXPECT_GE(high, static_cast<int>(kNoodleH * scale_) + 2);
    EXPECT_LE(high, static_cast<int>(kNoodleH * scale_) + 4);

    // Size: "mian" as it stands on screen.
    EXPECT_NEAR(photo->getContentSize().width, kNoodleW * scale_, 0.01);
    // The content size leaves out the clear border, so it is slightly smaller than the texture
    // measured above.
    EXPECT_NEAR(photo->getContentSize().height, kNoodleH * scale_, 0.01);
    // Anchor: where "mian" stands, in the photograph (the noodles are
    // centred on it).
    engine::Node* noodles = at("mian");
    engine::Vec2 anchor = photo->getSprite()->getAnchorPoint();
    // The tolerance is one and a half pixels as a fraction of the width; for 453 pixels that is
    // about 0.0033.
    EXPECT_NEAR(anchor.x, 0.5, 1.5 / wide);
    EXPECT_NEAR(anchor.y, 0.5, 1.5 / high);
    EXPECT_EQ(noodles->getPosition(), (engine::Vec2{300, 560})) << "the scene is left as it was";
    EXPECT_EQ(noodles->getScale(), 1.0f);

    // The picture holds the noodles round the anchor at their on-screen
    // size: a consumer that puts the anchor in the middle of its own "mian"
    // sees them filling it.
    engine::RefPtr<engine::Image> image(photo->newImage(true));
    ASSERT_TRUE(image);
    const int cx = static_cast<int>(anchor.x * wide);
    // The anchor counts from the bottom and image rows from the top. With a height of 304 and an
    // anchor of 0.5 this is row 152.
    const int cy = static_cast<int>(high - anchor.y * high); // rows from the top
    const int halfW = static_cast<int>(kNoodleW * scale_ / 2), halfH = static_cast<int>(kNoodleH * scale_ / 2);
    struct Probe {
        int x, y;
        bool noodles;
    };
    // The solid probes lie four pixels inside the noodles' edges, clear of the blending there; the
    // last four lie on the outermost rows and columns of the photograph.
    const Probe probes[] = {
        {cx, cy, true},
        {cx - halfW + 4, cy, true},
        {cx + halfW - 4, cy - halfH + 4, true},
        // The see-through edge all round.
        {0, cy, false},
        {wide - 1, cy, false},
        {cx, 0, false},
        {cx, high - 1, false},
    };
    for (const Probe& p : probes) {
        engine::Color4B pixel = image->getPixel(p.x, p.y);
        if (p.noodles) {
            EXPECT_EQ(pixel.a, 255) << p.x << "," << p.y;
            // A small tolerance allows for rounding while the picture is drawn and read back.
            EXPECT_NEAR(pixel.r, kNoodleColour.r, 3) << p.x << "," << p.y;
        } else {
            EXPECT_EQ(pixel.a, 0) << p.x << "," << p.y;
        }
    }
}

// The photograph is the screen's picture of the noodles cut to what they
// draw: put back where its anchor says, it covers every pixel that they
// touch on screen and shows each one as the screen does, whatever lies on
// them and wherever they stand.
TEST_F(SaveFaceViewTest, ThePhotographIsTheScreensPictureOfTheNoodlesCutToWhatTheyDraw)
{
    // Green against the red noodles, so a topping that is missing or in the wrong place shows up
    // in the colour comparison.
    picture("5/peicai9.png", 80, 60, {40, 200, 60, 255});
    using Arrange = std::function<void(engine::Node* mian, engine::Sprite* noodles)>;
    struct Layout {
        const char* what;
        Arrange arrange;
    };
    // Each layout tests a different way of finding the edges: fractional positions, a child larger
    // than its container's bounds, a rotated outline and a cut by the window.
    const Layout layouts[] = {
        {"as the scene lays them", [](engine::Node*, engine::Sprite*) {}},
        {"between pixels", [](engine::Node* mian, engine::Sprite*) { mian->setPosition(300.37f, 560.61f); }},
        {"a topping hanging over the edge of \"mian\"",
         [](engine::Node*, engine::Sprite* noodles) {
             engine::Sprite* topping = engine::Sprite::create("5/peicai9.png");
             // The topping is 80 by 60 and centred here, so it spans x from -70 to 10 and y from
             // 190 to 250. Most of it lies outside the 300 by 200 noodles, and a photograph cut to
             // "mian" would lose it.
             topping->setPosition(-30, kNoodleH + 20);
             noodles->addChild(topping);
         }},
        {"turned", [](engine::Node*, engine::Sprite* noodles) { noodles->setRotation(30); }},
        {"partly off the left of the window", [](engine::Node* mian, engine::Sprite*) { mian->setPosition(40, 560); }},
    };
    engine::Renderer* renderer = engine::Director::getInstance().getRenderer();
    const int winW = static_cast<int>(kWinWidth), winH = static_cast<int>(kWinHeight);
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        // Every layout starts from a fresh view, so changes such as the added topping or the turn
        // do not carry over.
        view_->removeFromParent();
        view_ = makeView();
        scene_->addChild(view_);
        engine::Node* mian = at("mian");
        auto* noodles = dynamic_cast<engine::Sprite*>(at("mian/mian/mian"));
        ASSERT_NE(noodles, nullptr);
        layout.arrange(mian, noodles);
        advanceFrames(1);

        view_->onSaveFace();
        // The state's reference is what the serving side reads, so the test takes the photograph
        // from there and not from the view.
        engine::RenderTexture* photo = data()->getSaveFace();
        ASSERT_NE(photo, nullptr);
        engine::RefPtr<engine::Image> shot(photo->newImage(true));
        ASSERT_TRUE(shot);
        // The capture is requested before the frame is drawn and collected after it. The
        // photograph was taken just before with nothing moved between, so both show the same
        // arrangement.
        renderer->requestFrameCapture();
        engine::Director::getInstance().drawScene();
        engine::RefPtr<engine::Image> frame = renderer->takeCapturedFrame();
        ASSERT_TRUE(frame);

        // Where the photograph lies in the window, by its anchor on "mian".
        const int w = shot->getWidth(), h = shot->getHeight();
        // Less than a quarter of the window shows that the photograph was cut to the noodles and
        // is not a picture of the whole screen.
        EXPECT_LT(w * h, winW * winH / 4);
        const engine::Vec2 anchor = photo->getSprite()->getAnchorPoint();
        const engine::Vec2 world = mian->getWorldPosition();
        // The anchor marks the spot of "mian" inside the photograph. With "mian" at x 450, a width
        // of 454 and an anchor of 0.5, the left edge lies at 223.
        const float left = world.x - anchor.x * static_cast<float>(w);
        const float bottom = world.y - anchor.y * static_cast<float>(h);
        // The comparison below goes pixel by pixel. Without this check, rounding would hide a
        // photograph that lies half a pixel off.
        ASSERT_NEAR(left, std::round(left), 1e-3) << "on whole pixels";
        ASSERT_NEAR(bottom, std::round(bottom), 1e-3) << "on whole pixels";
        const int x0 = static_cast<int>(std::round(left));
        // Turns a bottom edge counted upwards into a top row counted downwards: in a window 1000
        // high, a bottom of 300 and a height of 200 give row 500.
        const int top = winH - (static_cast<int>(std::round(bottom)) + h); // rows from the top
        EXPECT_GE(x0, 0);
        EXPECT_GE(top, 0);

        // Mismatches are counted and the first one described, so a shifted photograph gives one
        // message instead of thousands.
        int wrong = 0, covered = 0;
        std::string first;
        for (int y = 0; y < winH; ++y)
            for (int x = 0; x < winW; ++x) {
                const engine::Color4B seen = frame->getPixel(x, y);
                // Outside the photograph the window must be black, so anything the noodles draw
                // beyond the cut counts as wrong.
                engine::Color4B expected{0, 0, 0, 255}; // the clear colour
                if (x >= x0 && x < x0 + w && y >= top && y < top + h) {
                    // The photograph's pixel over the black of the window.
                    const engine::Color4B p = shot->getPixel(x - x0, y - top);
                    // Scales the colour by its alpha, as black adds nothing; the 127 rounds to
                    // nearest. A value of 200 with alpha 128 becomes 100.
                    auto over = [&p](uint8_t c) { return static_cast<uint8_t>((c * p.a + 127) / 255); };
                    expected = {over(p.r), over(p.g), over(p.b), 255};
                    covered += p.a > 0 ? 1 : 0;
                }
                // Two steps per channel are allowed for rounding in the two renderings.
                if (std::abs(seen.r - expected.r) > 2 || std::abs(seen.g - expected.g) > 2 ||
                    std::abs(seen.b - expected.b) > 2) {
                    if (wrong++ == 0)
                        first = std::to_string(x) + "," + std::to_string(y) + ": screen " +
                                testsupport::toString(seen) + ", photograph " + testsupport::toString(expected);
                }
            }
        EXPECT_EQ(wrong, 0) << "first at " << first;
        // An empty photograph of an empty screen would match everywhere, so a minimum of drawn
        // pixels is required as well.
        EXPECT_GT(covered, static_cast<int>(kNoodleW * kNoodleH * scale_)) << "the noodles are in the photograph";
    }
}

TEST_F(SaveFaceViewTest, ASecondPhotographLetsTheFirstGo)
{
    view_->onSaveFace();
    // A weak pointer sees when the photograph is destroyed without keeping it alive itself.
    engine::WeakPtr<engine::RenderTexture> first(data()->getSaveFace());
    ASSERT_TRUE(first.get());
    view_->removeFromParent();
    // Removing the view drops its hold on the photograph, and clearing the pool drops references
    // still waiting for release. What remains is the reference in the game state.
    engine::AutoreleasePool::getInstance().clear();
    ASSERT_TRUE(first.get()) << "the game state keeps the photograph after its view has gone";

    view_ = makeView();
    scene_->addChild(view_);
    // The new view stores its own photograph over the old one, which loses its last reference; no
    // further clearing of the pool is needed.
    view_->onSaveFace();
    EXPECT_EQ(first.get(), nullptr) << "the first photograph is released";
    EXPECT_NE(data()->getSaveFace(), nullptr);
}

} // namespace
