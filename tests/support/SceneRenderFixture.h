#pragma once
// The engine fixture (1080 x 1920 view, running scene, seeded random
// source, 1/60 s clock) with a content folder as the resource root, where
// tests write pictures, fonts and scene files, and a small headless
// renderer on the director, so sprites load their pictures and frames draw.
// Drawing tests read back what a node draws through a render target of
// their own.
//
// By default the renderer is made at set-up and the director draws with it.
// A fixture sets rendererUse in its constructor for the other two cases: a
// renderer the director does not draw with (frames only run actions, the
// test draws what it reads back), or none until the test calls
// attachRenderer() (frames without textures, a texture that cannot load).
//
// Header-only: it needs the engine core, which every program that uses it
// links; the parts below the core come from the render support library.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Color4B.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "tests/support/ColourMatch.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RenderFixture.h"

namespace testsupport {

class SceneRenderFixture : public EngineTestFixture {
protected:
    static constexpr int kRenderSize = 64;

    enum class RendererUse { Attached, Detached, Later };

    void SetUp() override
    {
        content.useAsResourceRoot();
        EngineTestFixture::SetUp();
        if (rendererUse == RendererUse::Attached) {
            attachRenderer();
        } else if (rendererUse == RendererUse::Detached) {
            renderer = makeHeadlessRenderer(kRenderSize, kRenderSize, &logs);
            ASSERT_TRUE(renderer);
        }
    }

    void TearDown() override
    {
        // The engine goes before the renderer: its scene still holds textures.
        EngineTestFixture::TearDown();
        renderer.reset();
    }

    // A headless renderer for the director (and so for the texture cache):
    // from now on every frame also draws the scene.
    void attachRenderer(int width = kRenderSize, int height = kRenderSize)
    {
        renderer = makeHeadlessRenderer(width, height, &logs);
        ASSERT_TRUE(renderer);
        director().setRenderer(renderer.get());
    }

    // Frames of 1/60 s through the director: actions, updates, drawing.
    static void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            director().mainLoop(static_cast<float>(kFrame));
    }

    // The node and its subtree drawn alone, as the scene would draw them,
    // into a picture of the given size (cleared to background first), rows
    // in the given order.
    engine::RefPtr<engine::Image> drawAlone(engine::Node& node, int width, int height,
                                            const engine::Color4B& background = {0, 0, 0, 0},
                                            engine::RowOrder rows = engine::RowOrder::TopFirst)
    {
        EXPECT_TRUE(renderer) << "drawing needs attachRenderer()";
        if (!renderer)
            return {};
        engine::RefPtr<engine::Texture> target = engine::Texture::createRenderTarget(*renderer, width, height);
        EXPECT_TRUE(target);
        if (!target || !renderer->beginTarget(target.get(), background))
            return {};
        engine::AffineTransform parentToWorld;
        if (node.getParent())
            parentToWorld = node.getParent()->getNodeToWorldTransform();
        node.visit(*renderer, parentToWorld);
        renderer->endTarget();
        return engine::RefPtr<engine::Image>(target->readToImage(rows));
    }

    // Shorthands for the content folder.
    std::string write(const std::string& relative, const std::string& text) const
    {
        return content.write(relative, text);
    }
    void writePicture(const std::string& relative, int width, int height,
                      const std::function<engine::Color4B(int x, int y)>& paint) const
    {
        content.writePicture(relative, width, height, paint);
    }
    void writePicture(const std::string& relative, int width, int height,
                      const engine::Color4B& colour = ContentFolder::kPictureColour) const
    {
        content.writePicture(relative, width, height, colour);
    }

    RendererUse rendererUse = RendererUse::Attached;
    LogCapture logs;
    ContentFolder content;
    std::unique_ptr<engine::Renderer> renderer;
};

} // namespace testsupport
