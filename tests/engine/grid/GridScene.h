#pragma once
// A running scene on a fresh director with a small headless renderer, and a
// node that paints plain rectangles, so what a grid node draws can be read
// back pixel by pixel. Torn down after each test.
#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/LogCapture.h"

namespace gridtest {

constexpr float kFrame = 1.0f / 60.0f;

// Paints opaque rectangles in its own coordinates.
class Paint : public engine::Node {
public:
    struct Patch {
        engine::Rect rect;
        engine::Color4B colour;
    };
    static Paint* create(std::vector<Patch> patches)
    {
        Paint* paint = engine::createAutoreleased<Paint>();
        paint->patches_ = std::move(patches);
        return paint;
    }
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override
    {
        static constexpr std::array<engine::Vec2, 4> kUv = {engine::Vec2{0, 1}, engine::Vec2{1, 1},
                                                           engine::Vec2{1, 0}, engine::Vec2{0, 0}};
        for (const Patch& p : patches_) {
            const engine::Rect& r = p.rect;
            std::array<engine::Vec2, 4> corners = {
                nodeToWorld.apply(engine::Vec2{r.getMinX(), r.getMinY()}),
                nodeToWorld.apply(engine::Vec2{r.getMaxX(), r.getMinY()}),
                nodeToWorld.apply(engine::Vec2{r.getMaxX(), r.getMaxY()}),
                nodeToWorld.apply(engine::Vec2{r.getMinX(), r.getMaxY()})};
            renderer.drawQuad(nullptr, corners, kUv, p.colour);
        }
    }

private:
    std::vector<Patch> patches_;
};

class GridScene : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override
    {
        renderer = engine::Renderer::createHeadless(kSize, kSize);
        ASSERT_TRUE(renderer);
        scene = engine::Scene::create();
        director().runWithScene(scene.get());
    }

    void TearDown() override
    {
        scene.reset();
        engine::Director::destroyInstance();
        renderer.reset();
    }

    static engine::Director& director() { return engine::Director::getInstance(); }

    static void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            director().mainLoop(kFrame);
    }

    // The scene drawn into a transparent picture of the window's size.
    engine::RefPtr<engine::Image> drawScene()
    {
        engine::RefPtr<engine::Texture> target = engine::Texture::createRenderTarget(*renderer, kSize, kSize);
        EXPECT_TRUE(target);
        if (!target || !renderer->beginTarget(target.get(), engine::Color4B(0, 0, 0, 0)))
            return {};
        scene->visit(*renderer, engine::AffineTransform::identity());
        renderer->endTarget();
        return engine::RefPtr<engine::Image>(target->readToImage());
    }

    testsupport::LogCapture logs;
    std::unique_ptr<engine::Renderer> renderer;
    engine::RefPtr<engine::Scene> scene;
};

} // namespace gridtest
