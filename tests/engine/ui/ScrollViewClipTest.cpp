// What a scroll view draws: its content, cut to the view rectangle, and
// nothing of it outside; nodes drawn after it are not cut.
#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AffineTransform.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/PatchNode.h"
#include "tests/support/SceneRenderFixture.h"

using engine::Color4B;
using engine::Rect;
using engine::RefPtr;
using engine::ScrollView;
using engine::Vec2;
using testsupport::colourAt;
using testsupport::PatchNode;
using namespace testsupport::colours;

namespace {

// A renderer the director does not draw with: the test draws the scene.
class ScrollViewClipTest : public testsupport::SceneRenderFixture {
protected:
    static constexpr int kSize = kRenderSize;

    ScrollViewClipTest() { rendererUse = RendererUse::Detached; }

    // The scene drawn into a transparent picture, rows from the bottom so
    // that pixel (x, y) is engine point (x, y).
    RefPtr<engine::Image> draw() { return drawAlone(*scene(), kSize, kSize, kClear, engine::RowOrder::BottomFirst); }
};

TEST_F(ScrollViewClipTest, ContentShowsOnlyInsideTheViewAndNestedViewsCutFurther)
{
    // The outer view covers (8, 8) to (40, 32); its content is red all over
    // the window.
    ScrollView* outer = ScrollView::create({32, 24});
    outer->setPosition(8, 8);
    outer->addChild(PatchNode::create({-100, -100, 300, 300}, kRed));
    scene()->addChild(outer);
    // An inner view, half outside the outer one: (28, 12) to (58, 22).
    ScrollView* inner = ScrollView::create({30, 10});
    inner->setPosition(20, 4);
    inner->addChild(PatchNode::create({-100, -100, 300, 300}, kBlue));
    outer->addChild(inner);
    // Drawn after the views, outside them.
    scene()->addChild(PatchNode::create({48, 48, 8, 8}, kGreen));

    RefPtr<engine::Image> image = draw();
    ASSERT_TRUE(image);
    struct Probe {
        int x, y;
        Color4B colour;
    };
    const Probe probes[] = {
        {8, 8, kRed},    {39, 31, kRed},  {20, 20, kRed},  // the outer view
        {7, 20, kClear},  {40, 20, kClear}, {20, 7, kClear}, {20, 32, kClear},
        {28, 12, kBlue}, {39, 21, kBlue},                    // inner, within outer
        {45, 15, kClear}, {57, 21, kClear},                    // inner, beyond outer
        {50, 50, kGreen},                                    // later nodes are not cut
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(colourAt(*image, p.x, p.y, p.colour));

    // Scrolling moves the content, not the window onto it.
    outer->getContainer()->removeAllChildren();
    outer->addChild(PatchNode::create({0, 0, 4, 4}, kRed));
    outer->setContentOffset({10, 10});
    image = draw();
    ASSERT_TRUE(image);
    EXPECT_TRUE(colourAt(*image, 19, 19, kRed));
    EXPECT_TRUE(colourAt(*image, 17, 17, kClear));
}

// Content that draws into a picture of its own while a view clips (a render
// texture inside a scroll view) is not cut by the view; the view's clip is
// back when drawing returns to the output it was set on, be that the window
// or a picture the whole scene is drawn into.
TEST_F(ScrollViewClipTest, AClipBelongsToTheOutputItWasSetOn)
{
    auto fill = [&](const Rect& r, const Color4B& colour) {
        static constexpr std::array<Vec2, 4> kUv = {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}};
        renderer->drawQuad(nullptr,
                           {Vec2{r.getMinX(), r.getMinY()}, Vec2{r.getMaxX(), r.getMinY()},
                            Vec2{r.getMaxX(), r.getMaxY()}, Vec2{r.getMinX(), r.getMaxY()}},
                           kUv, colour);
    };
    for (bool intoPicture : {false, true}) {
        SCOPED_TRACE(intoPicture ? "scene drawn into a picture" : "scene drawn into the window");
        RefPtr<engine::Texture> page = engine::Texture::createRenderTarget(*renderer, kSize, kSize);
        RefPtr<engine::Texture> inner = engine::Texture::createRenderTarget(*renderer, 16, 16);
        ASSERT_TRUE(page && inner);

        renderer->beginFrame(kBlack);
        if (intoPicture) {
            ASSERT_TRUE(renderer->beginTarget(page.get(), kBlack));
        }
        renderer->pushClipRect({4, 4, 8, 8});
        ASSERT_TRUE(renderer->beginTarget(inner.get(), kClear));
        fill({0, 0, 16, 16}, kBlue);
        renderer->endTarget();
        fill({0, 0, 64, 64}, kRed);
        RefPtr<engine::Image> clipped(renderer->readPixels(engine::RowOrder::BottomFirst));
        renderer->popClipRect();
        fill({0, 0, 64, 64}, kGreen);
        RefPtr<engine::Image> after(renderer->readPixels(engine::RowOrder::BottomFirst));
        if (intoPicture)
            renderer->endTarget();
        renderer->endFrame();
        RefPtr<engine::Image> drawn(inner->readToImage(engine::RowOrder::BottomFirst));

        ASSERT_TRUE(clipped && after && drawn);
        EXPECT_TRUE(colourAt(*drawn, 0, 0, kBlue));
        EXPECT_TRUE(colourAt(*drawn, 15, 15, kBlue));
        EXPECT_TRUE(colourAt(*clipped, 4, 4, kRed));
        EXPECT_TRUE(colourAt(*clipped, 11, 11, kRed));
        EXPECT_TRUE(colourAt(*clipped, 12, 12, kBlack));
        EXPECT_TRUE(colourAt(*clipped, 3, 8, kBlack));
        EXPECT_TRUE(colourAt(*after, 40, 40, kGreen)) << "popping ends the clip";
    }
}

} // namespace
