#pragma once
// Owns the window and SDL's renderer and draws everything the scene graph
// hands it. Engine space is in points with y up and the origin at the
// bottom-left of the current output (the window, or the render target being
// drawn into); one point is one pixel. The renderer turns that into SDL's
// y-down pixels.
//
// Drawing is batched: consecutive quads and triangles with the same texture
// and blend go to SDL as one geometry call. A batch is flushed when the
// texture, blend or target changes, before any read-back, and at the end of
// the frame. Adding a quad does not allocate once the batch buffers have
// grown to the size of a frame.
//
// Headless renderers use SDL's offscreen video driver with an OpenGL (or
// OpenGL ES 2) renderer through EGL; SDL's software renderer is only the last
// resort, because it is an order of magnitude slower at full size.
#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/Vertex.h"

// SDL's handles stay opaque here; code that calls SDL itself includes it.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Vertex;

namespace engine {

class FrameRecording;
class TextureCache;

class Renderer {
public:
    // What one frame cost, for the statistics display and for tests.
    struct FrameStats {
        int drawCalls = 0;
        int quads = 0;
        int triangles = 0;
        // Quads and triangle calls dropped because they would leave no
        // trace: wholly outside the output or its clip, or fully
        // transparent under a blend that then changes nothing.
        int culled = 0;
        // The area of everything drawn, on any output, over the window's
        // area: how many screens of pixels the frame filled.
        double screensFilled = 0;
        // Time spent inside SDL's calls: clearing, drawing, switching
        // targets, presenting and waiting for the frame before.
        double sdlSeconds = 0;
    };

    // A visible window of that many pixels. Null with a log line on failure.
    static std::unique_ptr<Renderer> createWindowed(const std::string& title, int width, int height);
    // A hidden window on SDL's offscreen driver (when video is not already
    // running on another driver). Null with a log line on failure.
    static std::unique_ptr<Renderer> createHeadless(int width, int height);

    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // "opengl", "opengles2" or "software".
    const std::string& getBackendName() const { return backendName_; }
    bool isHeadless() const { return headless_; }
    // Size of what is drawn into now: the active render target, else the window.
    Size getOutputSize() const;
    Size getWindowSize() const;
    // Largest texture side the backend takes; 0 when it sets no limit.
    int getMaxTextureSize() const { return maxTextureSize_; }

    TextureCache& getTextureCache() { return *textureCache_; }
    // Every texture made on this renderer and still alive (what the
    // pictures and targets hold, for accounting).
    const std::unordered_set<Texture*>& getLiveTextures() const { return liveTextures_; }

    // A box in SDL's pixels (rows from the top), fractional where a
    // drawing's own edge lies.
    struct Extent {
        float x0, y0, x1, y1;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };

    // --- Frame -----------------------------------------------------------
    // Starts a frame on the window, cleared to the colour. A render target
    // still open is closed first (with a log line). With darkening below 1
    // the frame starts darkened, the clear included (see setDarkening).
    void beginFrame(const Color4B& clear, float darkening = 1.0f);
    // Draws a quad. corners and uvs go bl, br, tr, tl (counter-clockwise in
    // engine space); a null texture draws solid colour.
    //
    // With an outline (the texture's, see Texture::getVisibleOutline) the
    // quad is drawn as a fan of triangles over the part of it that the
    // outline holds, leaving out pixels that would come out unchanged:
    // only when the quad shows all of the outline, through one affine map
    // (a parallelogram, as a sprite's quad is), under a blend that a fully
    // see-through source leaves no trace with. Otherwise, while measuring,
    // and where the occlusion cuts the quad, it is the quad as ever.
    void drawQuad(Texture* texture, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
                  const Color4B& colour, BlendFunc blend = BlendFunc::NORMAL, const PixelOutline* within = nullptr);
    // Whether outlines given to drawQuad are used (they are unless turned
    // off, to see the difference they make).
    void setOutlinesUsed(bool used) { outlinesUsed_ = used; }
    bool areOutlinesUsed() const { return outlinesUsed_; }
    // Draws indexed triangles; indices outside the vertices drop the call
    // with a log line.
    void drawTriangles(Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendFunc blend = BlendFunc::NORMAL);
    // Hands the pending batch to SDL.
    void flush();
    // Flushes and shows the frame; takes the requested capture first. Then
    // waits until the GPU has finished the frame before this one, so at most
    // two frames are ever in flight: drivers that do not draw on present
    // (offscreen windows) would otherwise pile up hundreds of frames and
    // draw them all at once much later.
    void endFrame();
    const FrameStats& getFrameStats() const { return stats_; }

    // --- Overdraw ledger -------------------------------------------------
    // With a ledger set, every drawing that counts towards screensFilled
    // also adds its share to the entry of the tag set last (the scene graph
    // sets each node before it draws), to see who fills the screen. The
    // ledger is the caller's, not cleared here; null stops.
    using AreaLedger = std::vector<std::pair<const void*, double>>;
    void setAreaLedger(AreaLedger* ledger) { areaLedger_ = ledger; }
    bool hasAreaLedger() const { return areaLedger_ != nullptr; }
    void setAreaTag(const void* tag) { areaTag_ = tag; }

    // --- Occlusion -------------------------------------------------------
    // Rectangles of the window (pixels, rows from the top) that drawing
    // still to come this frame paints fully opaque. While they are set,
    // drawing into the window leaves out what lies under them: a quad whose
    // edges run along the window's axes is drawn as the few pieces of it
    // that stay visible, cut on whole pixels with its texture coordinates
    // following, so every pixel drawn comes out as it would have; other
    // drawing is dropped when wholly hidden and drawn whole otherwise. The
    // statistics count what is really drawn. The boxes are the caller's and
    // must outlive their use; an empty span ends it. Drawing into render
    // targets is never trimmed.
    void setOcclusion(std::span<const PixelBox> boxes) { occlusion_ = boxes; }
    std::span<const PixelBox> getOcclusion() const { return occlusion_; }

    // --- Darkening -------------------------------------------------------
    // While below 1, everything drawn into the window comes out with its
    // colour multiplied by keep, as if a see-through black layer of opacity
    // 1 - keep were drawn over it all afterwards: a dialog's backdrop can
    // then be left out instead of filling the window once more. Exact for
    // every blend whose source factor does not read the source's colour
    // (normal, premultiplied, additive, and multiplying by the destination,
    // whose source is then left as it is); others come out near. Drawing
    // into render targets is untouched: what they hold is darkened when it
    // is drawn into the window. Ends with the frame.
    void setDarkening(float keep) { darkening_ = std::clamp(keep, 0.0f, 1.0f); }
    float getDarkening() const { return darkening_; }

    // --- Render targets --------------------------------------------------
    // Draws into the target until endTarget(); keeps what it holds, or
    // clears it to the colour. Targets nest: endTarget() returns to the
    // previous one, or to the window.
    bool beginTarget(Texture* target);
    bool beginTarget(Texture* target, const Color4B& clear);
    void endTarget();
    Texture* getCurrentTarget() const { return targets_.empty() ? nullptr : targets_.back().get(); }

    // --- Clipping ----------------------------------------------------------
    // Limits drawing into the current output to rect (engine space) until the
    // matching popClipRect(); nested rectangles intersect. A render target
    // begun meanwhile draws unclipped, and the clip returns with its output.
    void pushClipRect(const Rect& rect);
    void popClipRect();

    // --- Measuring -------------------------------------------------------
    // Between beginMeasure() and endMeasure() nothing is drawn: drawing into
    // the output current at beginMeasure() only widens the measured box by
    // the part of it that would show (inside the output and its clip, and
    // not fully transparent). endMeasure() answers that box in engine space,
    // empty (zero size) when nothing would have shown. For pictures made as
    // big as what they hold. Measures do not nest.
    void beginMeasure();
    Rect endMeasure();
    bool isMeasuring() const { return measuring_; }

    // --- Read-back -------------------------------------------------------
    // What has been drawn into the current output so far (for the window:
    // this frame before endFrame(), alpha forced opaque). Autoreleased.
    Image* readPixels(RowOrder order = RowOrder::TopFirst);
    // Pixels of any texture we made. Autoreleased; null on failure.
    Image* readTexture(const Texture& texture, RowOrder order = RowOrder::TopFirst);
    // Asks the next endFrame() to keep a copy of the window's frame;
    // takeCapturedFrame() hands it over once (null before that frame ended).
    void requestFrameCapture() { captureRequested_ = true; }
    RefPtr<Image> takeCapturedFrame();

    // --- Recording -------------------------------------------------------
    // Every frame from the next beginFrame() on is recorded into the
    // recording (cleared at each beginFrame()); null stops. Not owned.
    void setRecording(FrameRecording* recording)
    {
        recording_ = recording;
        recordingFinished_ = true;
    }
    // Draws a recorded frame again with nothing but SDL's calls, presents
    // it and keeps the same frames-in-flight limit. With capture, the frame
    // is read back before the present (autoreleased); null otherwise.
    Image* replay(const FrameRecording& recording, bool capture);
    // Waits until the GPU has finished everything presented so far.
    void finishFrames();

    SDL_Window* getWindow() const { return window_; }
    SDL_Renderer* getSDLRenderer() const { return renderer_; }

private:
    friend class Texture;

    Renderer() = default;
    static std::unique_ptr<Renderer> create(const std::string& title, int width, int height, bool headless);
    bool createBackend(const std::string& title, int width, int height);

    void registerTexture(Texture* texture) { liveTextures_.insert(texture); }
    bool isTargetActive(const Texture* texture) const
    {
        for (const auto& target : targets_)
            if (target.get() == texture)
                return true;
        return false;
    }
    void unregisterTexture(Texture* texture);
    void flushIfUsing(const Texture* texture)
    {
        if (batchTexture_ == texture && !batchIndices_.empty())
            flush();
    }
    // The part of bounds inside the output or the clip on it.
    Extent visiblePart(const Extent& bounds) const;
    // Widens the measured box by what the drawing would show.
    void measure(const SDL_Vertex* vertices, size_t count, bool transparent, BlendFunc blend, bool premultiplied);
    // False for drawing that cannot change a pixel of the output; adds the
    // area it covers to the frame's statistics otherwise.
    bool worthDrawing(const SDL_Vertex* vertices, size_t count, double area, bool transparent, BlendFunc blend,
                      bool premultipliedSource);
    // Judges one quad (SDL's pixels) and adds it to the batch.
    void addQuad(Texture* texture, const SDL_Vertex* quad, double area, bool transparent, BlendFunc blend,
                 bool premultiplied);
    // Draws the parts of an axis-aligned quad that the occlusion leaves
    // visible; false when it cannot be cut (then the caller draws it whole).
    bool addTrimmedQuad(Texture* texture, const SDL_Vertex* quad, bool transparent, BlendFunc blend,
                        bool premultiplied);
    // Draws the part of a quad (SDL's pixels) within the texture's outline
    // as a fan; false when the outline cannot stand in for the quad.
    bool addOutlinedQuad(Texture* texture, const SDL_Vertex* quad, const PixelOutline& outline, bool transparent,
                         BlendFunc blend, bool premultiplied);
    // Whether the occlusion hides every point of the box (SDL's pixels).
    bool occluded(float x0, float y0, float x1, float y1) const;
    // The batch's blending would give the picture's own colours.
    bool coversWhatItDraws() const;
    // Starts a new batch when texture or blend differ from the pending one.
    void prepareBatch(Texture* texture, BlendFunc blend);
    void applyTarget();
    // Sets SDL's clip to the innermost rectangle pushed on the current output.
    void applyClip();
    int blendModeFor(BlendFunc blend, bool straightIntoPremultiplied) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    bool headless_ = false;
    bool customBlending_ = false;
    std::string backendName_;
    int maxTextureSize_ = 0;
    float outputHeight_ = 0;
    float outputWidth_ = 0;
    double windowArea_ = 1;

    std::span<const PixelBox> occlusion_;
    bool outlinesUsed_ = true;
    float darkening_ = 1.0f;
    // The colour as drawn into the current output under the darkening.
    Color4B darkenedFor(const Color4B& colour, BlendFunc blend) const;
    AreaLedger* areaLedger_ = nullptr;
    const void* areaTag_ = nullptr;

    std::unique_ptr<TextureCache> textureCache_;
    std::unordered_set<Texture*> liveTextures_;
    std::vector<RefPtr<Texture>> targets_;
    // Clip rectangles in SDL's y-down pixels, with the output they belong to.
    struct PixelRect {
        int x, y, w, h;
    };
    struct Clip {
        const Texture* target;
        PixelRect pixels;
    };
    std::vector<Clip> clips_;
    // Whether SDL may still hold a clip we set, on any output.
    bool clipInSdl_ = false;

    // The pending batch, already in SDL's y-down pixels. SDL_Vertex is
    // complete wherever the vector is used: only in Renderer.cpp.
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    // Triangles in SDL's pixels before they are judged worth drawing.
    std::vector<SDL_Vertex> scratchVertices_;
    Texture* batchTexture_ = nullptr;
    BlendFunc batchBlend_ = BlendFunc::NORMAL;

    // Frame pacing: a GL fence after each present, or a one-pixel read-back
    // where the context has no fences.
    void limitFramesInFlight();
    void setUpFramePacing();
    enum class Pacing { None, Fence, ReadBack };
    Pacing pacing_ = Pacing::None;
    void* (*fenceSync_)(unsigned, unsigned) = nullptr;
    unsigned (*clientWaitSync_)(void*, unsigned, uint64_t) = nullptr;
    void (*deleteSync_)(void*) = nullptr;
    void* pendingFence_ = nullptr;

    FrameRecording* recording_ = nullptr;
    // The recording holds a whole frame, to be cleared before the next
    // call is recorded (uploads come before the frame begins).
    bool recordingFinished_ = true;
    void startRecordingIfFinished();
    void recordUpload(SDL_Texture* texture, const void* pixels, int pitch, int x, int y, int w, int h);
    void forgetRecordedTexture(SDL_Texture* texture);
    void recordClear(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void recordTarget(SDL_Texture* texture);
    void recordClip(const PixelRect* rect);

    bool measuring_ = false;
    const Texture* measuredTarget_ = nullptr;
    Extent measured_{0, 0, 0, 0};
    float measuredHeight_ = 0;

    FrameStats stats_;
    bool captureRequested_ = false;
    RefPtr<Image> capturedFrame_;
};

} // namespace engine
