/*
 * Writes test content into the temporary folder inherited from TempFolder: pictures are painted in
 * memory and saved as PNG, scenes are assembled as JSON text and passed to the base class's
 * write(). The one-colour writePicture() forwards to the painting one, and writeScene() gets its
 * text from sceneText().
 */
#include "tests/support/ContentFolder.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"

namespace testsupport {

void ContentFolder::useAsResourceRoot() const
{
    engine::FileUtils::getInstance().setResourceRoot(path().string());
}

void ContentFolder::writePicture(const std::string& relative, int width, int height,
                                 const std::function<engine::Color4B(int x, int y)>& paint) const
{
    engine::RefPtr<engine::Image> image = engine::Image::createWithRawData(width, height, nullptr);
    // A failed ASSERT returns from this function only; the calling test runs on unless it checks
    // for fatal failures.
    ASSERT_TRUE(image) << relative << ": no " << width << " x " << height << " picture";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->setPixel(x, y, paint(x, y));
    std::filesystem::path target = path() / relative;
    std::filesystem::create_directories(target.parent_path());
    ASSERT_TRUE(image->saveToPNG(target.string())) << "could not write " << target;
}

void ContentFolder::writePicture(const std::string& relative, int width, int height,
                                 const engine::Color4B& colour) const
{
    writePicture(relative, width, height, [colour](int, int) { return colour; });
}

std::string sceneText(const std::string& children, const std::string& timeline, const std::string& rootName)
{
    std::string root = R"({"type": "Node", )";
    if (!rootName.empty())
        root += R"("name": ")" + rootName + R"(", )";
    // The pieces go in verbatim, without JSON escaping. The "]}" closes the root but not the outer
    // object, so a timeline added below becomes a sibling of root, and the last brace closes the
    // whole.
    std::string text = R"({"format": "panfeast-scene", "version": 1, "designSize": [680, 1024], "root": )" + root +
                       R"("contentSize": [680, 1024], "children": [)" + children + "]}";
    if (!timeline.empty())
        text += R"(, "timeline": )" + timeline;
    return text + "}";
}

void ContentFolder::writeScene(const std::string& relative, const std::string& children,
                               const std::string& timeline, const std::string& rootName) const
{
    write(relative, sceneText(children, timeline, rootName));
}

} // namespace testsupport
