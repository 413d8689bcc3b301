/*
 * Draws quads and triangles through the renderer, reads the pixels back and compares them with
 * colours worked out by hand. Drawing uses engine space with y up, while images are read top row
 * first, so a pixel at row r of an image h high lies at y = h - 1 - r. Quads are queued and reach
 * SDL later, which is why the tests end a target, end a frame, flush or read back before they look
 * at pixels or statistics. The fixture supplies the renderer, its 40 x 30 window and the captured
 * log lines that the failure cases check.
 */
#include "engine/render/Renderer.h"

#include <functional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/base/RefPtr.h"
#include "engine/render/FrameRecording.h"
#include "engine/render/Texture.h"
#include "tests/support/RenderFixture.h"

using engine::BlendFunc;
using engine::Color4B;
using engine::Image;
using engine::Rect;
using engine::Renderer;
using engine::RefPtr;
using engine::RowOrder;
using engine::Texture;
using testsupport::near;
using testsupport::nearRgb;
using namespace testsupport::colours;

namespace {

// Adds two shortcuts to the shared fixture for making a target and reading it back. Both use
// EXPECT, because ASSERT cannot be used in a function that returns a value, so on failure the null
// pointer still goes back to the caller.
class RendererTest : public testsupport::RenderFixture {
protected:
    RefPtr<Texture> makeTarget(int w, int h)
    {
        RefPtr<Texture> target = Texture::createRenderTarget(*renderer, w, h);
        EXPECT_TRUE(target);
        return target;
    }
    RefPtr<Image> read(Texture& texture, RowOrder order = RowOrder::TopFirst)
    {
        RefPtr<Image> image = texture.readToImage(order);
        EXPECT_TRUE(image);
        return image;
    }
};

TEST_F(RendererTest, ReportsWhichBackendItGot)
{
    const std::set<std::string> known = {"opengl", "opengles2", "software"};
    EXPECT_TRUE(known.count(renderer->getBackendName())) << renderer->getBackendName();
    // The log line must name the same backend as the getter, so it is built from the getter's
    // answer instead of a fixed name.
    EXPECT_TRUE(logs.contains("renderer: " + renderer->getBackendName() + ", headless 40x30"));
    EXPECT_TRUE(renderer->isHeadless());
    EXPECT_EQ(renderer->getOutputSize(), engine::Size(40, 30));
}

TEST_F(RendererTest, TargetReadBackIsUprightOrFlippedOnRequest)
{
    // 32 x 16: red in the bottom-left quarter, green in the top-right one
    // (engine space, y up).
    RefPtr<Texture> target = makeTarget(32, 16);
    ASSERT_TRUE(renderer->beginTarget(target.get(), kBlack));
    // While a target is open the output size is the target's own, and endTarget brings back the
    // window's.
    EXPECT_EQ(renderer->getOutputSize(), engine::Size(32, 16));
    // With y up this covers y 0 to 8, which is rows 8 to 15 of the upright image. That is why red
    // is looked for at row 12 and black at row 3.
    fill(Rect(0, 0, 16, 8), kRed);
    fill(Rect(16, 8, 16, 8), kGreen);
    renderer->endTarget();
    EXPECT_EQ(renderer->getOutputSize(), engine::Size(40, 30));

    RefPtr<Image> upright = read(*target, RowOrder::TopFirst);
    ASSERT_EQ(upright->getWidth(), 32);
    ASSERT_EQ(upright->getHeight(), 16);
    EXPECT_EQ(upright->getPixel(4, 12), kRed);   // near the bottom
    EXPECT_EQ(upright->getPixel(20, 3), kGreen); // near the top
    EXPECT_EQ(upright->getPixel(4, 3), kBlack);
    EXPECT_EQ(upright->getPixel(20, 12), kBlack);

    // Flipping sends row r to 15 - r, so the red seen at row 12 above is now at row 3, and the
    // green seen at row 3 is at row 12.
    RefPtr<Image> flipped = read(*target, RowOrder::BottomFirst);
    EXPECT_EQ(flipped->getPixel(4, 3), kRed);
    EXPECT_EQ(flipped->getPixel(20, 12), kGreen);
    EXPECT_EQ(flipped->getPixel(4, 12), kBlack);
}

TEST_F(RendererTest, WindowFrameCanBeReadAndCaptured)
{
    renderer->beginFrame(kBlue);
    fill(Rect(0, 0, 10, 10), kRed);
    // Reading inside the frame must include the quad that was only just queued. Row 25 of 30 is y
    // 4, inside the 10 x 10 square, while row 5 is y 24 and shows the clear colour.
    RefPtr<Image> now = renderer->readPixels();
    ASSERT_TRUE(now);
    EXPECT_EQ(now->getWidth(), 40);
    EXPECT_EQ(now->getHeight(), 30);
    EXPECT_EQ(now->getPixel(5, 25), kRed); // bottom-left, y up
    EXPECT_EQ(now->getPixel(5, 5), kBlue);
    EXPECT_EQ(now->getPixel(30, 25), kBlue);

    // A capture is only asked for here and is taken when the frame ends, so there is nothing to
    // hand over before endFrame.
    renderer->requestFrameCapture();
    EXPECT_FALSE(renderer->takeCapturedFrame());
    renderer->endFrame();
    RefPtr<Image> captured = renderer->takeCapturedFrame();
    ASSERT_TRUE(captured);
    // Nothing is drawn between the read and the end of the frame, so the two images must agree in
    // every byte, not just at sample points.
    EXPECT_EQ(std::vector<uint8_t>(captured->getData(), captured->getData() + captured->getDataLength()),
              std::vector<uint8_t>(now->getData(), now->getData() + now->getDataLength()));
    EXPECT_FALSE(renderer->takeCapturedFrame()) << "a capture is handed over once";

    // This frame has no request of its own, so a capture here would mean that the earlier request
    // was still standing.
    renderer->beginFrame(kBlue);
    renderer->endFrame();
    EXPECT_FALSE(renderer->takeCapturedFrame()) << "only the requested frame is kept";
}

TEST_F(RendererTest, TexturedQuadShowsTheImageUprightTimesItsColour)
{
    // 4 x 4 picture in 2 x 2 blocks, top row first: red green / blue white.
    // (SDL's software renderer maps a 2 x 2 texture wrongly, so not smaller.)
    Image picture;
    ASSERT_TRUE(picture.initWithRawData(4, 4, nullptr));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite));
    RefPtr<Texture> texture = Texture::create(*renderer, picture);
    ASSERT_TRUE(texture);
    // Each picture pixel becomes a 4 x 4 block of the 16 x 16 target. The samples at 4 and 12 fall
    // in picture pixels 1 and 3, one in each coloured half.
    texture->setFilter(Texture::Filter::Nearest);

    for (Color4B tint : {kWhite, Color4B(0, 255, 128, 255)}) {
        SCOPED_TRACE(testsupport::toString(tint));
        RefPtr<Texture> target = makeTarget(16, 16);
        ASSERT_TRUE(renderer->beginTarget(target.get(), kBlack));
        renderer->drawQuad(texture.get(), corners(Rect(0, 0, 16, 16)), kFullUv, tint);
        renderer->endTarget();
        RefPtr<Image> out = read(*target);
        // Tinting multiplies channel by channel on a 0 to 255 scale. With the tint (0, 255, 128),
        // white becomes (0, 255, 128) and red becomes black, so a swapped or ignored channel shows
        // up.
        auto tinted = [&](Color4B c) {
            return Color4B(uint8_t(c.r * tint.r / 255), uint8_t(c.g * tint.g / 255), uint8_t(c.b * tint.b / 255), 255);
        };
        EXPECT_TRUE(near(out->getPixel(4, 4), tinted(kRed)));
        EXPECT_TRUE(near(out->getPixel(12, 4), tinted(kGreen)));
        EXPECT_TRUE(near(out->getPixel(4, 12), tinted(kBlue)));
        EXPECT_TRUE(near(out->getPixel(12, 12), tinted(kWhite)));
    }
}

TEST_F(RendererTest, TranslucentDrawingIntoATargetKeepsStraightColour)
{
    // Half-transparent red into a transparent target reads back as that red,
    // and the target drawn over white blends once, not twice.
    RefPtr<Texture> layer = makeTarget(8, 8);
    ASSERT_TRUE(renderer->beginTarget(layer.get(), kClear));
    fill(Rect(0, 0, 8, 8), Color4B(255, 0, 0, 128));
    renderer->endTarget();
    // The colour must come back undimmed beside its alpha. A result of (128, 0, 0, 128) would mean
    // that the red had been left multiplied by its alpha.
    EXPECT_TRUE(near(read(*layer)->getPixel(4, 4), Color4B(255, 0, 0, 128)));
    // The skip ends the test here, so the read-back above is still checked on the software backend
    // and only the compositing below is left out.
    if (renderer->getBackendName() == "software")
        GTEST_SKIP() << "SDL's software renderer cannot blend premultiplied colour";

    struct Case {
        uint8_t opacity;
        Color4B expected;
    };
    // At full opacity the layer covers 128/255, about half, so green and blue fall from 255 to 127
    // while red stays at 255. At opacity 128 the cover is about a quarter, which leaves 191. If
    // alpha were applied twice, red would drop to about 191 in the first case.
    for (const Case& c : {Case{255, Color4B(255, 127, 127, 255)}, Case{128, Color4B(255, 191, 191, 255)}}) {
        SCOPED_TRACE(int(c.opacity));
        RefPtr<Texture> page = makeTarget(8, 8);
        ASSERT_TRUE(renderer->beginTarget(page.get(), kWhite));
        renderer->drawQuad(layer.get(), corners(Rect(0, 0, 8, 8)), kFullUv, Color4B(255, 255, 255, c.opacity));
        renderer->endTarget();
        EXPECT_TRUE(near(read(*page)->getPixel(4, 4), c.expected, 3));
    }
}

TEST_F(RendererTest, BlendModesCombineAsNamed)
{
    struct Case {
        const char* name;
        BlendFunc blend;
        Color4B under, over, expected;
    };
    // Source alpha 128 weighs about a half. Normal gives half red and half blue; additive gives
    // 100 + 100/2 = 150 and 0 + 50/2 = 25; multiply gives 200 * 128/255 = 100, 100 * 128/255 = 50
    // and 50 * 255/255 = 50. Copy replaces the alpha as well, so the blue beneath leaves no trace.
    const Case cases[] = {
        {"normal", BlendFunc::NORMAL, kBlue, Color4B(255, 0, 0, 128), Color4B(128, 0, 127, 255)},
        {"additive", BlendFunc::ADDITIVE, Color4B(100, 0, 0, 255), Color4B(100, 50, 0, 128), Color4B(150, 25, 0, 255)},
        {"additive saturates", BlendFunc::ADDITIVE, Color4B(200, 0, 0, 255), kRed, Color4B(255, 0, 0, 255)},
        {"multiply", {BlendFunc::DST_COLOR, BlendFunc::ZERO}, Color4B(200, 100, 50, 255), Color4B(128, 128, 255, 255),
         Color4B(100, 50, 50, 255)},
        {"copy", BlendFunc::DISABLE, kBlue, Color4B(255, 0, 0, 128), Color4B(255, 0, 0, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (renderer->getBackendName() == "software" && c.blend.src == BlendFunc::DST_COLOR)
            continue; // SDL's software renderer has no such mode
        RefPtr<Texture> target = makeTarget(4, 4);
        // The colour underneath is laid down by the clear, so the quad that follows is the one
        // blend being measured.
        ASSERT_TRUE(renderer->beginTarget(target.get(), c.under));
        fill(Rect(0, 0, 4, 4), c.over, c.blend);
        renderer->endTarget();
        EXPECT_TRUE(near(read(*target)->getPixel(2, 2), c.expected, 3));
    }
}

TEST_F(RendererTest, AnOpaquePictureAtFullOpacityIsCopiedAndAnythingSeeThroughStillBlends)
{
    // An 8 x 8 red picture; in one case its corner pixel is half see-through.
    auto picture = [&](bool seeThroughCorner) {
        Image image;
        EXPECT_TRUE(image.initWithRawData(8, 8, nullptr));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                image.setPixel(x, y, kRed);
        if (seeThroughCorner)
            image.setPixel(0, 0, Color4B(255, 0, 0, 128));
        RefPtr<Texture> texture = Texture::create(*renderer, image);
        EXPECT_TRUE(texture);
        texture->setFilter(Texture::Filter::Nearest);
        return texture;
    };
    struct Case {
        const char* name;
        bool seeThroughCorner;
        // Opacity of the quad over the left half, then of the one over the
        // right half: both in one batch.
        uint8_t left, right;
        // Whether the SDL texture is left with blending switched off, which is how the test tells
        // a plain copy from a blend that happens to give the same colours.
        bool copied;
        Color4B cornerExpected, rightExpected;
    };
    // Red at alpha 128 over the blue clear colour: 255 * 128/255 = 128 red, and the remaining
    // 127/255 of the blue.
    const Color4B half(128, 0, 127, 255);
    const Case cases[] = {
        {"opaque at full opacity", false, 255, 255, true, kRed, kRed},
        {"opaque but faded", false, 255, 128, false, kRed, half},
        {"one pixel see-through", true, 255, 255, false, half, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Texture> texture = picture(c.seeThroughCorner);
        ASSERT_TRUE(texture);
        RefPtr<Texture> target = makeTarget(16, 8);
        ASSERT_TRUE(renderer->beginTarget(target.get(), kBlue));
        // The two quads share texture and blend function, so they go out together and one mode has
        // to suit both. In the faded case the left quad alone could be copied, but the right one
        // at 128 forces blending for the pair.
        renderer->drawQuad(texture.get(), corners(Rect(0, 0, 8, 8)), kFullUv, Color4B(255, 255, 255, c.left));
        renderer->drawQuad(texture.get(), corners(Rect(8, 0, 8, 8)), kFullUv, Color4B(255, 255, 255, c.right));
        renderer->endTarget();
        // Starts from a value that is neither copy nor blend, so the comparison below rests on
        // what SDL reports.
        SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
        ASSERT_EQ(SDL_GetTextureBlendMode(texture->getSDLTexture(), &mode), 0);
        EXPECT_EQ(mode == SDL_BLENDMODE_NONE, c.copied);
        RefPtr<Image> out = read(*target);
        // The picture's top-left pixel lands at the target's top-left.
        EXPECT_TRUE(near(out->getPixel(0, 0), c.cornerExpected, 3));
        // This pixel is opaque in every picture and the left quad is drawn at full opacity in
        // every case, so it is red whether copied or blended.
        EXPECT_TRUE(near(out->getPixel(4, 4), kRed, 3));
        EXPECT_TRUE(near(out->getPixel(12, 4), c.rightExpected, 3));
    }
}

TEST_F(RendererTest, QueuedQuadsStayWhereTheyWereDrawn)
{
    // A quad still waiting in the batch when a target begins belongs to
    // the window, not to the target.
    RefPtr<Texture> target = makeTarget(8, 8);
    renderer->beginFrame(kBlack);
    fill(Rect(0, 0, 40, 30), kRed);
    // The red quad has not been flushed by the test, so beginning the target has to send it to the
    // window before the output changes.
    ASSERT_TRUE(renderer->beginTarget(target.get(), kClear));
    fill(Rect(0, 0, 4, 8), kGreen);
    renderer->endTarget();
    // Drawn after the target closes, so it must land in the window again, over the right half of
    // the red.
    fill(Rect(20, 0, 20, 30), kBlue);
    RefPtr<Image> window = renderer->readPixels();
    renderer->endFrame();
    EXPECT_EQ(window->getPixel(5, 5), kRed);
    EXPECT_EQ(window->getPixel(30, 5), kBlue);

    RefPtr<Image> inside = read(*target);
    EXPECT_EQ(inside->getPixel(2, 4), kGreen);
    // The target's right half was never drawn into. Red here would mean that the window's queued
    // quad had ended up in the target.
    EXPECT_EQ(inside->getPixel(6, 4), kClear);
}

TEST_F(RendererTest, BatchesUntilTextureOrBlendChanges)
{
    Image white;
    ASSERT_TRUE(white.initWithRawData(1, 1, std::vector<uint8_t>{255, 255, 255, 255}.data()));
    // Two textures with the same picture: batching must go by which texture is bound, not by what
    // it looks like.
    RefPtr<Texture> a = Texture::create(*renderer, white);
    RefPtr<Texture> b = Texture::create(*renderer, white);
    auto quad = [&](Texture* t, BlendFunc blend = BlendFunc::NORMAL) {
        renderer->drawQuad(t, corners(Rect(0, 0, 2, 2)), kFullUv, kWhite, blend);
    };
    renderer->beginFrame(kBlack);
    // Eight quads fall into four runs: two untextured, three with a, one with b in normal blend,
    // and two with b in additive blend. A change of texture or of blend function ends a run.
    quad(nullptr);
    quad(nullptr);
    quad(a.get());
    quad(a.get());
    quad(a.get());
    quad(b.get());
    quad(b.get(), BlendFunc::ADDITIVE);
    quad(b.get(), BlendFunc::ADDITIVE);
    renderer->endFrame();
    // The counts can still be read after endFrame; it is the next beginFrame that sets them back
    // to zero.
    EXPECT_EQ(renderer->getFrameStats().quads, 8);
    EXPECT_EQ(renderer->getFrameStats().drawCalls, 4);

    renderer->beginFrame(kBlack);
    EXPECT_EQ(renderer->getFrameStats().drawCalls, 0) << "statistics are per frame";
    renderer->endFrame();
}

// Drawing that cannot change a pixel never reaches SDL; what is drawn adds
// its visible area to the screens the frame filled (the window is 40 x 30).
TEST_F(RendererTest, DrawingThatLeavesNoTraceIsDroppedAndTheRestCountsItsArea)
{
    // These hide the shared colours of the same names. The clear one here keeps full red under
    // zero alpha, so it is the alpha that decides whether drawing is dropped.
    const Color4B kRed(255, 0, 0, 255);
    const Color4B kClear(255, 0, 0, 0);
    struct Case {
        const char* what;
        Rect rect;
        Color4B colour;
        BlendFunc blend;
        int quads;
        // Visible area divided by the window's 1200 pixels. The quad starting at x -20 shows 20 x
        // 30 = 600 of them, hence 0.5.
        double screens;
    };
    const Case cases[] = {
        {"the whole window", Rect(0, 0, 40, 30), kRed, BlendFunc::NORMAL, 1, 1.0},
        {"half of it off the left edge", Rect(-20, 0, 40, 30), kRed, BlendFunc::NORMAL, 1, 0.5},
        {"wholly off screen", Rect(40, 0, 10, 10), kRed, BlendFunc::NORMAL, 0, 0.0},
        {"wholly below the window", Rect(0, -15, 10, 10), kRed, BlendFunc::NORMAL, 0, 0.0},
        {"transparent, blended", Rect(0, 0, 40, 30), kClear, BlendFunc::NORMAL, 0, 0.0},
        {"transparent, added", Rect(0, 0, 40, 30), kClear, BlendFunc::ADDITIVE, 0, 0.0},
        {"transparent, copied: it erases", Rect(0, 0, 40, 30), kClear, BlendFunc::DISABLE, 1, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        fill(c.rect, c.colour, c.blend);
        // Queued quads become draw calls only when flushed, so without this the drawCalls check
        // would come too early.
        renderer->flush();
        const Renderer::FrameStats& stats = renderer->getFrameStats();
        EXPECT_EQ(stats.quads, c.quads);
        // Each case issues a single quad, which is counted either as drawn or as culled, so the
        // two numbers add up to one.
        EXPECT_EQ(stats.culled, 1 - c.quads);
        EXPECT_EQ(stats.drawCalls, c.quads);
        EXPECT_NEAR(stats.screensFilled, c.screens, 1e-6);
        renderer->endFrame();
    }

    // A clip hides as much as the window's edge does.
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    // The first quad starts at x 25, beyond the clip's edge at 20, and is culled. The second is
    // cut to 20 x 30, half the window, and counts 0.5.
    renderer->pushClipRect(Rect(0, 0, 20, 30));
    fill(Rect(25, 0, 10, 10), kRed);
    fill(Rect(0, 0, 40, 30), kRed);
    renderer->popClipRect();
    EXPECT_EQ(renderer->getFrameStats().culled, 1);
    EXPECT_NEAR(renderer->getFrameStats().screensFilled, 0.5, 1e-6);
    RefPtr<Image> frame(renderer->readPixels());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(near(frame->getPixel(5, 5), kRed)) << "what is kept is still drawn";
    renderer->endFrame();
}

// A measure draws nothing and answers the box of what would have shown on
// the output it began on: cut by the output's edges and the clip, without
// drawing that leaves no trace or goes into another target.
TEST_F(RendererTest, AMeasureDrawsNothingAndAnswersTheBoxOfWhatWouldShow)
{
    using engine::Vertex;
    // Static, so the lambdas below can use it while capturing only this.
    static constexpr Color4B kClearRed{255, 0, 0, 0};
    struct Case {
        const char* what;
        // Called between beginMeasure and endMeasure. Whatever it opens, such as a clip or a
        // target, it has to close again itself.
        std::function<void()> draw;
        Rect box;
    };
    const Case cases[] = {
        {"nothing", [] {}, Rect()},
        {"one quad", [this] { fill(Rect(3, 4, 10, 6), kRed); }, Rect(3, 4, 10, 6)},
        {"two quads apart", [this] {
             // The box spans both quads and the gap between them: x from 2 to 35 and y from 1.5 to
             // 24, so 33 x 22.5. Fractions are kept, not rounded to pixels.
             fill(Rect(2, 20, 4, 4), kRed);
             fill(Rect(30, 1.5f, 5, 2), kGreen);
         },
         Rect(2, 1.5f, 33, 22.5f)},
        {"half off the left and top edges", [this] { fill(Rect(-10, 25, 20, 20), kRed); },
         Rect(0, 25, 10, 5)},
        {"wholly off the window", [this] { fill(Rect(41, 0, 10, 10), kRed); }, Rect()},
        {"transparent, blended: leaves no trace", [this] { fill(Rect(0, 0, 40, 30), kClearRed); },
         Rect()},
        {"transparent, copied: it erases", [this] {
             fill(Rect(5, 5, 2, 2), kClearRed, BlendFunc::DISABLE);
         },
         Rect(5, 5, 2, 2)},
        {"under a clip", [this] {
             // The quad runs from x 10 to 30 and the clip ends at 20, so 10 of its 20 units of
             // width remain. The clip is popped here so that it does not reach the next case.
             renderer->pushClipRect(Rect(0, 0, 20, 30));
             fill(Rect(10, 10, 20, 5), kRed);
             renderer->popClipRect();
         },
         Rect(10, 10, 10, 5)},
        {"a triangle", [this] {
             // The box comes from the smallest and largest corner coordinates: x 4 to 12 and y 2
             // to 9, giving 8 x 7.
             const std::vector<Vertex> corners = {{{4, 2}, kRed, {0, 0}}, {{12, 6}, kRed, {0, 0}}, {{6, 9}, kRed, {0, 0}}};
             renderer->drawTriangles(nullptr, corners, std::vector<int>{0, 1, 2});
         },
         Rect(4, 2, 8, 7)},
        {"into a target begun meanwhile", [this] {
             // The measure began on the window, so the quad sent to this target must not widen the
             // box. The blue quad afterwards shows that measuring goes on once the target is
             // closed.
             RefPtr<Texture> other = makeTarget(8, 8);
             ASSERT_TRUE(renderer->beginTarget(other.get()));
             fill(Rect(0, 0, 8, 8), kRed);
             renderer->endTarget();
             fill(Rect(20, 20, 2, 2), kBlue);
         },
         Rect(20, 20, 2, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer->beginFrame(kBlack);
        renderer->beginMeasure();
        EXPECT_TRUE(renderer->isMeasuring());
        c.draw();
        const Rect box = renderer->endMeasure();
        EXPECT_FALSE(renderer->isMeasuring());
        EXPECT_EQ(box, c.box);
        // Flushes first, so a quad wrongly queued during the measure would show up in the counts.
        renderer->flush();
        EXPECT_EQ(renderer->getFrameStats().quads + renderer->getFrameStats().triangles, 0) << "nothing is drawn";
        RefPtr<Image> frame(renderer->readPixels());
        ASSERT_TRUE(frame);
        // Every pixel is compared, since a stray draw could land anywhere. ASSERT stops at the
        // first wrong one instead of reporting up to 1200.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(frame->getPixel(x, y), kBlack) << x << "," << y;
        renderer->endFrame();
    }

    // On a target the box is in the target's own space; drawing goes on as
    // before once the measure has ended.
    RefPtr<Texture> target = makeTarget(16, 8);
    ASSERT_TRUE(renderer->beginTarget(target.get(), kBlack));
    renderer->beginMeasure();
    // Reaches from x 12 to 22 and y 6 to 16, but the target ends at 16 and 8, so 4 x 2 is left.
    fill(Rect(12, 6, 10, 10), kRed);
    EXPECT_EQ(renderer->endMeasure(), Rect(12, 6, 4, 2));
    fill(Rect(0, 0, 4, 4), kGreen);
    renderer->endTarget();
    RefPtr<Image> out = read(*target);
    // Row 6 of 8 is y 1, inside the green square drawn after the measure. The next sample, row 0
    // at x 14, lies in the measured red area and must still be black.
    EXPECT_EQ(out->getPixel(1, 6), kGreen);
    EXPECT_EQ(out->getPixel(14, 0), kBlack);
}

// Boxes that later drawing will paint over are left out of what is drawn
// into the window before it, on whole pixels, and only what is really
// drawn counts; drawing into a render target is never trimmed. Nothing
// paints the boxes here, so what was left out shows as the clear colour.
TEST_F(RendererTest, OcclusionLeavesOutWhatLaterDrawingHides)
{
    // Each box is left, top, right, bottom in window pixels counted from the top row, with right
    // and bottom excluded. The second covers columns 30 to 33 and rows 10 to 13, which is why the
    // samples at 34 and 14 below are red.
    const engine::PixelBox boxes[] = {{0, 0, 20, 30}, {30, 10, 34, 14}};
    renderer->beginFrame(kBlack);
    renderer->setOcclusion(boxes);
    fill(Rect(0, 0, 40, 30), kRed);      // what is left: the right half less the small box
    fill(Rect(2.5f, 3, 10, 10), kGreen); // wholly hidden
    // A turned quad is either hidden whole or drawn whole.
    renderer->drawQuad(nullptr, {engine::Vec2{5, 1}, {9, 5}, {5, 9}, {1, 5}}, kFullUv, kBlue);
    // Its corners span x 15 to 23, so only part of it is behind the first box. It is not trimmed,
    // and its whole area counts: diagonals of 8 make 8 * 8 / 2 = 32.
    renderer->drawQuad(nullptr, {engine::Vec2{19, 1}, {23, 5}, {19, 9}, {15, 5}}, kFullUv, kBlue);
    const std::vector<engine::Vertex> hidden = {{{1, 1}, kGreen, {0, 0}}, {{9, 1}, kGreen, {0, 0}},
                                                {{9, 9}, kGreen, {0, 0}}};
    // All three corners lie inside the first box, so triangles are dropped as well when wholly
    // hidden.
    renderer->drawTriangles(nullptr, hidden, std::vector<int>{0, 1, 2});
    renderer->flush();
    const Renderer::FrameStats& stats = renderer->getFrameStats();
    // The green quad, the first turned quad and the triangle.
    EXPECT_EQ(stats.culled, 3);
    // 20 x 30 less 4 x 4, and the turned square of 32 drawn whole.
    EXPECT_NEAR(stats.screensFilled, (600.0 - 16.0 + 32.0) / 1200.0, 1e-6);
    // Cutting a hole out of the middle of a rectangle leaves four rectangles around it, and each
    // counts as a quad.
    EXPECT_EQ(stats.quads, 4 + 1) << "the half cut around the small box, and the turned square";
    RefPtr<Image> frame(renderer->readPixels());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(near(frame->getPixel(19, 20), kBlack));
    EXPECT_TRUE(near(frame->getPixel(20, 20), kRed)) << "cut on the pixel edge, no seam";
    EXPECT_TRUE(near(frame->getPixel(31, 11), kBlack));
    // One pixel just outside each side of the small box, to show that the cut takes away no more
    // than the box itself.
    for (auto [x, y] : {std::pair{29, 11}, {34, 11}, {31, 9}, {31, 14}})
        EXPECT_TRUE(near(frame->getPixel(x, y), kRed)) << x << "," << y;
    // Row 22 is y 7, inside both the hidden green quad and the first turned quad, so black means
    // that neither was drawn.
    EXPECT_TRUE(near(frame->getPixel(5, 22), kBlack)) << "the hidden green quad was drawn";
    // Column 19 is behind the first box, so blue here shows that the quad was not trimmed at the
    // box's edge.
    EXPECT_TRUE(near(frame->getPixel(19, 25), kBlue)) << "the turned quad reaching out is drawn whole";

    RefPtr<Texture> target = makeTarget(8, 8);
    ASSERT_TRUE(renderer->beginTarget(target.get(), kBlack));
    // The boxes are still set, and in window pixels the first would cover this whole target.
    fill(Rect(0, 0, 8, 8), kRed);
    renderer->endTarget();
    EXPECT_TRUE(near(read(*target)->getPixel(1, 1), kRed)) << "a render target is not the window";
    renderer->setOcclusion({});
    renderer->endFrame();
}

// A recorded frame replays the pictures uploaded since the frame before,
// with the bytes they had then, so the raw replay does the same work; a
// picture gone before the replay is left out of it.
TEST_F(RendererTest, ARecordedFrameReplaysItsUploadsWithTheirBytes)
{
    auto picture = [](const Color4B& colour) {
        RefPtr<Image> image = Image::createWithRawData(4, 4, nullptr);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                image->setPixel(x, y, colour);
        return image;
    };
    // Created before recording starts, so this blue picture is not among the recorded uploads.
    RefPtr<Texture> shown = Texture::create(*renderer, *picture(kBlue));
    ASSERT_TRUE(shown);
    engine::FrameRecording recording;
    renderer->setRecording(&recording);
    // Uploads before the frame begins belong to it.
    ASSERT_TRUE(shown->updateFromImage(*picture(kRed)));
    // Replaces the two left columns and leaves the two right ones red. Stretched over 40 pixels
    // each column is 10 wide, so x 5 shows column 0 in green and x 35 shows column 3 in red.
    ASSERT_TRUE(shown->updateRegion(*picture(kGreen), 0, 0, 2, 4));
    // Uploaded while recording but released before the replay, which then has an upload with no
    // texture to go to.
    RefPtr<Texture> gone = Texture::create(*renderer, *picture(kGreen));
    renderer->beginFrame(kBlack);
    renderer->drawQuad(shown.get(), corners(Rect(0, 0, 40, 30)), kFullUv, kWhite);
    renderer->endFrame();
    renderer->setRecording(nullptr);
    gone.reset();
    // Overwrites the texture after recording has stopped. If the replay did not upload the
    // recorded bytes again, the frame would come out blue.
    ASSERT_TRUE(shown->updateFromImage(*picture(kBlue)));

    RefPtr<Image> replayed(renderer->replay(recording, true));
    ASSERT_TRUE(replayed);
    EXPECT_TRUE(nearRgb(replayed->getPixel(5, 15), kGreen)) << "the region upload";
    EXPECT_TRUE(nearRgb(replayed->getPixel(35, 15), kRed)) << "the whole upload";
    // Column 3 lies outside the region upload. Red here shows that the replay changed the texture
    // itself, which stays so afterwards.
    EXPECT_TRUE(nearRgb(read(*shown)->getPixel(3, 0), kRed)) << "the texture holds what was replayed";
}

TEST_F(RendererTest, TrianglesDrawAndBadIndicesAreDropped)
{
    using engine::Vertex;
    // Two triangles covering the left half, each corner its own colour
    // flat red here; the bad calls must leave the target untouched.
    const std::vector<Vertex> vertices = {
        {{0, 0}, kRed, {0, 0}}, {{4, 0}, kRed, {0, 0}}, {{4, 8}, kRed, {0, 0}}, {{0, 8}, kRed, {0, 0}}};
    // The two triangles share the diagonal from corner 0 to corner 2 and together fill the 4 x 8
    // rectangle.
    const std::vector<int> good = {0, 1, 2, 0, 2, 3};
    // The bad lists are used with a three-vertex array, where valid indices run from 0 to 2. The
    // last list has two indices, and a triangle needs three.
    const std::vector<int> outside = {0, 1, 4};
    const std::vector<int> negative = {0, -1, 2};
    const std::vector<int> partial = {0, 1};

    RefPtr<Texture> target = makeTarget(8, 8);
    ASSERT_TRUE(renderer->beginTarget(target.get(), kBlack));
    const std::vector<Vertex> wide = {
        {{0, 0}, kBlue, {0, 0}}, {{8, 0}, kBlue, {0, 0}}, {{8, 8}, kBlue, {0, 0}}};
    // The bad calls come first, so the red drawn afterwards also shows that a refused call does
    // not stop the next good one.
    renderer->drawTriangles(nullptr, wide, outside);
    renderer->drawTriangles(nullptr, wide, negative);
    renderer->drawTriangles(nullptr, wide, partial);
    renderer->drawTriangles(nullptr, vertices, good);
    renderer->endTarget();
    EXPECT_TRUE(logs.contains("index 4 outside 3 vertices"));
    EXPECT_TRUE(logs.contains("index -1 outside"));
    EXPECT_TRUE(logs.contains("do not make whole triangles"));

    RefPtr<Image> out = read(*target);
    EXPECT_EQ(out->getPixel(2, 4), kRed);
    EXPECT_EQ(out->getPixel(6, 1), kBlack) << "a dropped call drew something";
}

TEST_F(RendererTest, TexturesReadBackWhatWasUploaded)
{
    Image picture;
    ASSERT_TRUE(picture.initWithRawData(3, 2, nullptr));
    picture.setPixel(0, 0, Color4B(200, 100, 50, 0)); // colour under zero alpha survives a static texture
    picture.setPixel(1, 0, Color4B(1, 2, 3, 255));
    picture.setPixel(2, 1, Color4B(90, 180, 45, 255));
    // Copies the raw bytes so that whole images can be compared, including the colour under zero
    // alpha.
    auto bytes = [](const Image& image) {
        return std::vector<uint8_t>(image.getData(), image.getData() + image.getDataLength());
    };

    RefPtr<Texture> texture = Texture::create(*renderer, picture);
    ASSERT_TRUE(texture);
    EXPECT_EQ(bytes(*read(*texture)), bytes(picture));

    // A new size reallocates.
    Image wider;
    ASSERT_TRUE(wider.initWithRawData(5, 1, nullptr));
    wider.setPixel(4, 0, kGreen);
    // The same Texture object goes from 3 x 2 to 5 x 1, so pointers held to it stay valid while
    // its storage is replaced.
    ASSERT_TRUE(texture->updateFromImage(wider));
    EXPECT_EQ(texture->getPixelsWide(), 5);
    EXPECT_EQ(bytes(*read(*texture)), bytes(wider));

    // A target filled from an image reads back the same opaque pixels.
    RefPtr<Texture> target = makeTarget(3, 2);
    Image opaque;
    ASSERT_TRUE(opaque.initWithRawData(3, 2, nullptr));
    for (int x = 0; x < 3; ++x)
        opaque.setPixel(x, 0, Color4B(uint8_t(x * 100), 7, 9, 255));
    // Kept apart from the opaque pixels: in a target this one is compared with a tolerance, while
    // the opaque one must match exactly.
    opaque.setPixel(1, 1, Color4B(255, 0, 0, 128));
    ASSERT_TRUE(target->updateFromImage(opaque));
    RefPtr<Image> back = read(*target);
    EXPECT_EQ(back->getPixel(2, 0), Color4B(200, 7, 9, 255));
    EXPECT_TRUE(near(back->getPixel(1, 1), Color4B(255, 0, 0, 128)));
    // This pixel was never set in the image, so it is still the transparent value that an image
    // made without data starts with.
    EXPECT_EQ(back->getPixel(0, 1), kClear);
}

TEST_F(RendererTest, TargetsNestAndOnlyTargetsCanBeTargets)
{
    RefPtr<Texture> outer = makeTarget(8, 8);
    RefPtr<Texture> inner = makeTarget(4, 4);
    ASSERT_TRUE(renderer->beginTarget(outer.get(), kRed));
    ASSERT_TRUE(renderer->beginTarget(inner.get(), kGreen));
    EXPECT_EQ(renderer->getOutputSize(), engine::Size(4, 4));
    // Ends only the inner target and goes back to the outer one, whose red must have survived the
    // interruption.
    renderer->endTarget();
    EXPECT_EQ(renderer->getCurrentTarget(), outer.get());
    fill(Rect(0, 0, 4, 8), kBlue);
    Image bigger;
    ASSERT_TRUE(bigger.initWithRawData(16, 16, nullptr));
    // A 16 x 16 picture would need new storage for the 8 x 8 target while it is still the current
    // output, so the update is refused and the target keeps its pixels.
    EXPECT_FALSE(outer->updateFromImage(bigger)) << "the target being drawn into cannot be reallocated";
    EXPECT_TRUE(logs.contains("while drawing into it"));
    renderer->endTarget();
    EXPECT_EQ(renderer->getCurrentTarget(), nullptr);

    RefPtr<Image> outerPixels = read(*outer);
    EXPECT_EQ(outerPixels->getPixel(1, 4), kBlue);
    EXPECT_EQ(outerPixels->getPixel(6, 4), kRed);
    EXPECT_EQ(read(*inner)->getPixel(2, 2), kGreen);

    Image one;
    ASSERT_TRUE(one.initWithRawData(1, 1, nullptr));
    RefPtr<Texture> plain = Texture::create(*renderer, one);
    // A refused beginTarget opens nothing, so it needs no endTarget. The unmatched endTarget below
    // therefore finds no target and only logs.
    EXPECT_FALSE(renderer->beginTarget(plain.get()));
    EXPECT_FALSE(renderer->beginTarget(nullptr));
    EXPECT_TRUE(logs.contains("not a render target"));
    renderer->endTarget();
    EXPECT_TRUE(logs.contains("endTarget without a target"));
}

TEST_F(RendererTest, FrameStartClosesATargetLeftOpen)
{
    RefPtr<Texture> target = makeTarget(4, 4);
    ASSERT_TRUE(renderer->beginTarget(target.get(), kClear));
    // The target is still open here. The new frame has to close it before clearing, or the blue
    // would go into the target and not the window.
    renderer->beginFrame(kBlue);
    EXPECT_TRUE(logs.contains("left open"));
    EXPECT_EQ(renderer->getCurrentTarget(), nullptr);
    RefPtr<Image> window = renderer->readPixels();
    renderer->endFrame();
    EXPECT_EQ(window->getPixel(20, 15), kBlue);
    // The target keeps its own clear colour, so the frame's clear did not reach it.
    EXPECT_EQ(read(*target)->getPixel(2, 2), kClear);
}

TEST_F(RendererTest, TextureOutlivingItsRendererIsHarmless)
{
    Image one;
    ASSERT_TRUE(one.initWithRawData(1, 1, nullptr));
    RefPtr<Texture> texture = Texture::create(*renderer, one);
    RefPtr<Texture> target = makeTarget(2, 2);
    // Destroys the renderer while both textures are still held. They have to be detached from it
    // at this point, so that later calls see a null renderer instead of a dangling one.
    renderer.reset();
    EXPECT_EQ(texture->getSDLTexture(), nullptr);
    EXPECT_EQ(texture->getRenderer(), nullptr);
    EXPECT_EQ(texture->readToImage(), nullptr);
    // With no renderer left, updates fail with a log line and reads give null.
    EXPECT_FALSE(texture->updateFromImage(one));
    EXPECT_TRUE(logs.contains("without a renderer"));
    // The RefPtrs release them here, after the renderer: must not touch SDL.
}

TEST_F(RendererTest, TexturesRefuseImpossibleSizes)
{
    // An image that was never initialised has no pixels, so there is nothing to make a texture
    // from.
    Image empty;
    EXPECT_EQ(Texture::create(*renderer, empty), nullptr);
    EXPECT_EQ(Texture::createRenderTarget(*renderer, 0, 4), nullptr);
    // Zero and negative sides are refused alike, with a null result and a log line.
    EXPECT_EQ(Texture::createRenderTarget(*renderer, 4, -1), nullptr);
    EXPECT_TRUE(logs.contains("empty image"));
    EXPECT_TRUE(logs.contains("refused"));
}

} // namespace
