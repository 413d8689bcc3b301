#pragma once
// A running scene on a fresh director, a seeded random source and a scratch
// folder for emitter files and pictures; drawing tests attach a small
// headless renderer. Everything is torn down after each test.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "tests/support/LogCapture.h"

namespace effecttest {

constexpr float kFrame = 1.0f / 60.0f;

// The keys of an emitter file, with numbers written as <real> and text as
// <string>. Starts as a plain gravity emitter with no motion and no
// variance, so each test states only what it is about.
struct EmitterFile {
    std::map<std::string, std::variant<double, std::string>> values = {
        {"emitterType", 0.0},
        {"maxParticles", 10.0},
        {"duration", -1.0},
        {"particleLifespan", 1.0},
        {"particleLifespanVariance", 0.0},
        {"angle", 0.0},
        {"angleVariance", 0.0},
        {"speed", 0.0},
        {"speedVariance", 0.0},
        {"startParticleSize", 4.0},
        {"finishParticleSize", -1.0},
        {"startColorRed", 1.0},
        {"startColorGreen", 1.0},
        {"startColorBlue", 1.0},
        {"startColorAlpha", 1.0},
        {"finishColorRed", 1.0},
        {"finishColorGreen", 1.0},
        {"finishColorBlue", 1.0},
        {"finishColorAlpha", 1.0},
        {"blendFuncSource", 770.0},
        {"blendFuncDestination", 771.0},
    };

    EmitterFile& set(const std::string& key, double value)
    {
        values[key] = value;
        return *this;
    }
    EmitterFile& set(const std::string& key, const std::string& value)
    {
        values[key] = value;
        return *this;
    }
    EmitterFile& erase(const std::string& key)
    {
        values.erase(key);
        return *this;
    }

    std::string xml() const
    {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
        for (const auto& [key, value] : values) {
            out += "<key>" + key + "</key>";
            if (const double* number = std::get_if<double>(&value))
                out += "<real>" + std::to_string(*number) + "</real>\n";
            else
                out += "<string>" + std::get<std::string>(value) + "</string>\n";
        }
        return out + "</dict></plist>\n";
    }
};

class EffectScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pf-effects-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        engine::FileUtils::getInstance().setResourceRoot(root.string());
        engine::Random::getInstance().seed(20240601);
        scene = engine::Scene::create();
        director().runWithScene(scene.get());
    }

    void TearDown() override
    {
        scene.reset();
        engine::Director::destroyInstance();
        renderer.reset();
        engine::FileUtils::destroyInstance();
        std::filesystem::remove_all(root);
    }

    static engine::Director& director() { return engine::Director::getInstance(); }

    // Frames of 1/60 s through the director: actions, updates, drawing.
    static void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            director().mainLoop(kFrame);
    }

    std::string write(const std::string& relative, const std::string& content)
    {
        std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    std::string write(const std::string& relative, const EmitterFile& file) { return write(relative, file.xml()); }

    // A picture file of one colour.
    void writePicture(const std::string& relative, int width, int height, const engine::Color4B& colour)
    {
        engine::RefPtr<engine::Image> image = engine::Image::createWithRawData(width, height, nullptr);
        ASSERT_TRUE(image);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->setPixel(x, y, colour);
        std::filesystem::create_directories((root / relative).parent_path());
        ASSERT_TRUE(image->saveToPNG((root / relative).string()));
    }

    // A headless renderer for the director (and so for the texture cache):
    // from now on every frame also draws the scene.
    void attachRenderer()
    {
        renderer = engine::Renderer::createHeadless(64, 64);
        ASSERT_TRUE(renderer);
        director().setRenderer(renderer.get());
    }

    // The node drawn alone into a transparent picture of the given size.
    engine::RefPtr<engine::Image> drawAlone(engine::Node& node, int width, int height)
    {
        engine::RefPtr<engine::Texture> target = engine::Texture::createRenderTarget(*renderer, width, height);
        EXPECT_TRUE(target);
        if (!target || !renderer->beginTarget(target.get(), engine::Color4B(0, 0, 0, 0)))
            return {};
        engine::AffineTransform parentToWorld;
        if (node.getParent())
            parentToWorld = node.getParent()->getNodeToWorldTransform();
        node.visit(*renderer, parentToWorld);
        renderer->endTarget();
        return engine::RefPtr<engine::Image>(target->readToImage());
    }

    testsupport::LogCapture logs;
    std::filesystem::path root;
    std::unique_ptr<engine::Renderer> renderer;
    engine::RefPtr<engine::Scene> scene;
};

} // namespace effecttest
