#pragma once
// A picture in memory: RGBA, one byte per channel, straight alpha, rows from
// the top. Images come from PNG or JPEG bytes, from a file, from raw pixels
// or from reading back what the renderer drew; they can be edited pixel by
// pixel and written out as PNG. Decoding never trusts its input: bad,
// truncated or absurdly large data fails with a log line and leaves the
// image as it was.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color4B.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"

namespace engine {

// Order of the rows handed out by a read-back: TopFirst is the order of every
// Image (row 0 is what the eye sees at the top); BottomFirst is the upside
// down order OpenGL reads frames in.
enum class RowOrder { TopFirst, BottomFirst };

// A rectangle of whole pixels: columns x0 to x1 and rows y0 to y1, the ends
// excluded. Rows count from the top of whatever it lies on.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    int getWidth() const { return x1 - x0; }
    int getHeight() const { return y1 - y0; }
    bool operator==(const PixelBox&) const = default;
};

// A convex outline on a picture, its corners in texture pixels (x from the
// left edge, y down from the top edge) in order around it. Fewer than three
// corners is no outline at all.
struct PixelOutline {
    static constexpr int kMaxCorners = 16;
    std::array<Vec2, kMaxCorners> corners{};
    int count = 0;
    // The fully see-through pixels outside the outline are black too, so
    // the outline also holds for drawing that adds the source's colour
    // without scaling it by its alpha.
    bool blackOutside = false;

    bool isEmpty() const { return count < 3; }
    // Area in square texture pixels.
    double getArea() const;
    // Whether the point (in texture pixels) lies inside the outline, or on
    // its edge to within a hair, whichever way round its corners go.
    bool holds(double x, double y) const;
};

class Image : public Ref {
public:
    // Largest side and largest pixel count we agree to hold (128 MiB).
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = int64_t(32) << 20;

    // An empty, autoreleased image.
    static Image* create();
    // Autoreleased and decoded; null (with a log line) when decoding fails.
    static Image* createWithImageData(const uint8_t* data, size_t size);
    static Image* createWithImageFile(const std::string& name);
    static Image* createWithRawData(int width, int height, const uint8_t* rgba);

    bool init() { return true; }
    // Decodes PNG (any colour type and bit depth) or JPEG bytes into RGBA8.
    bool initWithImageData(const uint8_t* data, size_t size);
    bool initWithImageData(const std::vector<uint8_t>& data) { return initWithImageData(data.data(), data.size()); }
    // A picture that came from outside (a download, say), checked as far
    // as its header before a pixel is decoded: PNG or JPEG, each side 1 to
    // maxSide. Not autoreleased and touching nothing shared, so any thread
    // may call it; the opaque box and the outline are found here too, off
    // the frame. Null with the reason in error (the decoder's own
    // complaints folded in, not logged).
    static RefPtr<Image> decodeWithin(const uint8_t* data, size_t size, int maxSide, std::string& error);
    // The width and height a PNG or JPEG header announces, read without
    // decoding; false when the bytes are neither.
    static bool peekSize(const uint8_t* data, size_t size, int& width, int& height);
    // Pictures decoded from bytes on the calling thread so far, failed
    // attempts included: lets a test see that a thread decoded nothing.
    static uint64_t getDecodeCountOnThisThread();

    // Reads the file (found through the search paths) and decodes it.
    bool initWithImageFile(const std::string& name);
    // Copies width * height * 4 bytes of RGBA; a null rgba gives transparent black.
    bool initWithRawData(int width, int height, const uint8_t* rgba);

    // The image as PNG bytes with alpha; empty (with a log line) on failure.
    std::vector<uint8_t> encodePNG() const;
    // Writes encodePNG() to the path as given; false with a log line on failure.
    bool saveToPNG(const std::string& path) const;

    void flipVertically();

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    // Row-major RGBA bytes, width * 4 per row, top row first. Asking for
    // the writable bytes forgets the opaque box found so far (see below), so
    // write through them before the box is asked for, not after.
    const uint8_t* getData() const { return pixels_.data(); }
    uint8_t* getData()
    {
        forgetFindings();
        return pixels_.data();
    }
    size_t getDataLength() const { return pixels_.size(); }

    // Column x, row y counted from the top. Outside the image: transparent black.
    Color4B getPixel(int x, int y) const;
    // Outside the image: ignored.
    void setPixel(int x, int y, const Color4B& colour);

    // A large rectangle of fully opaque pixels, near the largest there is
    // (found on 4 x 4 blocks in big pictures, so up to 3 pixels short on a
    // side); the whole image when every pixel is opaque, empty when none
    // makes a block. Drawing uses it to leave out what such a picture
    // hides. Found once and kept until the pixels change, so a picture
    // decoded on a worker thread can have it found there too.
    const PixelBox& getOpaqueBox() const;
    // Every pixel fully opaque.
    bool isOpaque() const;
    // A convex outline of up to 16 sides, each as close as it can lie in
    // its direction (every 22.5 degrees), that holds every pixel that is
    // not fully see-through with a texel of room all round, which is as far
    // as linear filtering carries a pixel's colour. Drawing only what lies
    // inside it draws the picture. Empty when it would leave out little (an
    // opaque picture, one with visible pixels in its corners) or when no
    // pixel shows. Found once and kept like the opaque box.
    const PixelOutline& getVisibleOutline() const;
    // Room around each visible pixel's square, in texels.
    static constexpr float kOutlineReach = 1.0f;

    // Takes pixels already laid out as RGBA rows (size must be width*height*4).
    bool adoptPixels(int width, int height, std::vector<uint8_t>&& rgba);

    // True when width and height are positive and within the caps above.
    static bool isAcceptableSize(int64_t width, int64_t height);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    // The pixels changed: what was found about them no longer holds.
    void forgetFindings()
    {
        opaqueBoxKnown_ = false;
        outlineKnown_ = false;
    }

    mutable PixelBox opaqueBox_;
    mutable bool opaqueBoxKnown_ = false;
    mutable PixelOutline outline_;
    mutable bool outlineKnown_ = false;
};

} // namespace engine
