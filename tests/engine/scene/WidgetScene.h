#pragma once
// The engine fixture (1080 x 1920 view, running scene, 1/60 s clock) with a
// small headless renderer attached to the director, so sprites load
// pictures and frames draw, plus a scratch resource folder for pictures and
// font files. Drawing tests read back what a node draws through a render
// target of their own.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color4B.h"
#include "engine/base/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/FontCache.h"
#include "engine/scene/Node.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/LogCapture.h"

namespace widgettest {

class WidgetScene : public testsupport::EngineTestFixture {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pf-widgets-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        engine::FileUtils::getInstance().setResourceRoot(root.string());
        EngineTestFixture::SetUp();
        renderer = engine::Renderer::createHeadless(64, 64);
        ASSERT_TRUE(renderer) << (logs.lines().empty() ? "no log" : logs.lines().back());
        director().setRenderer(renderer.get());
    }

    void TearDown() override
    {
        EngineTestFixture::TearDown();
        engine::BitmapFont::purgeCache();
        engine::FontCache::destroyInstance();
        renderer.reset();
        engine::FileUtils::destroyInstance();
        std::filesystem::remove_all(root);
    }

    std::string write(const std::string& relative, const std::string& content)
    {
        std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    // A PNG whose pixel (x, y) (y from the top row) is paint(x, y).
    void writePicture(const std::string& relative, int width, int height,
                      const std::function<engine::Color4B(int x, int y)>& paint)
    {
        engine::RefPtr<engine::Image> image = engine::Image::createWithRawData(width, height, nullptr);
        ASSERT_TRUE(image);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->setPixel(x, y, paint(x, y));
        std::filesystem::create_directories((root / relative).parent_path());
        ASSERT_TRUE(image->saveToPNG((root / relative).string()));
    }
    void writePicture(const std::string& relative, int width, int height, const engine::Color4B& colour)
    {
        writePicture(relative, width, height, [colour](int, int) { return colour; });
    }

    // The node and its subtree drawn alone, as the scene would draw them,
    // into a picture of the given size (cleared to background first).
    engine::RefPtr<engine::Image> drawAlone(engine::Node& node, int width, int height,
                                            const engine::Color4B& background = {0, 0, 0, 0})
    {
        engine::RefPtr<engine::Texture> target = engine::Texture::createRenderTarget(*renderer, width, height);
        EXPECT_TRUE(target);
        if (!target || !renderer->beginTarget(target.get(), background))
            return {};
        engine::AffineTransform parentToWorld;
        if (node.getParent())
            parentToWorld = node.getParent()->getNodeToWorldTransform();
        node.visit(*renderer, parentToWorld);
        renderer->endTarget();
        return engine::RefPtr<engine::Image>(target->readToImage());
    }

    // Pixels whose alpha is above zero.
    static int coveredPixels(const engine::Image& image)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += image.getPixel(x, y).a > 0 ? 1 : 0;
        return count;
    }

    testsupport::LogCapture logs;
    std::filesystem::path root;
    std::unique_ptr<engine::Renderer> renderer;
};

inline std::string toString(const engine::Color4B& c)
{
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Colour within a small tolerance per channel (GPU rounding).
inline ::testing::AssertionResult near(const engine::Color4B& got, const engine::Color4B& want, int tolerance = 2)
{
    auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return ::testing::AssertionFailure() << "got " << toString(got) << ", want " << toString(want);
    return ::testing::AssertionSuccess();
}

} // namespace widgettest
