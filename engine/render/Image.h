#pragma once
// A picture in memory: RGBA, one byte per channel, straight alpha, rows from
// the top. Images come from PNG or JPEG bytes, from a file, from raw pixels
// or from reading back what the renderer drew; they can be edited pixel by
// pixel and written out as PNG. Decoding never trusts its input: bad,
// truncated or absurdly large data fails with a log line and leaves the
// image as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color4B.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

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
    // may call it; the opaque box is found here too, off the frame. Null
    // with the reason in error (the decoder's own complaints folded in,
    // not logged).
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
        opaqueBoxKnown_ = false;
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

    // Takes pixels already laid out as RGBA rows (size must be width*height*4).
    bool adoptPixels(int width, int height, std::vector<uint8_t>&& rgba);

    // True when width and height are positive and within the caps above.
    static bool isAcceptableSize(int64_t width, int64_t height);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    mutable PixelBox opaqueBox_;
    mutable bool opaqueBoxKnown_ = false;
};

} // namespace engine
