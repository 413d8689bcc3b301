// What reaches the renderer from the newer kinds of display: additive slots,
// meshes (as triangles), armatures inside armatures, and pictures spread
// over two atlas pages of one name. Pictures are solid colours, so read-back
// pixels say which picture is where.
#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/singletons/EngineSingletons.h"
#include "engine/skeleton/SkeletonFactory.h"
#include "tests/support/ColourMatch.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RenderFixture.h"

namespace {

using engine::Color4B;
using engine::Vec2;

using namespace testsupport::colours;
constexpr Color4B kCyan{0, 255, 255, 255};
constexpr Color4B kMagenta{255, 0, 255, 255};

// Slots, bottom to top (y down, from the armature's origin):
//   base  red square at (-40, 0); glow, additive, a green one on top of it
//   plain red square at (0, 0);   cover, normal, a green one on top of it
//   sheet a 20 x 20 mesh at (40, 0) showing "halves" (cyan | magenta),
//         from the second atlas page
//   nest  armature "inner" at (0, 40), whose blue square slides 20 along x
//         over its 10-frame loop
// Animation "swap" moves plain one place up, over cover.
constexpr const char* kSkeleton = R"({"version": "5.5", "name": "painter", "frameRate": 10, "armature": [
  {"name": "outer", "bone": [{"name": "root"}],
   "slot": [{"name": "base", "parent": "root"}, {"name": "glow", "parent": "root", "blendMode": "add"},
            {"name": "plain", "parent": "root"}, {"name": "cover", "parent": "root"},
            {"name": "sheet", "parent": "root"}, {"name": "nest", "parent": "root"}],
   "skin": [{"slot": [
     {"name": "base", "display": [{"name": "red", "transform": {"x": -40}}]},
     {"name": "glow", "display": [{"name": "green", "transform": {"x": -40}}]},
     {"name": "plain", "display": [{"name": "red"}]},
     {"name": "cover", "display": [{"name": "green"}]},
     {"name": "sheet", "display": [{"type": "mesh", "name": "halves", "transform": {"x": 40},
        "vertices": [-10, -10, 10, -10, 10, 10, -10, 10], "uvs": [0, 0, 1, 0, 1, 1, 0, 1],
        "triangles": [0, 1, 2, 0, 2, 3]}]},
     {"name": "nest", "display": [{"type": "armature", "name": "inner", "transform": {"y": 40}},
                                  {"type": "armature", "name": "inner", "actions": [{"gotoAndPlay": "rest"}]}]}]}],
   "animation": [{"name": "still", "duration": 0},
                 {"name": "swap", "duration": 1, "zOrder": {"frame": [{"zOrder": [2, 1]}]}}]},
  {"name": "inner", "bone": [{"name": "slider"}], "slot": [{"name": "square", "parent": "slider"}],
   "skin": [{"slot": [{"name": "square", "display": [{"name": "blue"}]}]}],
   "animation": [{"name": "slide", "duration": 10, "playTimes": 0, "bone": [{"name": "slider", "translateFrame": [
      {"duration": 10, "tweenEasing": 0}, {"duration": 0, "x": 20}]}]},
                 {"name": "rest", "duration": 10, "playTimes": 1}],
   "defaultActions": [{"gotoAndPlay": "slide"}]}]})";

constexpr const char* kFirstPage = R"({"name": "painter", "imagePath": "page1.png", "SubTexture": [
  {"name": "red", "x": 0, "y": 0, "width": 20, "height": 20},
  {"name": "green", "x": 20, "y": 0, "width": 20, "height": 20}]})";
constexpr const char* kSecondPage = R"({"name": "painter", "imagePath": "page2.png", "SubTexture": [
  {"name": "blue", "x": 0, "y": 0, "width": 20, "height": 20},
  {"name": "halves", "x": 20, "y": 0, "width": 20, "height": 20}]})";

// The frame is read back from an opaque window: its alpha says nothing.
testing::AssertionResult near(const Color4B& got, const Color4B& want)
{
    return testsupport::nearRgb(got, want, 3);
}

class ArmatureDrawingTest : public testing::Test {
protected:
    static constexpr int kSize = 256;
    const Vec2 kOrigin{128, 128};

    void SetUp() override
    {
        content_.write("painter_ske.json", kSkeleton);
        content_.write("page1_tex.json", kFirstPage);
        content_.write("page2_tex.json", kSecondPage);
        content_.writePicture("page1.png", 40, 20, [](int x, int) { return x < 20 ? kRed : kGreen; });
        content_.writePicture("page2.png", 40, 20, [](int x, int) {
            return x < 20 ? kBlue : x < 30 ? kCyan : kMagenta;
        });

        ASSERT_NE(factory_.loadSkeletonData(content_.file("painter_ske.json")), nullptr);
        ASSERT_NE(factory_.loadTextureAtlasData(content_.file("page1_tex.json")), nullptr);
        ASSERT_NE(factory_.loadTextureAtlasData(content_.file("page2_tex.json")), nullptr);
        testsupport::LogCapture capture;
        display_ = factory_.buildArmatureDisplay("outer");
        ASSERT_NE(display_, nullptr);
        EXPECT_TRUE(capture.lines().empty()) << capture.lines().front(); // every picture found on some page
        display_->setPosition(kOrigin);
    }
    void TearDown() override
    {
        engine::EngineSingletons::destroyAll();
        renderer_.reset();
    }

    engine::Image* drawn()
    {
        if (!renderer_)
            renderer_ = testsupport::makeHeadlessRenderer(kSize, kSize);
        if (!renderer_)
            return nullptr;
        renderer_->beginFrame(kBlack);
        display_->visit(*renderer_, engine::AffineTransform::identity());
        renderer_->flush();
        return renderer_->readPixels();
    }
    // A point given in the armature's y-down space, read in the window.
    Color4B at(const engine::Image& image, Vec2 armaturePoint) const
    {
        Vec2 p{kOrigin.x + armaturePoint.x, kOrigin.y - armaturePoint.y};
        return image.getPixel(int(p.x), kSize - 1 - int(p.y));
    }

    testsupport::ContentFolder content_{"pf-skeleton-drawing"};
    engine::SkeletonFactory factory_;
    engine::ArmatureDisplay* display_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
};

TEST_F(ArmatureDrawingTest, AdditiveSlotsAddTheirLightNormalOnesCover)
{
    engine::Image* image = drawn();
    ASSERT_NE(image, nullptr) << "no headless renderer";
    EXPECT_TRUE(near(at(*image, {-40, 0}), {255, 255, 0, 255})) << "red + green added";
    EXPECT_TRUE(near(at(*image, {0, 0}), kGreen)) << "green over red";

    ASSERT_TRUE(display_->getAnimation()->gotoAndStopByFrame("swap", 0));
    image = drawn();
    EXPECT_TRUE(near(at(*image, {0, 0}), kRed)) << "reordered: red over green";
}

TEST_F(ArmatureDrawingTest, MeshesAreDrawnAsTrianglesOverTheirPicture)
{
    engine::Image* image = drawn();
    ASSERT_NE(image, nullptr) << "no headless renderer";
    EXPECT_EQ(renderer_->getFrameStats().triangles, 2);
    EXPECT_TRUE(near(at(*image, {35, -5}), kCyan)) << "left half of the picture";
    EXPECT_TRUE(near(at(*image, {45, 5}), kMagenta)) << "right half";
    EXPECT_TRUE(near(at(*image, {53, 0}), kBlack)) << "nothing past the mesh";
}

TEST_F(ArmatureDrawingTest, ArmaturesInsideArmaturesAreDrawnAndPlayOnTheirOwn)
{
    engine::Image* image = drawn();
    ASSERT_NE(image, nullptr) << "no headless renderer";
    EXPECT_TRUE(near(at(*image, {-8, 40}), kBlue));
    EXPECT_TRUE(near(at(*image, {12, 40}), kBlack));

    // Half its loop later the square has slid 10 along; the outer armature
    // was never started and did not move.
    display_->update(0.5f);
    image = drawn();
    EXPECT_TRUE(near(at(*image, {-8, 40}), kBlack));
    EXPECT_TRUE(near(at(*image, {12, 40}), kBlue));
    EXPECT_TRUE(near(at(*image, {0, 0}), kGreen));

    // The second display of the slot plays the animation it names.
    const int nest = display_->getArmature().getData().findSlot("nest");
    ASSERT_NE(display_->getInstance().getChild(nest, 1), nullptr);
    EXPECT_EQ(display_->getInstance().getChild(nest, 1)->getAnimation().getLastAnimationName(), "rest");
    EXPECT_EQ(display_->getInstance().getChild(nest, 0)->getAnimation().getLastAnimationName(), "slide");

    // The drawn box takes in the inner square where it is now.
    engine::Rect bounds = display_->getDrawnBounds();
    EXPECT_NEAR(bounds.getMinX(), -50, 1e-3);
    EXPECT_NEAR(bounds.getMaxX(), 50, 1e-3);
    EXPECT_NEAR(bounds.getMinY(), -50, 1e-3); // 40 down, and half the square's height
    EXPECT_NEAR(bounds.getMaxY(), 10, 1e-3);
}

TEST_F(ArmatureDrawingTest, AtlasPagesOfOneNameAreAllKept)
{
    ASSERT_EQ(factory_.getTextureAtlasPages("painter").size(), 2u);
    EXPECT_EQ(factory_.getTextureAtlasData("painter")->findRegion("red")->width, 20);
    // Loading a page again replaces that page, not the other.
    ASSERT_NE(factory_.loadTextureAtlasData(content_.file("page1_tex.json")), nullptr);
    std::vector<const engine::TextureAtlasData*> pages = factory_.getTextureAtlasPages("painter");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0]->findRegion("green"), nullptr);
    EXPECT_NE(pages[1]->findRegion("blue"), nullptr);
}

} // namespace
