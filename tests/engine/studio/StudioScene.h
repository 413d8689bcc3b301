#pragma once
// A running engine (EngineTestFixture) with a scratch folder as the resource
// root, where tests write scene files, pictures and fonts; sprite tests can
// attach a small headless renderer so pictures become textures. Builds the
// scene-file text from a node list and a timeline so each test spells out
// only what it is about.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/LogCapture.h"

namespace studiotest {

// A whole scene file around the root's children (JSON text, comma
// separated) and an optional timeline object.
inline std::string sceneFile(const std::string& children, const std::string& timeline = "")
{
    std::string text = R"({"format": "panfeast-scene", "version": 1, "designSize": [680, 1024],)"
                       R"( "root": {"type": "Node", "contentSize": [680, 1024], "children": [)"
                       + children + "]}";
    if (!timeline.empty())
        text += ", \"timeline\": " + timeline;
    return text + "}";
}

class StudioScene : public testsupport::EngineTestFixture {
protected:
    void SetUp() override
    {
        EngineTestFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "pf-studio-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        engine::FileUtils::getInstance().setResourceRoot(folder_.string());
    }

    void TearDown() override
    {
        EngineTestFixture::TearDown();
        renderer_.reset();
        engine::FileUtils::destroyInstance();
        std::filesystem::remove_all(folder_);
    }

    void write(const std::string& relative, const std::string& content) const
    {
        std::filesystem::path path = folder_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    // A picture of one colour, width x height pixels.
    void writePicture(const std::string& relative, int width, int height) const
    {
        engine::RefPtr<engine::Image> image = engine::Image::createWithRawData(width, height, nullptr);
        ASSERT_TRUE(image);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->setPixel(x, y, engine::Color4B(200, 120, 40, 255));
        std::filesystem::create_directories((folder_ / relative).parent_path());
        ASSERT_TRUE(image->saveToPNG((folder_ / relative).string()));
    }

    // Textures need a renderer; from now on frames also draw.
    void attachRenderer()
    {
        renderer_ = engine::Renderer::createHeadless(64, 64);
        ASSERT_TRUE(renderer_);
        director().setRenderer(renderer_.get());
    }

    const std::filesystem::path& folder() const { return folder_; }

    testsupport::LogCapture logs;

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::Renderer> renderer_;
};

} // namespace studiotest
