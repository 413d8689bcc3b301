/*
 * Makes a headless renderer for each test and draws plain rectangles with it; fill() turns a
 * rectangle into a quad through corners().
 */
#include "tests/support/RenderFixture.h"

#include "engine/base/AutoreleasePool.h"

namespace testsupport {

std::unique_ptr<engine::Renderer> makeHeadlessRenderer(int width, int height, const LogCapture* logs)
{
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createHeadless(width, height);
    if (!renderer) {
        std::string why = "see the log";
        if (logs)
            why = logs->lines().empty() ? "no log line" : logs->lines().back();
        ADD_FAILURE() << "no " << width << " x " << height << " headless renderer: " << why;
    }
    return renderer;
}

void RenderFixture::SetUp()
{
    renderer = makeHeadlessRenderer(kWidth, kHeight, &logs);
    ASSERT_TRUE(renderer);
}

void RenderFixture::TearDown()
{
    // Pooled objects are released while the renderer still exists, in case they hold its
    // resources.
    engine::AutoreleasePool::getInstance().clear();
    renderer.reset();
}

// The order matches kFullUv: a 4 x 3 rectangle at (10, 5) gives (10, 5), (14, 5), (14, 8), (10,
// 8).
std::array<engine::Vec2, 4> RenderFixture::corners(const engine::Rect& r)
{
    return {engine::Vec2{r.getMinX(), r.getMinY()}, engine::Vec2{r.getMaxX(), r.getMinY()},
            engine::Vec2{r.getMaxX(), r.getMaxY()}, engine::Vec2{r.getMinX(), r.getMaxY()}};
}

void RenderFixture::fill(const engine::Rect& r, const engine::Color4B& colour, engine::BlendFunc blend)
{
    renderer->drawQuad(nullptr, corners(r), kFullUv, colour, blend);
}

} // namespace testsupport
