#pragma once
// A texture the game draws nodes into, outside the normal frame: snapshots
// of the dish and screenshots. Between begin() and end(), visit(node) draws
// node and its subtree with the node's own transform in its parent (its
// position, scale and rotation), with the texture's bottom-left corner as
// the parent's origin; the texture has one pixel per point.
//
// In the scene the render texture shows its picture through its sprite, a
// child at the node's origin (anchor in the middle, so by default the
// picture is centred on the node's position; the game moves that anchor to
// line pictures up). The node's own anchor stays at (0,0), so scaling the
// node scales the picture about that origin. The content size starts as the
// texture's and may be set to anything; it does not change the picture.
//
// newImage() reads the pixels back; saveToFile() reads them during the next
// frame, when whatever the game draws this frame is in, and writes them as
// PNG in the background.
#include <functional>
#include <string>

#include "engine/base/Color4B.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class Renderer;

class RenderTexture : public Node {
public:
    // Called with the path that was written and whether writing worked.
    using SaveCallback = std::function<void(const std::string& path, bool ok)>;

    // A transparent texture of width x height pixels on the director's
    // renderer. Null with a log line without a renderer or for a size the
    // renderer refuses.
    static RenderTexture* create(int width, int height);

    using Node::init;
    bool init(int width, int height);

    // --- Drawing into the texture ------------------------------------------
    // Keeps what the texture holds; false (logged) when already begun or
    // the renderer is gone.
    bool begin();
    // Clears to the colour first; components from 0 to 1.
    bool beginWithClear(float r, float g, float b, float a);
    // Draws node (visible ones only) as described above; only between
    // begin and end, otherwise logged and skipped.
    void visit(Node* node);
    using Node::visit;
    void end();
    bool isDrawing() const { return drawing_; }
    // Clears to the colour outside begin/end.
    void clear(float r, float g, float b, float a);

    // --- Reading back ------------------------------------------------------
    // The pixels as a new image, autoreleased (retain it to keep it). With
    // flipImage true, row 0 is the top of the picture as it shows on screen
    // (the usual order of images); with false the rows come bottom first,
    // the order OpenGL reads frames in. Null with a log line on failure.
    Image* newImage(bool flipImage = true) const;
    // Writes the picture as a PNG file with alpha at exactly path: the
    // pixels are read during the next frame, then encoded and written on a
    // thread of their own, and callback (if any) is called on the game
    // thread in the first frame's update after the file is complete (or
    // failed). The render texture stays alive until the pixels are read.
    // False (logged) when the path is empty.
    bool saveToFile(const std::string& path, SaveCallback callback = {});
    // Blocks until every picture being written in the background is
    // complete; their callbacks still come in the next update. For tests
    // and shutdown.
    static void waitForBackgroundWrites();

    Texture* getTexture() const { return texture_.get(); }
    Sprite* getSprite() const { return sprite_; }

protected:
    ~RenderTexture() override;

private:
    bool startDrawing(const Color4B* clear);
    void writeFile(const std::string& path, const SaveCallback& callback);

    RefPtr<Texture> texture_;
    Sprite* sprite_ = nullptr; // our child
    bool drawing_ = false;
};

} // namespace engine
