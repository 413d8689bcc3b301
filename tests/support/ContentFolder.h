#pragma once
// A temporary folder of game content written by the test itself: plain
// files, pictures painted pixel by pixel, and scene files built from a
// list of nodes. Usually made the resource root, so the code under test
// finds the files by their relative names.
#include <functional>
#include <string>

#include "engine/base/Color4B.h"
#include "tests/support/TempFolder.h"

namespace testsupport {

class ContentFolder : public TempFolder {
public:
    explicit ContentFolder(const std::string& stem = "pf-content") : TempFolder(stem) {}

    // The file finder resolves names against this folder from now on.
    void useAsResourceRoot() const;

    // A PNG whose pixel (x, y) (y from the top row) is paint(x, y). A picture
    // that cannot be written fails the running test.
    void writePicture(const std::string& relative, int width, int height,
                      const std::function<engine::Color4B(int x, int y)>& paint) const;
    // A PNG of one colour.
    void writePicture(const std::string& relative, int width, int height,
                      const engine::Color4B& colour = kPictureColour) const;

    // A scene file whose root node holds the children (JSON node objects,
    // comma separated), with an optional timeline object.
    void writeScene(const std::string& relative, const std::string& children, const std::string& timeline = "",
                    const std::string& rootName = "") const;
    // An opaque orange, easy to tell from a cleared target.
    static constexpr engine::Color4B kPictureColour{200, 120, 40, 255};
};

// The text of a scene file whose root node (named rootName, when given)
// holds the children, with an optional timeline object; for tests that read
// it from memory or change it before writing.
std::string sceneText(const std::string& children, const std::string& timeline = "",
                      const std::string& rootName = "");

} // namespace testsupport
