/*
 * Exercises Image: decoding PNG and JPEG, refusing bad or oversized input, saving, editing pixels,
 * and finding the opaque box and the visible outline. Pictures to decode are made in memory with
 * encodePng and encodeJpeg, some then damaged, cut or given a false size, and the decoded pixels
 * are compared with values written out by hand. Tests of the box and the outline paint a picture
 * from an alpha function and check the rules that the result must keep.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "tests/engine/render/EncodeHelpers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using engine::Color4B;
using engine::Image;

namespace {

// Reads row by row from the top, the same order as PngLayout's samples, so the result lines up
// with the expected lists.
std::vector<Color4B> pixelsOf(const Image& image)
{
    std::vector<Color4B> out;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            out.push_back(image.getPixel(x, y));
    return out;
}

// Comparing texts rather than vectors makes a failed check print the channel values of each pixel.
std::string describe(const std::vector<Color4B>& pixels)
{
    std::string text;
    for (const Color4B& c : pixels)
        text += "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
                std::to_string(c.a) + ") ";
    return text;
}

Color4B grey(uint8_t v, uint8_t a = 255)
{
    return {v, v, v, a};
}

// Every case is a 3 x 2 picture: three columns exercise the padding of
// sub-byte rows, two rows catch a decoder that turns the picture over.
struct PngCase {
    const char* name;
    rendertest::PngLayout layout;
    std::vector<Color4B> expected;
};

// Times 257 puts the same byte in both halves of a 16-bit value: 100 becomes 25700, 0x6464.
// Whether a decoder keeps the high byte or scales the value, it gets 100 back.
std::vector<int> times257(std::vector<int> v)
{
    for (int& x : v)
        x *= 257;
    return v;
}

rendertest::PngLayout layout(int colourType, int depth, std::vector<int> samples)
{
    rendertest::PngLayout s;
    s.width = 3;
    s.height = 2;
    s.colourType = colourType;
    s.bitDepth = depth;
    s.samples = std::move(samples);
    return s;
}

std::vector<PngCase> pngCases()
{
    std::vector<PngCase> cases;
    cases.push_back({"grey1", layout(PNG_COLOR_TYPE_GRAY, 1, {0, 1, 1, 1, 0, 0}),
                     {grey(0), grey(255), grey(255), grey(255), grey(0), grey(0)}});
    // Few bits are spread over the full range: a 2-bit value counts 85 a step, a 4-bit one 17, so
    // 2 becomes 170 and 14 becomes 238.
    cases.push_back({"grey2", layout(PNG_COLOR_TYPE_GRAY, 2, {0, 1, 2, 3, 2, 1}),
                     {grey(0), grey(85), grey(170), grey(255), grey(170), grey(85)}});
    cases.push_back({"grey4", layout(PNG_COLOR_TYPE_GRAY, 4, {0, 5, 10, 15, 1, 14}),
                     {grey(0), grey(85), grey(170), grey(255), grey(17), grey(238)}});
    const std::vector<int> greys = {0, 100, 200, 255, 7, 33};
    const std::vector<Color4B> greyPixels = {grey(0), grey(100), grey(200), grey(255), grey(7), grey(33)};
    cases.push_back({"grey8", layout(PNG_COLOR_TYPE_GRAY, 8, greys), greyPixels});
    cases.push_back({"grey16", layout(PNG_COLOR_TYPE_GRAY, 16, times257(greys)), greyPixels});

    // Two pixels hold the key value 100; both turn fully transparent and keep their grey.
    PngCase greyKey{"grey8 with transparent value", layout(PNG_COLOR_TYPE_GRAY, 8, {0, 100, 200, 100, 7, 33}),
                    {grey(0), grey(100, 0), grey(200), grey(100, 0), grey(7), grey(33)}};
    greyKey.layout.transparentColour = {100};
    cases.push_back(greyKey);

    const std::vector<int> greyAlpha = {10, 0, 20, 128, 30, 255, 40, 1, 50, 254, 60, 77};
    const std::vector<Color4B> greyAlphaPixels = {grey(10, 0), grey(20, 128), grey(30, 255),
                                                  grey(40, 1), grey(50, 254), grey(60, 77)};
    cases.push_back({"grey+alpha8", layout(PNG_COLOR_TYPE_GRAY_ALPHA, 8, greyAlpha), greyAlphaPixels});
    cases.push_back({"grey+alpha16", layout(PNG_COLOR_TYPE_GRAY_ALPHA, 16, times257(greyAlpha)), greyAlphaPixels});

    const std::vector<int> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 20, 40, 60, 250, 128, 3, 9, 99, 199};
    const std::vector<Color4B> rgbPixels = {{255, 0, 0, 255},  {0, 255, 0, 255},   {0, 0, 255, 255},
                                            {20, 40, 60, 255}, {250, 128, 3, 255}, {9, 99, 199, 255}};
    cases.push_back({"rgb8", layout(PNG_COLOR_TYPE_RGB, 8, rgb), rgbPixels});
    cases.push_back({"rgb16", layout(PNG_COLOR_TYPE_RGB, 16, times257(rgb)), rgbPixels});
    PngCase rgbKey{"rgb8 with transparent colour", layout(PNG_COLOR_TYPE_RGB, 8, rgb), rgbPixels};
    rgbKey.layout.transparentColour = {20, 40, 60};
    rgbKey.expected[3].a = 0;
    cases.push_back(rgbKey);

    // Straight alpha: a fully transparent pixel keeps its colour.
    const std::vector<int> rgba = {200, 100, 50, 0, 1, 2, 3, 4, 255, 255, 255, 255,
                                   0, 0, 0, 128, 90, 180, 45, 200, 17, 34, 51, 255};
    const std::vector<Color4B> rgbaPixels = {{200, 100, 50, 0}, {1, 2, 3, 4},      {255, 255, 255, 255},
                                             {0, 0, 0, 128},    {90, 180, 45, 200}, {17, 34, 51, 255}};
    cases.push_back({"rgba8", layout(PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba), rgbaPixels});
    cases.push_back({"rgba16", layout(PNG_COLOR_TYPE_RGB_ALPHA, 16, times257(rgba)), rgbaPixels});
    PngCase interlaced{"rgba8 interlaced", layout(PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba), rgbaPixels};
    // Interlacing reorders the file and not the picture, so the expected pixels stay those of
    // rgba8.
    interlaced.layout.interlaced = true;
    cases.push_back(interlaced);

    const std::vector<uint8_t> palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
    const std::vector<uint8_t> paletteAlpha = {0, 128}; // entries 2 and 3 stay opaque
    const std::vector<Color4B> paletteColours = {{255, 0, 0, 0}, {0, 255, 0, 128}, {0, 0, 255, 255}, {10, 20, 30, 255}};
    // Depth 1 could reach just two of the four entries that the picture uses.
    for (int depth : {2, 4, 8}) {
        PngCase c{depth == 2 ? "palette2" : depth == 4 ? "palette4" : "palette8",
                  layout(PNG_COLOR_TYPE_PALETTE, depth, {3, 2, 1, 0, 0, 3}), {}};
        c.layout.palette = palette;
        c.layout.paletteAlpha = paletteAlpha;
        // Samples of a palette image are indices, so the expected colours are looked up here, with
        // alpha 255 for the entries past the short alpha list.
        for (int index : c.layout.samples)
            c.expected.push_back(paletteColours[size_t(index)]);
        cases.push_back(c);
    }
    return cases;
}

class ImageTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }
    testsupport::LogCapture logs;
};

TEST_F(ImageTest, DecodesEveryPngFormatToStraightRgba)
{
    for (const PngCase& c : pngCases()) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = rendertest::encodePng(c.layout);
        Image image;
        ASSERT_TRUE(image.initWithImageData(file));
        EXPECT_EQ(image.getWidth(), 3);
        EXPECT_EQ(image.getHeight(), 2);
        EXPECT_EQ(image.getDataLength(), 3u * 2u * 4u);
        EXPECT_EQ(describe(pixelsOf(image)), describe(c.expected));
    }
}

TEST_F(ImageTest, DecodesJpegInEveryColourSpaceTopRowFirst)
{
    // 16 x 16: the top half one colour, the bottom half another.
    struct JpegCase {
        const char* name;
        int components;
        std::vector<uint8_t> top, bottom; // samples of one pixel
        Color4B expectTop, expectBottom;
    };
    const std::vector<JpegCase> cases = {
        {"rgb", 3, {230, 20, 20}, {20, 20, 230}, {230, 20, 20, 255}, {20, 20, 230, 255}},
        {"grey", 1, {40}, {210}, {40, 40, 40, 255}, {210, 210, 210, 255}},
        // Adobe-style CMYK stores 255 for no ink: this is red over blue.
        {"cmyk", 4, {255, 0, 0, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}},
    };
    for (const JpegCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> samples;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                for (uint8_t v : (y < 8 ? c.top : c.bottom))
                    samples.push_back(v);
        Image image;
        ASSERT_TRUE(image.initWithImageData(rendertest::encodeJpeg(16, 16, c.components, samples)));
        ASSERT_EQ(image.getWidth(), 16);
        ASSERT_EQ(image.getHeight(), 16);
        // One row from the middle of each half, away from the colour change at row 8. A picture
        // decoded upside down would swap the two.
        for (auto [y, expected] : {std::pair{3, c.expectTop}, std::pair{12, c.expectBottom}}) {
            Color4B got = image.getPixel(8, y);
            // JPEG is lossy, hence the margin of 8; alpha is not in the file and must come out as
            // exactly 255.
            EXPECT_NEAR(got.r, expected.r, 8) << "row " << y;
            EXPECT_NEAR(got.g, expected.g, 8) << "row " << y;
            EXPECT_NEAR(got.b, expected.b, 8) << "row " << y;
            EXPECT_EQ(got.a, 255);
        }
    }
}

TEST_F(ImageTest, BadInputFailsWithALogLineAndKeepsThePicture)
{
    rendertest::PngLayout small = layout(PNG_COLOR_TYPE_RGB, 8, std::vector<int>(18, 128));
    const std::vector<uint8_t> png = rendertest::encodePng(small);
    std::vector<uint8_t> jpegSamples(16 * 16 * 3, 90);
    const std::vector<uint8_t> jpeg = rendertest::encodeJpeg(16, 16, 3, jpegSamples);

    auto cut = [](const std::vector<uint8_t>& bytes, size_t keep) {
        return std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(keep));
    };
    // The file ends with 12 bytes of IEND after the 4-byte CRC of IDAT, so the 20th byte from the
    // end still belongs to the IDAT data.
    std::vector<uint8_t> corruptPng = png;
    corruptPng[corruptPng.size() - 20] ^= 0x5a; // inside IDAT: its CRC no longer matches
    std::vector<uint8_t> widePng = png;
    // Only the announced size changes; the pixel data stay those of the small picture. 20000 x 2
    // is few pixels but a long side, 8000 x 8000 is 64 million pixels.
    rendertest::patchPngSize(widePng, 20000, 2);
    std::vector<uint8_t> hugePng = png;
    rendertest::patchPngSize(hugePng, 8000, 8000);
    std::vector<uint8_t> hugeJpeg = jpeg;
    rendertest::patchJpegSize(hugeJpeg, 10000, 10000);
    const std::string text = "this is not a picture at all";

    struct BadCase {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* logged;
    };
    const std::vector<BadCase> cases = {
        {"empty", {}, "no data"},
        {"text", std::vector<uint8_t>(text.begin(), text.end()), "unknown format"},
        {"png signature only", cut(png, 8), "bad PNG"},
        {"png cut in the data", cut(png, png.size() / 2 + 10), "bad PNG"},
        {"png with damaged data", corruptPng, "bad PNG"},
        {"png wider than any texture", widePng, "bad PNG"},
        {"png too many pixels", hugePng, "too large"},
        {"jpeg start marker only", cut(jpeg, 3), "bad JPEG"},
        {"jpeg cut in the data", cut(jpeg, jpeg.size() * 2 / 3), "bad JPEG"},
        {"jpeg too many pixels", hugeJpeg, "too large"},
    };
    const std::vector<uint8_t> before(4 * 4, 7);
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        Image image;
        // The image starts out with a good 2 x 2 picture, so that a failed load can be shown to
        // leave size and bytes as they were.
        ASSERT_TRUE(image.initWithRawData(2, 2, before.data()));
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_TRUE(logs.contains(c.logged)) << (logs.lines().empty() ? "no log" : logs.lines().back());
        EXPECT_EQ(image.getWidth(), 2);
        EXPECT_EQ(std::vector<uint8_t>(image.getData(), image.getData() + image.getDataLength()), before);
        EXPECT_EQ(Image::createWithImageData(c.bytes.data(), c.bytes.size()), nullptr);
    }
}

// Pictures from outside: the announced size is checked against the limit
// before the decoder runs, a refusal says why instead of logging, and what
// is accepted is within the limit.
TEST_F(ImageTest, PicturesFromOutsideAreCheckedAgainstTheirLimitBeforeDecoding)
{
    // layout sets 3 x 2, so the size is replaced afterwards; the sample count already matches the
    // new one.
    auto png = [](int w, int h) {
        rendertest::PngLayout grey = layout(PNG_COLOR_TYPE_GRAY, 8, std::vector<int>(size_t(w) * size_t(h), 100));
        grey.width = w;
        grey.height = h;
        return rendertest::encodePng(grey);
    };
    // Holds the data of a 2 x 2 picture under a header that claims 400 million pixels; refusing it
    // must not take a decode.
    std::vector<uint8_t> announcedHuge = png(2, 2);
    rendertest::patchPngSize(announcedHuge, 20000, 20000);
    std::vector<uint8_t> damaged = png(8, 8);
    damaged[damaged.size() - 20] ^= 0x5a;
    const std::vector<uint8_t> jpeg = rendertest::encodeJpeg(16, 16, 1, std::vector<uint8_t>(256, 90));
    const std::string text = "not a picture at all";

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int limit;
        bool decoderRuns;
        const char* reason;  // empty: accepted
    };
    // The limit itself is allowed and one more is not: 1024 against 1025 for PNG, a 16 pixel JPEG
    // against limits of 16 and 15. The damaged file passes the size check, so it is the one
    // refusal where the decoder does run.
    const std::vector<Case> cases = {
        {"png within", png(64, 64), 1024, true, ""},
        {"png on the limit", png(1024, 1), 1024, true, ""},
        {"png one over", png(1025, 1), 1024, false, "1025 x 1 is over 1024 x 1024"},
        {"png announcing 20000 x 20000", announcedHuge, 1024, false, "20000 x 20000"},
        {"png damaged", damaged, 1024, true, "could not be decoded (image: bad PNG"},
        {"jpeg within", jpeg, 16, true, ""},
        {"jpeg over", jpeg, 15, false, "16 x 16 is over 15 x 15"},
        {"text", std::vector<uint8_t>(text.begin(), text.end()), 1024, false, "not a PNG or JPEG"},
        {"nothing", {}, 1024, false, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        // The counter belongs to the thread and runs on from case to case, so the difference tells
        // whether this one call decoded.
        const uint64_t decodes = Image::getDecodeCountOnThisThread();
        std::string error;
        engine::RefPtr<Image> image = Image::decodeWithin(c.bytes.data(), c.bytes.size(), c.limit, error);
        EXPECT_EQ(Image::getDecodeCountOnThisThread() - decodes, c.decoderRuns ? 1u : 0u);
        // googletest evaluates the streamed part only on failure, so front() is not called on an
        // empty list.
        EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
        if (*c.reason) {
            EXPECT_FALSE(image);
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        } else {
            ASSERT_TRUE(image) << error;
            EXPECT_TRUE(error.empty());
            EXPECT_LE(std::max(image->getWidth(), image->getHeight()), c.limit);
            EXPECT_EQ(image->getReferenceCount(), 1u);  // ours alone: no pool holds it
        }
    }
    // Its own capture of the decoder's complaints leaves a caller's capture
    // working afterwards.
    std::string error;
    // A second capture on the same thread, around a call that makes one of its own. The exact
    // match at the end shows both that the decoder's message did not leak out and that later lines
    // still arrive.
    engine::ThreadLogCapture outer;
    EXPECT_FALSE(Image::decodeWithin(damaged.data(), damaged.size(), 1024, error));
    engine::log("after the decode");
    EXPECT_EQ(outer.text(), "after the decode");
}

TEST_F(ImageTest, SavedPngLoadsBackEqual)
{
    testsupport::TempFolder folder("pf-image");
    std::string path = folder.file("saved.png");
    // Odd width, transparent pixels with colour, every byte value somewhere.
    Image original;
    ASSERT_TRUE(original.initWithRawData(5, 3, nullptr));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // Steps from 0 to 238, with the products cut to a byte: the second pixel has i = 17
            // and becomes (17, 238, 51, 119). The first has alpha 0 and green 255, which a saver
            // that drops the colour of clear pixels would lose.
            int i = (y * 5 + x) * 17;
            original.setPixel(x, y, Color4B(uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), uint8_t(i * 7)));
        }
    ASSERT_TRUE(original.saveToPNG(path));

    engine::RefPtr<Image> loaded = Image::createWithImageFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getWidth(), 5);
    EXPECT_EQ(loaded->getHeight(), 3);
    EXPECT_EQ(describe(pixelsOf(*loaded)), describe(pixelsOf(original)));
}

TEST_F(ImageTest, SavingFailsWithALogLine)
{
    Image empty;
    EXPECT_FALSE(empty.saveToPNG("/tmp/never-written.png"));
    EXPECT_TRUE(logs.contains("empty image"));

    Image image;
    ASSERT_TRUE(image.initWithRawData(1, 1, nullptr));
    EXPECT_FALSE(image.saveToPNG("/nonexistent-folder/shot.png"));
    EXPECT_TRUE(logs.contains("cannot write /nonexistent-folder/shot.png"));
}

TEST_F(ImageTest, MissingFileFailsWithALogLine)
{
    EXPECT_EQ(Image::createWithImageFile("/nonexistent-folder/none.png"), nullptr);
    EXPECT_TRUE(logs.contains("none.png"));
}

TEST_F(ImageTest, FlipTurnsRowsOverAndKeepsTheMiddleRow)
{
    Image image;
    ASSERT_TRUE(image.initWithRawData(2, 3, nullptr));
    // Red holds the row and green the column, so a flip that also mirrored the columns would show.
    // Of three rows, 0 and 2 change places and 1 stays.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            image.setPixel(x, y, Color4B(uint8_t(y), uint8_t(x), 0, 255));
    image.flipVertically();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(image.getPixel(x, y), Color4B(uint8_t(2 - y), uint8_t(x), 0, 255)) << x << "," << y;
}

TEST_F(ImageTest, PixelAccessOutsideThePictureIsHarmless)
{
    Image image;
    ASSERT_TRUE(image.initWithRawData(2, 2, nullptr));
    const Color4B red(255, 0, 0, 255);
    // One step past each side. In memory laid out row by row, (2, 0) without a check of x would
    // land on (0, 1), which the loop below would notice.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}})
        image.setPixel(x, y, red);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(image.getPixel(x, y), Color4B(0, 0, 0, 0));
    image.setPixel(1, 0, red);
    EXPECT_EQ(image.getPixel(1, 0), red);
    EXPECT_EQ(image.getData()[4], 255); // column 1 of row 0 is bytes 4..7
    EXPECT_EQ(image.getPixel(5, 5), Color4B(0, 0, 0, 0));
}

TEST_F(ImageTest, RawSizesOutsideTheCapsAreRefused)
{
    const std::pair<int, int> sizes[] = {{0, 5}, {5, 0}, {-3, 5}, {Image::kMaxSide + 1, 1}, {8000, 8000}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        logs.clear();
        Image image;
        EXPECT_FALSE(image.initWithRawData(w, h, nullptr));
        EXPECT_TRUE(image.isEmpty());
        EXPECT_TRUE(logs.contains("refused"));
    }
}

} // namespace

// The opaque box holds only fully opaque pixels and is (nearly) the largest
// rectangle of them: small pictures are judged pixel by pixel, big ones on
// 4 x 4 blocks.
TEST_F(ImageTest, OpaqueBoxIsALargeRectangleOfOpaquePixelsOnly)
{
    using engine::PixelBox;
    struct Case {
        const char* what;
        int width, height;
        // Alpha of each pixel.
        uint8_t (*alpha)(int x, int y, int w, int h);
        // x0 and y0 belong to the box, x1 and y1 lie just past it.
        PixelBox want;
        // How many pixels short of want each side may be (big pictures).
        int slack;
    };
    // The lambdas capture nothing, so they convert to the plain function pointers that Case holds.
    // An alpha of 254 already counts as not opaque. In the last case, giving up the first column
    // of blocks leaves 396 x 300 = 118800 pixels and giving up the first row 400 x 296 = 118400,
    // so the column goes.
    const Case cases[] = {
        {"every pixel opaque", 10, 6, [](int, int, int, int) -> uint8_t { return 255; }, {0, 0, 10, 6}, 0},
        {"nothing opaque", 10, 6, [](int, int, int, int) -> uint8_t { return 254; }, {}, 0},
        {"a panel with rounded corners", 20, 12,
         [](int x, int y, int w, int h) -> uint8_t {
             // Near a corner the distances to the two edges add up: row 0 is clear for columns 0
             // to 2. Columns 3 to 16 at full height are 14 x 12 = 168 pixels, more than the 20 x 6
             // = 120 of the rows that are opaque from side to side.
             int dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
             return dx + dy < 3 ? 0 : 255;
         },
         {3, 0, 17, 12}, 0},
        {"a clear stripe down the middle: the wider side", 21, 8,
         [](int x, int, int, int) -> uint8_t { return x == 8 ? 0 : 255; }, {9, 0, 21, 8}, 0},
        {"a big picture framed by 5 clear pixels", 400, 300,
         [](int x, int y, int w, int h) -> uint8_t {
             // In blocks of 4 the first one free of the frame starts at 8, 3 past the wanted 5,
             // and the last ends at 392 and 292, 3 short as well. That is the slack of 3 on each
             // side.
             return x < 5 || y < 5 || x >= w - 5 || y >= h - 5 ? 0 : 255;
         },
         {5, 5, 395, 295}, 3},
        {"a big picture with a clear pixel in one corner", 400, 300,
         [](int x, int y, int, int) -> uint8_t { return x == 0 && y == 0 ? 128 : 255; }, {4, 0, 400, 300}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        ASSERT_TRUE(image.initWithRawData(c.width, c.height, nullptr));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                image.setPixel(x, y, Color4B(10, 20, 30, c.alpha(x, y, c.width, c.height)));
        const PixelBox box = image.getOpaqueBox();
        EXPECT_EQ(image.isOpaque(), (box == PixelBox{0, 0, c.width, c.height}));
        if (c.want.isEmpty()) {
            EXPECT_TRUE(box.isEmpty());
            continue;
        }
        EXPECT_GE(box.x0, c.want.x0);
        EXPECT_GE(box.y0, c.want.y0);
        EXPECT_LE(box.x1, c.want.x1);
        EXPECT_LE(box.y1, c.want.y1);
        // Adds up how far the four sides fall short. With a slack of 0 the sum must be 0, so the
        // box is exactly the one wanted; the checks above rule out a negative part hiding a
        // positive one.
        EXPECT_LE(box.x0 - c.want.x0 + box.y0 - c.want.y0 + c.want.x1 - box.x1 + c.want.y1 - box.y1, 4 * c.slack);
        // Checked pixel by pixel even for pictures judged in blocks, since one clear pixel inside
        // would break the rule.
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x)
                ASSERT_EQ(image.getPixel(x, y).a, 255) << x << "," << y;
    }
}

// The box is kept, but not past a change of the pixels.
TEST_F(ImageTest, OpaqueBoxFollowsEditsOfThePixels)
{
    Image image;
    ASSERT_TRUE(image.initWithRawData(8, 8, nullptr));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, Color4B(1, 2, 3, 255));
    // This first question makes the image work out its box and keep it, so the edits below test
    // that the kept one is dropped.
    EXPECT_TRUE(image.isOpaque());
    image.setPixel(0, 7, Color4B(1, 2, 3, 0));
    EXPECT_FALSE(image.isOpaque()) << "setPixel";
    image.setPixel(0, 7, Color4B(1, 2, 3, 255));
    EXPECT_TRUE(image.isOpaque());
    // Byte 3 is the alpha of the top left pixel. The image cannot see the write itself, only the
    // call of getData().
    image.getData()[3] = 0;
    EXPECT_FALSE(image.isOpaque()) << "writing through getData()";
    // Seven rows or seven columns, either way clear of the corner.
    auto leavesOut = [&](int x, int y) {
        // With one corner clear, the largest opaque rectangle of an 8 x 8 picture is 7 x 8 = 56
        // pixels.
        const engine::PixelBox& box = image.getOpaqueBox();
        return box.getWidth() * box.getHeight() == 56 && !(x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1);
    };
    EXPECT_TRUE(leavesOut(0, 0));
    // The clear pixel moves from the top left to the bottom left; a box kept from before the flip
    // could still cover it.
    image.flipVertically();
    EXPECT_TRUE(leavesOut(0, 7)) << "flipped";
}

// The outline holds every pixel that shows, a texel of room around it
// included, stays inside the picture, is convex, and is tight where there
// is see-through margin to leave out; where there is little, there is none.
TEST_F(ImageTest, VisibleOutlineHoldsEveryShowingPixelWithATexelOfRoom)
{
    struct Case {
        const char* what;
        int width, height;
        uint8_t (*alpha)(int x, int y, int w, int h);
        // Largest share of the picture the outline may take; 0: no outline.
        double mostShare;
    };
    const Case cases[] = {
        {"a halo: rays fading out at a circle, clear corners", 62, 62,
         [](int x, int y, int w, int h) -> uint8_t {
             const double dx = x + 0.5 - w / 2.0, dy = y + 0.5 - h / 2.0, r = std::hypot(dx, dy);
             // Adding 4 keeps the angle positive, and times 3 cuts the turn into slices of a third
             // of a radian, of which the odd ones are clear.
             const bool ray = int(std::floor((std::atan2(dy, dx) + 4) * 3)) % 2 == 0;
             // Alpha falls by 7 a pixel, from 255 at the middle to about 59 at the edge of the
             // circle, so a ray shows along its full length.
             return r < 28 && ray ? uint8_t(255 - r * 7) : 0;
         },
         0.86},
        {"a small blob off to one side", 40, 30,
         [](int x, int y, int, int) -> uint8_t { return x >= 3 && x < 9 && y >= 20 && y < 25 ? 200 : 0; }, 0.1},
        {"a diagonal bar", 30, 30,
         [](int x, int y, int, int) -> uint8_t { return std::abs(x - y) < 2 ? 255 : 0; }, 0.45},
        {"a diamond touching the middle of every edge", 21, 21,
         [](int x, int y, int, int) -> uint8_t { return std::abs(x - 10) + std::abs(y - 10) <= 10 ? 90 : 0; },
         0.8},
        {"every pixel opaque", 16, 16, [](int, int, int, int) -> uint8_t { return 255; }, 0},
        {"pixels showing in the corners", 16, 16,
         [](int x, int y, int w, int h) -> uint8_t {
             // A convex shape that holds all four corners is the whole picture, so an outline
             // would save nothing and none is expected.
             return (x == 0 || x == w - 1) && (y == 0 || y == h - 1) ? 30 : 0;
         },
         0},
        {"nothing showing", 16, 16, [](int, int, int, int) -> uint8_t { return 0; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        ASSERT_TRUE(image.initWithRawData(c.width, c.height, nullptr));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                image.setPixel(x, y, Color4B(200, 150, 100, c.alpha(x, y, c.width, c.height)));
        const engine::PixelOutline& outline = image.getVisibleOutline();
        if (c.mostShare == 0) {
            EXPECT_TRUE(outline.isEmpty()) << outline.count << " corners";
            continue;
        }
        ASSERT_FALSE(outline.isEmpty());
        EXPECT_LE(outline.getArea(), c.mostShare * c.width * c.height);
        for (int i = 0; i < outline.count; ++i) {
            const engine::Vec2& p = outline.corners[size_t(i)];
            EXPECT_TRUE(p.x >= 0 && p.x <= float(c.width) && p.y >= 0 && p.y <= float(c.height))
                << "corner " << p.x << "," << p.y;
        }
        const float room = Image::kOutlineReach;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                if (image.getPixel(x, y).a == 0)
                    continue;
                // The pixel's square with the room, as far as the picture goes.
                const float x0 = std::max(0.0f, x - room), x1 = std::min(float(c.width), x + 1 + room);
                // Cut off at the borders, because the outline itself may not leave the picture: at
                // row 0 the upper edge stays 0 instead of going negative.
                const float y0 = std::max(0.0f, y - room), y1 = std::min(float(c.height), y + 1 + room);
                // For a convex outline the four corners are enough; if it holds them, it holds the
                // whole square.
                for (auto [px, py] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
                    ASSERT_TRUE(outline.holds(px, py)) << "pixel " << x << "," << y << " at " << px << "," << py;
            }
    }
}

// Clear pixels of some colour outside the outline are told apart from
// black ones, and the outline is found again after the pixels change.
TEST_F(ImageTest, VisibleOutlineFollowsEditsAndTellsBlackClearPixels)
{
    Image image;
    ASSERT_TRUE(image.initWithRawData(20, 20, nullptr));
    image.setPixel(9, 9, Color4B(255, 255, 255, 255));
    // A single white pixel amid clear black ones: with a texel of room on each side it needs about
    // 3 x 3 = 9, so 16 leaves a little play.
    ASSERT_FALSE(image.getVisibleOutline().isEmpty());
    EXPECT_TRUE(image.getVisibleOutline().blackOutside);
    EXPECT_LE(image.getVisibleOutline().getArea(), 16.0);

    image.setPixel(0, 19, Color4B(255, 0, 0, 0));
    EXPECT_FALSE(image.getVisibleOutline().blackOutside) << "a clear red pixel";

    // Alpha 1 is enough to show. The pixel's far corner is the point (20, 0), which the outline
    // now has to reach.
    image.setPixel(19, 0, Color4B(0, 0, 0, 1));
    EXPECT_TRUE(image.getVisibleOutline().holds(20, 0)) << "a corner that shows, through setPixel";
    // Clearing it must bring the small outline back: the shape is found afresh and does not just
    // grow.
    image.setPixel(19, 0, Color4B(0, 0, 0, 0));
    EXPECT_LE(image.getVisibleOutline().getArea(), 16.0);
    // Pixel index 399, byte 1599, the last of the picture: the alpha of the bottom right pixel.
    image.getData()[(19 * 20 + 19) * 4 + 3] = 7;
    EXPECT_TRUE(image.getVisibleOutline().holds(20, 20)) << "a corner that shows, through getData()";
}
