/*
 * Turns quads and triangles into batched SDL geometry calls. A draw flips engine coordinates (y
 * up) to SDL rows (y down), premultiplies and darkens its colour, and is then measured, dropped,
 * cut around hidden boxes or appended to the pending batch. The batch holds one texture and one
 * blend, so flush() has to run before SDL's target or clip changes and before a read-back, a
 * replay or a present. Targets and clips are stacks whose top is applied to SDL again when it
 * changes. The same SDL calls can be copied into a recording, which replay() sends again.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include <SDL2/SDL.h>

#include "engine/base/Log.h"
#include "engine/render/FrameRecording.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// A frame of the busiest scene holds a few thousand quads; growing past
// this is fine, it just costs one reallocation.
constexpr size_t kInitialBatchQuads = 2048;

SDL_BlendFactor toSdlFactor(BlendFunc::Factor factor)
{
    switch (factor) {
    case BlendFunc::ZERO: return SDL_BLENDFACTOR_ZERO;
    case BlendFunc::ONE: return SDL_BLENDFACTOR_ONE;
    case BlendFunc::SRC_COLOR: return SDL_BLENDFACTOR_SRC_COLOR;
    case BlendFunc::ONE_MINUS_SRC_COLOR: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case BlendFunc::SRC_ALPHA: return SDL_BLENDFACTOR_SRC_ALPHA;
    case BlendFunc::ONE_MINUS_SRC_ALPHA: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case BlendFunc::DST_ALPHA: return SDL_BLENDFACTOR_DST_ALPHA;
    case BlendFunc::ONE_MINUS_DST_ALPHA: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    case BlendFunc::DST_COLOR: return SDL_BLENDFACTOR_DST_COLOR;
    case BlendFunc::ONE_MINUS_DST_COLOR: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    }
    // Reached only by a value that is none of the cases above; ONE then leaves that side of the
    // blend unscaled.
    return SDL_BLENDFACTOR_ONE;
}

// A premultiplied source already carries its alpha in its colour.
BlendFunc forPremultipliedSource(BlendFunc blend)
{
    // Scaling by alpha again would count it twice: white at half opacity is stored as 128 and
    // would come out as 64. The destination factor stays, since premultiplying leaves alpha itself
    // as it was.
    if (blend.src == BlendFunc::SRC_ALPHA)
        blend.src = BlendFunc::ONE;
    return blend;
}

uint8_t multiply(uint8_t a, uint8_t b)
{
    // The 127 rounds to the nearest step instead of down, and 255 acts as exactly one: 255 * 128
    // gives 32640 + 127, which divides to 128 again.
    return uint8_t((unsigned(a) * b + 127) / 255);
}

Color4B premultiply(const Color4B& c)
{
    // Alpha itself is kept, so (200, 100, 50, 128) becomes (100, 50, 25, 128) and no channel ends
    // up above its alpha.
    return {multiply(c.r, c.a), multiply(c.g, c.a), multiply(c.b, c.a), c.a};
}

void unpremultiply(std::vector<uint8_t>& pixels)
{
    // Works in place on four bytes a pixel with alpha last, so the size must be a multiple of
    // four. At alpha 0 the colour is lost and becomes black, which also avoids dividing by zero.
    // The a / 2 rounds, and the cap holds channels brighter than their alpha at 255. Some
    // precision is gone for good: 200 premultiplied at alpha 128 is 100, and comes back as 199.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        unsigned a = pixels[i + 3];
        for (size_t c = 0; c < 3; ++c)
            pixels[i + c] = a == 0 ? 0 : uint8_t(std::min(255u, (pixels[i + c] * 255u + a / 2) / a));
    }
}

// Adds the time of its scope to a counter of seconds.
class ScopeTimer {
public:
    // Keeps a reference and writes to it only at the end of the scope, so the counter has to
    // outlive the timer.
    explicit ScopeTimer(double& seconds) : seconds_(seconds), start_(SDL_GetPerformanceCounter()) {}
    ~ScopeTimer()
    {
        seconds_ += double(SDL_GetPerformanceCounter() - start_) / double(SDL_GetPerformanceFrequency());
    }
    ScopeTimer(const ScopeTimer&) = delete;
    ScopeTimer& operator=(const ScopeTimer&) = delete;

private:
    double& seconds_;
    Uint64 start_;
};

int findRenderDriver(const char* name)
{
    // SDL_CreateRenderer() wants a position in SDL's own driver list, which differs between
    // builds, so the name is looked up at run time. The -1 for "not there" makes createBackend()
    // skip a GL driver; passed on to SDL it means the first driver that supports the flags.
    int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, name) == 0)
            return i;
    }
    return -1;
}


// --- Cutting quads around what hides them ---------------------------------

using Extent = Renderer::Extent;

// The smallest box holding every vertex (at least one).
Extent boundsOf(std::span<const SDL_Vertex> vertices)
{
    Extent box{vertices[0].position.x, vertices[0].position.y, vertices[0].position.x, vertices[0].position.y};
    for (const SDL_Vertex& v : vertices.subspan(1)) {
        box.x0 = std::min(box.x0, v.position.x);
        box.x1 = std::max(box.x1, v.position.x);
        box.y0 = std::min(box.y0, v.position.y);
        box.y1 = std::max(box.y1, v.position.y);
    }
    return box;
}

// A quad is cut into at most this many pieces; an occluding box that would
// cut it further is left out (what it hides is then drawn as before).
constexpr size_t kMaxPieces = 8;

// Only the first count boxes mean anything. They never overlap, as cutOut() splits a box into
// separate strips; a translucent quad drawn in overlapping pieces would show darker or brighter
// seams. The fixed array keeps cutting free of allocations.
struct Pieces {
    std::array<Extent, kMaxPieces> boxes;
    size_t count = 0;
};

// Removes the hidden box from every piece; leaves them as they were and says
// false when the result would not fit.
bool cutOut(Pieces& pieces, const PixelBox& hidden)
{
    // The result is built in out and copied back only at the end, so both early returns leave
    // pieces untouched.
    const float hx0 = float(hidden.x0), hy0 = float(hidden.y0), hx1 = float(hidden.x1), hy1 = float(hidden.y1);
    Pieces out;
    for (size_t i = 0; i < pieces.count; ++i) {
        const Extent& p = pieces.boxes[i];
        // Boxes that merely share an edge count as apart, and the piece is kept whole.
        if (hx0 >= p.x1 || hx1 <= p.x0 || hy0 >= p.y1 || hy1 <= p.y0) {
            if (out.count == kMaxPieces)
                return false;
            out.boxes[out.count++] = p;
            continue;
        }
        // Above and below the hidden box across the piece's width, then
        // left and right of it in the band between.
        std::array<Extent, 4> parts;
        // A piece of 0,0 to 100,100 with 20,30 to 60,70 hidden gives two full-width strips, rows 0
        // to 30 and 70 to 100, and in rows 30 to 70 the columns 0 to 20 and 60 to 100. If the
        // hidden box covers the piece, n stays 0 and the piece disappears.
        size_t n = 0;
        if (hy0 > p.y0)
            parts[n++] = {p.x0, p.y0, p.x1, hy0};
        if (hy1 < p.y1)
            parts[n++] = {p.x0, hy1, p.x1, p.y1};
        // Limited to the piece's own rows, as the hidden box may reach past its top or bottom.
        const float bandTop = std::max(p.y0, hy0), bandBottom = std::min(p.y1, hy1);
        if (hx0 > p.x0)
            parts[n++] = {p.x0, bandTop, hx0, bandBottom};
        if (hx1 < p.x1)
            parts[n++] = {hx1, bandTop, p.x1, bandBottom};
        if (out.count + n > kMaxPieces)
            return false;
        for (size_t k = 0; k < n; ++k)
            out.boxes[out.count++] = parts[k];
    }
    pieces = out;
    return true;
}

// a to b by t, giving b itself at t == 1.
float lerp(float a, float b, float t)
{
    // In floats a + (b - a) can miss b by a rounding. Texture coordinates at the far edge must
    // not, or they could pass 1.
    return t == 1.0f ? b : a + t * (b - a);
}

// GL's fence calls, looked up at run time (SDL hides GL from us).
constexpr unsigned kGlSyncGpuCommandsComplete = 0x9117;
constexpr unsigned kGlSyncFlushCommandsBit = 0x1;
constexpr unsigned kGlAlreadySignaled = 0x911A;
constexpr unsigned kGlConditionSatisfied = 0x911C;
constexpr unsigned kGlWaitFailed = 0x911D;
constexpr unsigned kGlVersion = 0x1F02;
// A frame that is not done after this long is not going to be.
constexpr uint64_t kFenceTimeoutNs = 2'000'000'000;
} // namespace

// --- Creation ------------------------------------------------------------

std::unique_ptr<Renderer> Renderer::createWindowed(const std::string& title, int width, int height)
{
    return create(title, width, height, false);
}

std::unique_ptr<Renderer> Renderer::createHeadless(int width, int height)
{
    return create("Pan Feast", width, height, true);
}

std::unique_ptr<Renderer> Renderer::create(const std::string& title, int width, int height, bool headless)
{
    // A zero side must not get past here: windowArea_ is the product of both and worthDrawing()
    // divides by it.
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
        log("renderer: window size %dx%d refused", width, height);
        return nullptr;
    }
    // SDL picks its video driver when video starts, so the hint is useful only before that. It is
    // reset right after the start, so that a later start of video is not forced onto the offscreen
    // driver.
    bool videoWasRunning = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (headless && !videoWasRunning)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (headless && !videoWasRunning)
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) {
        log("renderer: SDL video could not start: %s", SDL_GetError());
        return nullptr;
    }
    if (headless && videoWasRunning && SDL_strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0)
        log("renderer: video already runs on %s, the headless window is a hidden one there",
            SDL_GetCurrentVideoDriver());

    std::unique_ptr<Renderer> renderer(new Renderer());
    // SDL counts the starts of a subsystem, and this flag makes the destructor give back the one
    // taken above. It is set before createBackend(), so a renderer that fails half-way is still
    // balanced when the unique_ptr destroys it.
    renderer->videoStarted_ = true;
    renderer->headless_ = headless;
    if (!renderer->createBackend(title, width, height))
        return nullptr;

    // Each load of the GL driver costs a tenth of a second and Mesa leaks a
    // little every time it is unloaded, so once a renderer works, SDL video
    // and the driver stay loaded until the process ends.
    static bool heldForTheProcess = false;
    // This second start is never paired with a quit, so SDL's count cannot fall to zero when
    // renderers are destroyed. If it fails, the flag stays false and the next renderer made tries
    // again.
    if (!heldForTheProcess && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        heldForTheProcess = true;
        SDL_GL_LoadLibrary(nullptr); // fails harmlessly where there is no GL at all
    }
    return renderer;
}

bool Renderer::createBackend(const std::string& title, int width, int height)
{
    // We only talk to SDL's API, so letting SDL batch its own commands is safe.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    Uint32 visibility = headless_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // Desktop GL is tried before GL ES. A round that fails destroys its window and nulls the
    // pointer, so the next one starts afresh.
    for (const char* name : {"opengl", "opengles2"}) {
        int index = findRenderDriver(name);
        if (index < 0)
            continue;
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   visibility | SDL_WINDOW_OPENGL);
        if (!window_) {
            log("renderer: no %s window: %s", name, SDL_GetError());
            continue;
        }
        renderer_ = SDL_CreateRenderer(window_, index, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (renderer_)
            break;
        log("renderer: %s unavailable: %s", name, SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!renderer_) {
        log("renderer: no GL renderer could be made, falling back to the software renderer");
        // This window is made without the OpenGL flag, as the software renderer does not need it.
        // If the renderer then fails, window_ stays set and the destructor destroys it.
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   visibility);
        if (window_)
            renderer_ = SDL_CreateRenderer(window_, findRenderDriver("software"),
                                           SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer_) {
            log("renderer: the software renderer failed too: %s", SDL_GetError());
            return false;
        }
    }

    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer_, &info);
    backendName_ = info.name;
    // The smaller of the two limits, so that one number holds for both sides of a texture.
    maxTextureSize_ = std::min(info.max_texture_width, info.max_texture_height);
    // The software renderer knows only SDL's fixed blend modes.
    customBlending_ = backendName_ != "software";
    // applyTarget() has not run yet, so the output size is set by hand here. Later it follows the
    // current target, while windowArea_ stays the window's and is the unit of the fill statistics.
    outputHeight_ = float(height);
    outputWidth_ = float(width);
    windowArea_ = double(width) * double(height);
    batchVertices_.reserve(kInitialBatchQuads * 4);
    batchIndices_.reserve(kInitialBatchQuads * 6);
    textureCache_ = std::make_unique<TextureCache>(*this);
    // Comes after the renderer is made, because the GL lookups in it need a current context and
    // the choice depends on backendName_.
    setUpFramePacing();
    log("renderer: %s, %s %dx%d", backendName_.c_str(), headless_ ? "headless" : "window", width, height);
    return true;
}

Renderer::~Renderer()
{
    // The fence belongs to the GL context, which goes away with the SDL renderer, so it has to be
    // deleted first.
    if (pendingFence_ && deleteSync_)
        deleteSync_(pendingFence_);
    // What this object holds itself is let go while the SDL renderer still exists, so textures
    // that die here can still be released through it.
    targets_.clear();
    capturedFrame_.reset();
    textureCache_.reset();
    // Textures still alive belong to someone else. SDL_DestroyRenderer() frees the SDL textures
    // with the renderer, so these objects must be cut loose before it runs or they would keep
    // dangling handles.
    for (Texture* texture : liveTextures_)
        texture->detachFromRenderer();
    liveTextures_.clear();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Renderer::unregisterTexture(Texture* texture)
{
    // Pending quads still name this texture and have to be drawn while it exists. The pointer is
    // then cleared because prepareBatch() compares addresses: a new texture at the same address
    // would otherwise pass for the old one.
    flushIfUsing(texture);
    if (batchTexture_ == texture)
        batchTexture_ = nullptr;
    liveTextures_.erase(texture);
}

// --- Sizes ---------------------------------------------------------------

Size Renderer::getOutputSize() const
{
    if (Texture* target = getCurrentTarget())
        return target->getContentSize();
    return getWindowSize();
}

Size Renderer::getWindowSize() const
{
    // If SDL cannot tell the size, it stays 0 by 0.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

// --- Drawing -------------------------------------------------------------

void Renderer::beginFrame(const Color4B& colour, float darkening)
{
    // What is pending was meant for the target left open, so it is flushed there before the stack
    // is emptied and SDL is sent back to the window.
    if (!targets_.empty()) {
        log("renderer: %zu render target(s) left open at the start of a frame", targets_.size());
        flush();
        targets_.clear();
        applyTarget();
    }
    if (!clips_.empty()) {
        log("renderer: %zu clip rectangle(s) left open at the start of a frame", clips_.size());
        clips_.clear();
        applyClip();
    }
    // Reset after the clean-up above, so that a flush made there does not count towards the new
    // frame.
    stats_ = {};
    setDarkening(darkening);
    // The background is darkened along with the drawing on it. The darkening has to be set before
    // this, as darkenedFor() reads it.
    const Color4B clear = darkenedFor(colour, BlendFunc::DISABLE);
    if (recording_) {
        startRecordingIfFinished();
        recordClear(clear.r, clear.g, clear.b, clear.a);
    }
    ScopeTimer timer(stats_.sdlSeconds);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

Color4B Renderer::darkenedFor(const Color4B& colour, BlendFunc blend) const
{
    // A source multiplied by the destination is darkened through it.
    if (darkening_ >= 1.0f || !targets_.empty() || blend.src == BlendFunc::DST_COLOR)
        return colour;
    // At a darkening of 0.5 a channel of 200 becomes 100. Alpha is left alone, so coverage does
    // not change and a premultiplied colour remains a valid one.
    auto scale = [this](uint8_t channel) { return uint8_t(std::lround(float(channel) * darkening_)); };
    return {scale(colour.r), scale(colour.g), scale(colour.b), colour.a};
}

void Renderer::prepareBatch(Texture* texture, BlendFunc blend)
{
    // The old batch goes out before the two members are overwritten, since flush() reads them.
    // Callers must take their base index after this call, because a flush empties the vertex list.
    if (texture != batchTexture_ || blend != batchBlend_) {
        flush();
        batchTexture_ = texture;
        batchBlend_ = blend;
    }
}

namespace {

// Fully transparent drawing changes nothing when the source is scaled by
// its alpha (or carries it premultiplied) and the destination is kept as it
// is or scaled by one minus that alpha.
bool clearChangesNothing(BlendFunc blend, bool premultipliedSource)
{
    // At alpha 0, SRC_ALPHA gives 0 * source + 1 * destination, which is the destination. ONE
    // needs a premultiplied source: a straight colour of 200 at alpha 0 would still add its 200.
    // With a destination factor of ZERO, clear drawing erases, so it is not accepted.
    return (blend.dst == BlendFunc::ONE_MINUS_SRC_ALPHA || blend.dst == BlendFunc::ONE) &&
           (blend.src == BlendFunc::SRC_ALPHA || blend.src == BlendFunc::ZERO ||
            (blend.src == BlendFunc::ONE && premultipliedSource));
}

bool leavesNoTrace(bool transparent, BlendFunc blend, bool premultipliedSource)
{
    return transparent && clearChangesNothing(blend, premultipliedSource);
}

} // namespace

Renderer::Extent Renderer::visiblePart(const Extent& box) const
{
    // The visible part: the output, or the clip rectangle on it.
    float left = 0, top = 0, right = outputWidth_, bottom = outputHeight_;
    const Texture* target = getCurrentTarget();
    // The innermost clip of this target is enough, since pushClipRect() has already cut it to the
    // ones around it. Clips pushed for other targets do not apply here.
    for (auto it = clips_.rbegin(); it != clips_.rend(); ++it) {
        if (it->target != target)
            continue;
        left = std::max(left, float(it->pixels.x));
        top = std::max(top, float(it->pixels.y));
        right = std::min(right, float(it->pixels.x + it->pixels.w));
        bottom = std::min(bottom, float(it->pixels.y + it->pixels.h));
        break;
    }
    // Where the box and the visible part do not meet, this comes out inverted, so callers have to
    // ask empty() before using its sides.
    return {std::max(box.x0, left), std::max(box.y0, top), std::min(box.x1, right), std::min(box.y1, bottom)};
}

bool Renderer::worthDrawing(const SDL_Vertex* vertices, size_t count, double area, bool transparent,
                            BlendFunc blend, bool premultipliedSource)
{
    // Both culling tests come before the statistics, so a shape that is dropped adds nothing to
    // the filled area.
    if (leavesNoTrace(transparent, blend, premultipliedSource)) {
        ++stats_.culled;
        return false;
    }
    const Extent box = boundsOf({vertices, count});
    const Extent visible = visiblePart(box);
    if (visible.empty()) {
        ++stats_.culled;
        return false;
    }
    const float visibleW = visible.x1 - visible.x0, visibleH = visible.y1 - visible.y0;
    // Of the shape's own area, the share its box keeps inside: exact for
    // rectangles, close enough for the rest.
    double boxArea = double(box.x1 - box.x0) * double(box.y1 - box.y0);
    // A triangle of area 50 in a 10 by 10 box, half of which is visible, counts as 50 * 50 / 100 =
    // 25. A box without area counts as 0 but is still drawn.
    double shown = boxArea > 0 ? area * (double(visibleW) * double(visibleH)) / boxArea : 0;
    stats_.screensFilled += shown / windowArea_;
    if (areaLedger_) {
        // Successive draws under one tag add up in the last entry. A tag that returns after
        // another one gets a new entry, so the ledger keeps the drawing order.
        if (areaLedger_->empty() || areaLedger_->back().first != areaTag_)
            areaLedger_->emplace_back(areaTag_, 0.0);
        areaLedger_->back().second += shown / windowArea_;
    }
    return true;
}

// --- Measuring -----------------------------------------------------------

void Renderer::beginMeasure()
{
    if (measuring_)
        log("renderer: a measure begun inside another, the first one is dropped");
    // Until endMeasure(), draws only widen measured_ and nothing joins the batch. The height is
    // kept because outputHeight_ changes if another target is begun meanwhile, and the box must be
    // turned back with the height it was measured under.
    measuring_ = true;
    measuredTarget_ = getCurrentTarget();
    measuredHeight_ = outputHeight_;
    measured_ = {0, 0, 0, 0};
}

Rect Renderer::endMeasure()
{
    if (!measuring_) {
        log("renderer: end of a measure that was not begun");
        return {};
    }
    measuring_ = false;
    measuredTarget_ = nullptr;
    if (measured_.empty())
        return {};
    // Back from SDL's rows (down from the top) to engine space.
    return {measured_.x0, measuredHeight_ - measured_.y1, measured_.x1 - measured_.x0, measured_.y1 - measured_.y0};
}

void Renderer::measure(const SDL_Vertex* vertices, size_t count, bool transparent, BlendFunc blend,
                       bool premultiplied)
{
    // Drawing into another target begun meanwhile is not what is measured.
    if (getCurrentTarget() != measuredTarget_ || leavesNoTrace(transparent, blend, premultiplied))
        return;
    const Extent shown = visiblePart(boundsOf({vertices, count}));
    if (shown.empty())
        return;
    // The first shape replaces the empty box. Merging with its zeros would stretch the result to
    // the corner of the output.
    if (measured_.empty()) {
        measured_ = shown;
        return;
    }
    measured_ = {std::min(measured_.x0, shown.x0), std::min(measured_.y0, shown.y0), std::max(measured_.x1, shown.x1),
                 std::max(measured_.y1, shown.y1)};
}

void Renderer::drawQuad(Texture* texture, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
                        const Color4B& colour, BlendFunc blend, const PixelOutline* within)
{
    // A texture whose renderer is gone has no SDL texture left, and there is nothing to draw.
    if (texture && !texture->getSDLTexture())
        return;
    Color4B c = colour;
    // The order matters: premultiply first, then adapt the blend, then darken, because
    // darkenedFor() decides by the final source factor. Whether the quad is transparent is judged
    // by the alpha the caller passed.
    bool premultiplied = texture && texture->hasPremultipliedAlpha();
    if (premultiplied) {
        c = premultiply(colour);
        blend = forPremultipliedSource(blend);
    }
    c = darkenedFor(c, blend);
    SDL_Color sdlColour{c.r, c.g, c.b, c.a};
    std::array<SDL_Vertex, 4> quad;
    // The corners run bottom left, bottom right, top right, top left, which the helpers below rely
    // on. At a height of 600, y = 100 becomes row 500.
    for (size_t i = 0; i < 4; ++i)
        quad[i] = {{corners[i].x, outputHeight_ - corners[i].y}, sdlColour, {uvs[i].x, uvs[i].y}};
    // Shoelace area of the quad.
    double area = 0;
    // The sum is signed and twice the area: a 10 by 10 square gives 200 or -200 depending on its
    // direction. The absolute value is halved where it is passed on.
    for (size_t i = 0; i < 4; ++i) {
        const Vec2& a = corners[i];
        const Vec2& b = corners[(i + 1) % 4];
        area += double(a.x) * double(b.y) - double(b.x) * double(a.y);
    }
    // Measuring comes first because it must leave the batch alone. Occlusion is used only on the
    // window, not inside targets. The outline is tried for quads no box has cut, and the plain
    // quad is what remains.
    if (measuring_) {
        measure(quad.data(), quad.size(), colour.a == 0, blend, premultiplied);
        return;
    }
    if (!occlusion_.empty() && targets_.empty() &&
        addTrimmedQuad(texture, quad.data(), colour.a == 0, blend, premultiplied))
        return;
    if (within && outlinesUsed_ && texture &&
        addOutlinedQuad(texture, quad.data(), *within, colour.a == 0, blend, premultiplied))
        return;
    addQuad(texture, quad.data(), std::abs(area) * 0.5, colour.a == 0, blend, premultiplied);
}

// Draws the outlined part of the picture as a triangle fan. Nothing joins the batch until the
// checks have passed, so false leaves the whole quad for drawQuad() to add. True means it has been
// dealt with, which includes a fan that was culled.
bool Renderer::addOutlinedQuad(Texture* texture, const SDL_Vertex* quad, const PixelOutline& outline,
                               bool transparent, BlendFunc blend, bool premultiplied)
{
    // What lies outside is fully see-through, and black as well where that
    // is known: it must change nothing under the blend.
    if (outline.isEmpty() || !clearChangesNothing(blend, premultiplied || outline.blackOutside))
        return false;
    const float texW = float(texture->getPixelsWide()), texH = float(texture->getPixelsHigh());
    if (texW <= 0 || texH <= 0)
        return false;
    const SDL_Vertex &bl = quad[0], &br = quad[1], &tr = quad[2], &tl = quad[3];
    // One affine map for the whole quad, positions and texture coordinates
    // alike: then any triangle over it shows what the quad's two did.
    const auto along = [](const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c, const SDL_FPoint& d,
                          float slack) {
        // In a parallelogram the two diagonals share their middle, so a + c equals b + d. The
        // slack allows for rounding in corners that were rotated or scaled.
        return std::abs(a.x + c.x - b.x - d.x) <= slack && std::abs(a.y + c.y - b.y - d.y) <= slack;
    };
    const float span = std::max({std::abs(br.position.x - bl.position.x), std::abs(br.position.y - bl.position.y),
                                 std::abs(tl.position.x - bl.position.x), std::abs(tl.position.y - bl.position.y)});
    // Rounding grows with the size of the quad, so the slack does too: a side of 999 pixels allows
    // 0.1 pixel. Texture coordinates stay around 0 to 1 and get a fixed slack.
    if (!along(bl.position, br.position, tr.position, tl.position, 1e-4f * (1.0f + span)) ||
        !along(bl.tex_coord, br.tex_coord, tr.tex_coord, tl.tex_coord, 1e-6f))
        return false;
    // From texture coordinates to the quad's own: s along bl to br, t
    // along bl to tl.
    const double ax = double(br.tex_coord.x) - bl.tex_coord.x, ay = double(br.tex_coord.y) - bl.tex_coord.y;
    const double bx = double(tl.tex_coord.x) - bl.tex_coord.x, by = double(tl.tex_coord.y) - bl.tex_coord.y;
    const double det = ax * by - ay * bx;
    // The determinant is zero when the quad spreads a mere line of the texture, and s and t below
    // are divided by it.
    if (std::abs(det) < 1e-12)
        return false;
    const int n = outline.count;
    std::array<SDL_Vertex, PixelOutline::kMaxCorners> fan;
    constexpr double kOnEdge = 1e-5;
    for (int i = 0; i < n; ++i) {
        const Vec2& corner = outline.corners[size_t(i)];
        const double u = double(corner.x) / texW - bl.tex_coord.x, v = double(corner.y) / texH - bl.tex_coord.y;
        // Solves u = s * ax + t * bx and v = s * ay + t * by. If the quad shows half the texture's
        // width, with a = (0.5, 0) and b = (0, 1), the determinant is 0.5, and the texture point
        // (0.25, 0.5) gives s = 0.5 and t = 0.5.
        double s = (u * by - v * bx) / det, t = (ax * v - ay * u) / det;
        // The quad must show the whole outline, or the fan would draw
        // more than it.
        if (s < -kOnEdge || s > 1 + kOnEdge || t < -kOnEdge || t > 1 + kOnEdge)
            return false;
        // Corners a rounding away from an edge are put exactly on it, and the slight overshoot
        // accepted above is pulled back in.
        s = s < kOnEdge ? 0.0 : (s > 1 - kOnEdge ? 1.0 : s);
        t = t < kOnEdge ? 0.0 : (t > 1 - kOnEdge ? 1.0 : t);
        // Blended from the four corners, so points on the quad's edges
        // land on them exactly and its corners are its corners.
        const float fs = float(s), ft = float(t);
        const auto blend4 = [fs, ft](const SDL_FPoint& p00, const SDL_FPoint& p10, const SDL_FPoint& p11,
                                     const SDL_FPoint& p01) {
            const float w00 = (1 - fs) * (1 - ft), w10 = fs * (1 - ft), w11 = fs * ft, w01 = (1 - fs) * ft;
            return SDL_FPoint{w00 * p00.x + w10 * p10.x + w11 * p11.x + w01 * p01.x,
                              w00 * p00.y + w10 * p10.y + w11 * p11.y + w01 * p01.y};
        };
        SDL_FPoint uv = blend4(bl.tex_coord, br.tex_coord, tr.tex_coord, tl.tex_coord);
        // SDL refuses a whole batch over texture coordinates past the
        // texture's edges, even by a rounding.
        uv = {std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)};
        // One colour serves the whole fan, because drawQuad() gives the four corners the same one.
        fan[size_t(i)] = {blend4(bl.position, br.position, tr.position, tl.position), bl.color, uv};
    }
    double twice = 0;
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint& a = fan[size_t(i)].position;
        const SDL_FPoint& b = fan[size_t((i + 1) % n)].position;
        twice += double(a.x) * double(b.y) - double(b.x) * double(a.y);
    }
    if (!worthDrawing(fan.data(), size_t(n), std::abs(twice) * 0.5, transparent, blend, premultiplied))
        return true;
    prepareBatch(texture, blend);
    const int base = int(batchVertices_.size());
    batchVertices_.insert(batchVertices_.end(), fan.begin(), fan.begin() + n);
    // The triangles share corner 0: five corners give (0,1,2), (0,2,3) and (0,3,4), which is n - 2
    // triangles. This covers the outline exactly only while it is convex and its corners run in
    // order around it.
    for (int i = 1; i + 1 < n; ++i) {
        batchIndices_.push_back(base);
        batchIndices_.push_back(base + i);
        batchIndices_.push_back(base + i + 1);
    }
    stats_.triangles += n - 2;
    return true;
}

void Renderer::addQuad(Texture* texture, const SDL_Vertex* quad, double area, bool transparent, BlendFunc blend,
                       bool premultiplied)
{
    if (!worthDrawing(quad, 4, area, transparent, blend, premultiplied))
        return;
    prepareBatch(texture, blend);
    int base = int(batchVertices_.size());
    batchVertices_.insert(batchVertices_.end(), quad, quad + 4);
    // Two triangles that share the diagonal from bottom left to top right.
    for (int index : {0, 1, 2, 0, 2, 3})
        batchIndices_.push_back(base + index);
    ++stats_.quads;
}

bool Renderer::occluded(float x0, float y0, float x1, float y1) const
{
    Pieces pieces;
    pieces.boxes[pieces.count++] = {x0, y0, x1, y1};
    for (const PixelBox& hidden : occlusion_) {
        // The result can be ignored: a cut that does not fit leaves the pieces larger than they
        // could be. The answer then errs towards "visible", which costs drawing time but hides
        // nothing by mistake.
        cutOut(pieces, hidden);
        if (pieces.count == 0)
            return true;
    }
    return false;
}

// True means the quad is settled, either hidden completely or added in pieces. False means nothing
// was added and the caller has to draw it whole.
bool Renderer::addTrimmedQuad(Texture* texture, const SDL_Vertex* quad, bool transparent, BlendFunc blend,
                              bool premultiplied)
{
    const Extent bounds = boundsOf({quad, 4});
    const float minX = bounds.x0, maxX = bounds.x1, minY = bounds.y0, maxY = bounds.y1;
    // Only quads along the axes whose texture coordinates are one affine
    // map (a parallelogram, as every sprite's are) can be cut: each piece
    // then shows exactly what the whole showed there.
    const SDL_Vertex &bl = quad[0], &br = quad[1], &tr = quad[2], &tl = quad[3];
    const bool alongAxes = bl.position.y == br.position.y && tl.position.y == tr.position.y &&
                           bl.position.x == tl.position.x && br.position.x == tr.position.x &&
                           bl.position.x != br.position.x && bl.position.y != tl.position.y;
    const float uvSlack = 1e-6f;
    const bool affine = std::abs(bl.tex_coord.x + tr.tex_coord.x - br.tex_coord.x - tl.tex_coord.x) < uvSlack &&
                        std::abs(bl.tex_coord.y + tr.tex_coord.y - br.tex_coord.y - tl.tex_coord.y) < uvSlack;
    // A rotated or skewed quad cannot be cut into upright boxes, so it is all or nothing: if its
    // bounding box is hidden, the quad is too.
    if (!alongAxes || !affine) {
        if (!occluded(minX, minY, maxX, maxY))
            return false;
        ++stats_.culled;
        return true;
    }
    Pieces pieces;
    pieces.boxes[pieces.count++] = {minX, minY, maxX, maxY};
    bool cut = false;
    for (const PixelBox& hidden : occlusion_) {
        // Boxes that do not reach the quad are passed over, so they do not set cut and an
        // untouched quad stays one quad.
        if (float(hidden.x0) >= maxX || float(hidden.x1) <= minX || float(hidden.y0) >= maxY ||
            float(hidden.y1) <= minY)
            continue;
        // cutOut() has to stand on the left. The other way round, the first successful cut would
        // stop later boxes from being applied.
        cut = cutOut(pieces, hidden) || cut;
        if (pieces.count == 0)
            break;
    }
    if (!cut)
        return false;
    if (pieces.count == 0) {
        ++stats_.culled;
        return true;
    }
    // Texture coordinates as the quad spreads them: along x from bl to br,
    // along y from bl to tl.
    const float spanX = br.position.x - bl.position.x, spanY = tl.position.y - bl.position.y;
    std::array<SDL_Vertex, 4> piece;
    for (size_t p = 0; p < pieces.count; ++p) {
        const Extent& box = pieces.boxes[p];
        for (size_t i = 0; i < 4; ++i) {
            piece[i] = quad[i];
            // Each corner moves to the side of the piece that matches its side of the quad, so a
            // mirrored quad stays mirrored. Comparing floats for equality works because minX and
            // minY were copied from these same positions.
            float x = quad[i].position.x == minX ? box.x0 : box.x1;
            float y = quad[i].position.y == minY ? box.y0 : box.y1;
            float s = (x - bl.position.x) / spanX, t = (y - bl.position.y) / spanY;
            piece[i].position = {x, y};
            // With u running from 0.2 at bl to 0.6 at br, a piece that begins half-way along x
            // starts at 0.4. The second term is zero for upright pictures and matters for those
            // stored turned in their texture.
            piece[i].tex_coord = {lerp(bl.tex_coord.x, br.tex_coord.x, s) + t * (tl.tex_coord.x - bl.tex_coord.x),
                                  lerp(bl.tex_coord.y, tl.tex_coord.y, t) + s * (br.tex_coord.y - bl.tex_coord.y)};
        }
        // Each piece goes through worthDrawing() by itself, so one outside the clip is culled, and
        // stats_.quads counts the pieces.
        addQuad(texture, piece.data(), double(box.x1 - box.x0) * double(box.y1 - box.y0), transparent, blend,
                premultiplied);
    }
    return true;
}

void Renderer::drawTriangles(Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                             BlendFunc blend)
{
    if ((texture && !texture->getSDLTexture()) || indices.empty())
        return;
    if (indices.size() % 3 != 0) {
        log("renderer: %zu indices do not make whole triangles, nothing drawn", indices.size());
        return;
    }
    // Checked before anything is added, since a bad index would spoil the whole batch it joined
    // and not only this shape. As there is at least one index, passing also proves that there is a
    // vertex, which boundsOf() needs.
    for (int index : indices) {
        if (index < 0 || size_t(index) >= vertices.size()) {
            log("renderer: index %d outside %zu vertices, nothing drawn", index, vertices.size());
            return;
        }
    }
    bool premultiplied = texture && texture->hasPremultipliedAlpha();
    if (premultiplied)
        blend = forPremultipliedSource(blend);
    scratchVertices_.clear();
    bool transparent = true;
    for (const Vertex& v : vertices) {
        Color4B c = darkenedFor(premultiplied ? premultiply(v.colour) : v.colour, blend);
        // One vertex with some alpha is enough to make the shape visible.
        transparent = transparent && v.colour.a == 0;
        scratchVertices_.push_back(
            {{v.position.x, outputHeight_ - v.position.y}, {c.r, c.g, c.b, c.a}, {v.uv.x, v.uv.y}});
    }
    double area = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec2& a = vertices[size_t(indices[i])].position;
        const Vec2& b = vertices[size_t(indices[i + 1])].position;
        const Vec2& c = vertices[size_t(indices[i + 2])].position;
        // Half the cross product of two sides: (0,0), (10,0), (0,10) gives 50. The absolute value
        // is taken for each triangle, so opposite directions do not cancel out.
        area += std::abs(double(b.x - a.x) * double(c.y - a.y) - double(c.x - a.x) * double(b.y - a.y)) * 0.5;
    }
    if (measuring_) {
        // The box of every vertex, as the culling judges triangles.
        measure(scratchVertices_.data(), scratchVertices_.size(), transparent, blend, premultiplied);
        return;
    }
    // The bounding box of the vertices stands for the whole shape. It may be larger than what is
    // drawn, so a shape is dropped only when surely hidden.
    if (!occlusion_.empty() && targets_.empty()) {
        const Extent bounds = boundsOf(scratchVertices_);
        if (occluded(bounds.x0, bounds.y0, bounds.x1, bounds.y1)) {
            ++stats_.culled;
            return;
        }
    }
    if (!worthDrawing(scratchVertices_.data(), scratchVertices_.size(), area, transparent, blend, premultiplied))
        return;
    prepareBatch(texture, blend);
    batchVertices_.insert(batchVertices_.end(), scratchVertices_.begin(), scratchVertices_.end());
    // The list's length before these vertices went in. The caller's indices count from 0 and are
    // moved up by it.
    int base = int(batchVertices_.size() - vertices.size());
    for (int index : indices)
        batchIndices_.push_back(base + index);
    stats_.triangles += int(indices.size() / 3);
}

int Renderer::blendModeFor(BlendFunc blend, bool straightIntoPremultiplied) const
{
    if (blend == BlendFunc::NORMAL)
        return SDL_BLENDMODE_BLEND;
    if (blend == BlendFunc::DISABLE) {
        // A copy into a premultiplied target must premultiply on the way.
        if (straightIntoPremultiplied && customBlending_)
            return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD,
                                              SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD);
        return SDL_BLENDMODE_NONE;
    }
    if (customBlending_) {
        // Alpha always composes "over", so translucent drawing into a
        // transparent target leaves the coverage a later read-back needs.
        return SDL_ComposeCustomBlendMode(toSdlFactor(blend.src), toSdlFactor(blend.dst), SDL_BLENDOPERATION_ADD,
                                          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                          SDL_BLENDOPERATION_ADD);
    }
    // The nearest of SDL's fixed modes.
    if (blend.dst == BlendFunc::ONE)
        return SDL_BLENDMODE_ADD;
    // Both spellings give the same product, source times destination: 200 and 128 make about 100
    // either way.
    if ((blend.src == BlendFunc::DST_COLOR && blend.dst == BlendFunc::ZERO) ||
        (blend.src == BlendFunc::ZERO && blend.dst == BlendFunc::SRC_COLOR))
        return SDL_BLENDMODE_MOD;
    if (blend.src == BlendFunc::DST_COLOR && blend.dst == BlendFunc::ONE_MINUS_SRC_ALPHA)
        return SDL_BLENDMODE_MUL;
    return SDL_BLENDMODE_BLEND;
}

bool Renderer::coversWhatItDraws() const
{
    // An opaque picture drawn at full opacity blends to its own colours:
    // the same pixels without reading what lies under it.
    if (batchBlend_ != BlendFunc::NORMAL || !batchTexture_ || !batchTexture_->isOpaque())
        return false;
    // A single vertex below full alpha keeps the whole batch blended, because one mode serves all
    // of it.
    return std::all_of(batchVertices_.begin(), batchVertices_.end(),
                       [](const SDL_Vertex& v) { return v.color.a == 255; });
}

void Renderer::flush()
{
    if (batchIndices_.empty())
        return;
    ScopeTimer timer(stats_.sdlSeconds);
    Texture* target = getCurrentTarget();
    // Straight colours drawn into a premultiplied target need their own copy mode when blending is
    // off, or their colours would go in without their alpha applied.
    bool straightIntoPremultiplied = target && target->hasPremultipliedAlpha() &&
                                     !(batchTexture_ && batchTexture_->hasPremultipliedAlpha());
    auto mode = static_cast<SDL_BlendMode>(blendModeFor(batchBlend_, straightIntoPremultiplied));
    if (mode == SDL_BLENDMODE_BLEND && coversWhatItDraws())
        mode = SDL_BLENDMODE_NONE;
    SDL_Texture* texture = batchTexture_ ? batchTexture_->getSDLTexture() : nullptr;
    // SDL keeps the blend mode on the texture for textured geometry and on the renderer for plain
    // geometry, so it is set where this batch will look.
    if (texture)
        SDL_SetTextureBlendMode(texture, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    // Copied before the batch is emptied, and with the mode finally chosen. Commands hold offsets
    // instead of pointers, since the lists move as they grow. The indices stay relative to
    // firstVertex, which is how replay() passes them on.
    if (recording_) {
        FrameRecording& r = *recording_;
        FrameRecording::Command blendCommand{texture ? FrameRecording::Kind::TextureBlend
                                                     : FrameRecording::Kind::DrawBlend};
        blendCommand.texture = texture;
        blendCommand.blendMode = int(mode);
        r.commands_.push_back(blendCommand);
        FrameRecording::Command draw{FrameRecording::Kind::Geometry};
        draw.texture = texture;
        draw.firstVertex = r.vertices_.size();
        draw.vertexCount = batchVertices_.size();
        draw.firstIndex = r.indices_.size();
        draw.indexCount = batchIndices_.size();
        r.vertices_.insert(r.vertices_.end(), batchVertices_.begin(), batchVertices_.end());
        r.indices_.insert(r.indices_.end(), batchIndices_.begin(), batchIndices_.end());
        r.commands_.push_back(draw);
    }
    if (SDL_RenderGeometry(renderer_, texture, batchVertices_.data(), int(batchVertices_.size()),
                           batchIndices_.data(), int(batchIndices_.size())) != 0)
        log("renderer: drawing failed: %s", SDL_GetError());
    // Counted and emptied even when SDL refused the batch, so a failed draw is not tried again
    // with the next one.
    ++stats_.drawCalls;
    batchVertices_.clear();
    batchIndices_.clear();
}

void Renderer::endFrame()
{
    flush();
    // Pending vertices already carry their darkening, so this affects only what is drawn before
    // the next beginFrame().
    darkening_ = 1.0f;
    // Has to read before the present, after which the back buffer's content is no longer defined.
    // With a target still open the request stays for a later frame.
    if (captureRequested_ && targets_.empty()) {
        captureRequested_ = false;
        capturedFrame_ = readPixels(RowOrder::TopFirst);
    }
    if (recording_) {
        startRecordingIfFinished();
        recording_->commands_.push_back({FrameRecording::Kind::Present});
        // Commands recorded after the present belong to the next frame. The finished ones are kept
        // until startRecordingIfFinished() is called, so they can be replayed in between.
        recordingFinished_ = true;
    }
    ScopeTimer timer(stats_.sdlSeconds);
    SDL_RenderPresent(renderer_);
    limitFramesInFlight();
}

// --- Recording -----------------------------------------------------------

void Renderer::startRecordingIfFinished()
{
    if (recordingFinished_) {
        recording_->clear();
        recordingFinished_ = false;
    }
}

void Renderer::recordUpload(SDL_Texture* texture, const void* pixels, int pitch, int x, int y, int w, int h)
{
    if (!recording_)
        return;
    startRecordingIfFinished();
    FrameRecording& r = *recording_;
    FrameRecording::Command command{FrameRecording::Kind::Upload};
    command.texture = texture;
    command.x = x;
    command.y = y;
    command.w = w;
    command.h = h;
    command.pitch = pitch;
    command.firstByte = r.bytes_.size();
    // Four bytes a pixel are assumed, and h must be at least 1. For 10 by 3 pixels at a pitch of
    // 64 this gives 192, and the trimming below takes off 64 - 40 = 24: two full rows and 40
    // bytes. Reading all 192 could run past the caller's memory.
    command.byteCount = size_t(pitch) * size_t(h);
    const auto* first = static_cast<const uint8_t*>(pixels);
    // The last row is only as long as the rectangle is wide.
    command.byteCount -= size_t(pitch) - size_t(w) * 4;
    ScopeTimer timer(r.copySeconds_);
    r.bytes_.insert(r.bytes_.end(), first, first + command.byteCount);
    r.commands_.push_back(command);
}

void Renderer::forgetRecordedTexture(SDL_Texture* texture)
{
    if (!recording_ || !texture)
        return;
    // replay() skips an upload whose texture is null, so it does not write into one that is gone.
    for (FrameRecording::Command& c : recording_->commands_)
        if (c.kind == FrameRecording::Kind::Upload && c.texture == texture)
            c.texture = nullptr;
}

void Renderer::recordClear(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    FrameRecording::Command command{FrameRecording::Kind::Clear};
    command.r = r;
    command.g = g;
    command.b = b;
    command.a = a;
    recording_->commands_.push_back(command);
}

void Renderer::recordTarget(SDL_Texture* texture)
{
    FrameRecording::Command command{FrameRecording::Kind::Target};
    command.texture = texture;
    recording_->commands_.push_back(command);
}

void Renderer::recordClip(const PixelRect* rect)
{
    // No rectangle and an empty one are different things: the first lifts the clip, the second
    // hides everything.
    FrameRecording::Command command{rect ? FrameRecording::Kind::Clip : FrameRecording::Kind::NoClip};
    if (rect) {
        command.x = rect->x;
        command.y = rect->y;
        command.w = rect->w;
        command.h = rect->h;
    }
    recording_->commands_.push_back(command);
}

Image* Renderer::replay(const FrameRecording& recording, bool capture)
{
    // Drawing still pending has to go out under the present target and clip, before the commands
    // below change them. They go straight to SDL and do not update targets_, clips_ or the draw
    // statistics.
    flush();
    Image* captured = nullptr;
    for (const FrameRecording::Command& c : recording.commands_) {
        switch (c.kind) {
        case FrameRecording::Kind::Clear:
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderClear(renderer_);
            break;
        case FrameRecording::Kind::Target:
            SDL_SetRenderTarget(renderer_, c.texture);
            break;
        case FrameRecording::Kind::Clip: {
            const SDL_Rect rect{c.x, c.y, c.w, c.h};
            SDL_RenderSetClipRect(renderer_, &rect);
            break;
        }
        case FrameRecording::Kind::NoClip:
            SDL_RenderSetClipRect(renderer_, nullptr);
            break;
        case FrameRecording::Kind::TextureBlend:
            SDL_SetTextureBlendMode(c.texture, static_cast<SDL_BlendMode>(c.blendMode));
            break;
        case FrameRecording::Kind::DrawBlend:
            SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(c.blendMode));
            break;
        case FrameRecording::Kind::Upload:
            if (c.texture) {
                const SDL_Rect rect{c.x, c.y, c.w, c.h};
                SDL_UpdateTexture(c.texture, &rect, recording.bytes_.data() + c.firstByte, c.pitch);
            }
            break;
        case FrameRecording::Kind::Geometry:
            SDL_RenderGeometry(renderer_, c.texture, recording.vertices_.data() + c.firstVertex, int(c.vertexCount),
                               recording.indices_.data() + c.firstIndex, int(c.indexCount));
            break;
        case FrameRecording::Kind::Present:
            // Read before the present, as in endFrame(). Without a capture, or when the read
            // fails, the result stays null.
            if (capture)
                captured = readPixels(RowOrder::TopFirst);
            SDL_RenderPresent(renderer_);
            limitFramesInFlight();
            break;
        }
    }
    return captured;
}

void Renderer::finishFrames()
{
    // The fence set after the last present is waited for and deleted, so limitFramesInFlight()
    // does not wait for it again. Where there is no fence to wait for, reading one pixel forces
    // the same wait.
    if (pacing_ == Pacing::Fence && pendingFence_) {
        clientWaitSync_(pendingFence_, kGlSyncFlushCommandsBit, kFenceTimeoutNs);
        deleteSync_(pendingFence_);
        pendingFence_ = nullptr;
    } else if (pacing_ != Pacing::None) {
        uint8_t pixel[4];
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    }
}

// --- Frame pacing --------------------------------------------------------


void Renderer::setUpFramePacing()
{
    pacing_ = Pacing::None;
    if (backendName_ == "software")
        return; // draws on the CPU as it goes: nothing is ever in flight
    // The choice until fences are known to work; the returns below leave it in place.
    pacing_ = Pacing::ReadBack;
    // Fences are core from desktop GL 3.2 and GL ES 3.0, an extension before.
    auto getString = reinterpret_cast<const unsigned char* (*)(unsigned)>(SDL_GL_GetProcAddress("glGetString"));
    const char* version = getString ? reinterpret_cast<const char*>(getString(kGlVersion)) : nullptr;
    bool es = version && SDL_strncmp(version, "OpenGL ES", 9) == 0;
    int major = 0;
    // GL ES puts a prefix before its number, so "OpenGL ES 3.2" is read from its eleventh
    // character and gives 3, while a desktop "4.6" is read from the start. Without a version
    // string it stays 0 and only the extension can vouch for fences.
    if (version)
        major = SDL_atoi(es ? version + 10 : version);
    // Only the major number is known, and desktop 3.0 and 3.1 lack fences, so a desktop 3.x driver
    // has to name the extension.
    bool hasFences = SDL_GL_ExtensionSupported("GL_ARB_sync") || (es && major >= 3) || (!es && major >= 4);
    if (!hasFences)
        return;
    fenceSync_ = reinterpret_cast<void* (*)(unsigned, unsigned)>(SDL_GL_GetProcAddress("glFenceSync"));
    clientWaitSync_ =
        reinterpret_cast<unsigned (*)(void*, unsigned, uint64_t)>(SDL_GL_GetProcAddress("glClientWaitSync"));
    deleteSync_ = reinterpret_cast<void (*)(void*)>(SDL_GL_GetProcAddress("glDeleteSync"));
    // A driver may claim fences and still not hand out the functions, so all three have to be
    // there.
    if (fenceSync_ && clientWaitSync_ && deleteSync_)
        pacing_ = Pacing::Fence;
}

void Renderer::limitFramesInFlight()
{
    switch (pacing_) {
    case Pacing::None:
        return;
    case Pacing::ReadBack: {
        // Reading a pixel waits for everything drawn so far: one frame in
        // flight, the cheapest sync there is without fences.
        uint8_t pixel[4];
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
        return;
    }
    case Pacing::Fence:
        break;
    }
    // SDL queues its commands; they must reach GL before the fence does.
    SDL_RenderFlush(renderer_);
    // Waits for the frame before this one and then sets a new fence behind this one, so the CPU
    // gets at most one frame ahead. The flush bit makes sure the fence has reached the GPU;
    // without it the wait might never be met. After a time-out the game goes on with a log line.
    if (pendingFence_) {
        unsigned result = clientWaitSync_(pendingFence_, kGlSyncFlushCommandsBit, kFenceTimeoutNs);
        if (result != kGlAlreadySignaled && result != kGlConditionSatisfied)
            log("renderer: the previous frame did not finish%s", result == kGlWaitFailed ? " (wait failed)" : "");
        deleteSync_(pendingFence_);
        pendingFence_ = nullptr;
    }
    pendingFence_ = fenceSync_(kGlSyncGpuCommandsComplete, 0);
}

RefPtr<Image> Renderer::takeCapturedFrame()
{
    // Leaves null behind, so a captured frame is handed out once.
    return std::exchange(capturedFrame_, RefPtr<Image>());
}

// --- Render targets ------------------------------------------------------

bool Renderer::beginTarget(Texture* target)
{
    // On failure nothing is pushed, so a caller that gets false must not call endTarget().
    if (!target || !target->isRenderTarget() || !target->getSDLTexture() || target->getRenderer() != this) {
        log("renderer: not a render target of this renderer");
        return false;
    }
    // The pending batch was meant for the target that is still current.
    flush();
    targets_.emplace_back(target);
    applyTarget();
    return true;
}

bool Renderer::beginTarget(Texture* target, const Color4B& clear)
{
    if (!beginTarget(target))
        return false;
    ScopeTimer timer(stats_.sdlSeconds);
    // The clear colour is premultiplied like the drawing in a target: white at alpha 128 is
    // cleared as 128 in every channel.
    Color4B c = premultiply(clear);
    if (recording_)
        recordClear(c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    return true;
}

void Renderer::endTarget()
{
    if (targets_.empty()) {
        log("renderer: endTarget without a target");
        return;
    }
    // The batch still belongs to the target about to be popped.
    flush();
    targets_.pop_back();
    applyTarget();
}

void Renderer::applyTarget()
{
    ScopeTimer timer(stats_.sdlSeconds);
    Texture* target = getCurrentTarget();
    if (recording_)
        recordTarget(target ? target->getSDLTexture() : nullptr);
    if (SDL_SetRenderTarget(renderer_, target ? target->getSDLTexture() : nullptr) != 0)
        log("renderer: cannot switch target: %s", SDL_GetError());
    // The stack has already changed, so this is the new output's size. It is needed before the
    // next draw, which flips y by outputHeight_. The clip follows because clips are kept by
    // target.
    Size output = getOutputSize();
    outputHeight_ = output.height;
    outputWidth_ = output.width;
    applyClip();
}

// --- Clipping ------------------------------------------------------------

void Renderer::pushClipRect(const Rect& rect)
{
    flush();
    // The edges are rounded, not the position and width, so rectangles that touch still touch in
    // pixels: one ending at 20.6 and one starting there both use 21. The top comes from the upper
    // edge: at a height of 600, y from 100 to 150 becomes rows 450 to 500.
    int left = int(std::lround(rect.getMinX()));
    int right = int(std::lround(rect.getMaxX()));
    int top = int(std::lround(outputHeight_ - rect.getMaxY()));
    int bottom = int(std::lround(outputHeight_ - rect.getMinY()));
    const Texture* target = getCurrentTarget();
    for (auto it = clips_.rbegin(); it != clips_.rend(); ++it) {
        if (it->target != target)
            continue;
        // One step outwards is enough, since that clip was itself cut to those around it when it
        // was pushed.
        const PixelRect& outer = it->pixels;
        left = std::max(left, outer.x);
        right = std::min(right, outer.x + outer.w);
        top = std::max(top, outer.y);
        bottom = std::min(bottom, outer.y + outer.h);
        break;
    }
    // An empty rectangle is kept as such: SDL then draws nothing at all.
    clips_.push_back({target, {left, top, std::max(0, right - left), std::max(0, bottom - top)}});
    applyClip();
}

void Renderer::popClipRect()
{
    if (clips_.empty()) {
        log("renderer: popClipRect without a clip rectangle");
        return;
    }
    // What is pending was drawn under the clip about to go.
    flush();
    clips_.pop_back();
    applyClip();
}

void Renderer::applyClip()
{
    const Texture* target = getCurrentTarget();
    for (auto it = clips_.rbegin(); it != clips_.rend(); ++it) {
        if (it->target == target) {
            const SDL_Rect pixels{it->pixels.x, it->pixels.y, it->pixels.w, it->pixels.h};
            if (recording_)
                recordClip(&it->pixels);
            SDL_RenderSetClipRect(renderer_, &pixels);
            clipInSdl_ = true;
            return;
        }
    }
    // Frames that never clip leave SDL's clip alone.
    if (!clipInSdl_)
        return;
    if (recording_)
        recordClip(nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // SDL keeps the window's clip while a target is drawn into, so only
    // back on the window is every clip really gone.
    if (clips_.empty() && targets_.empty())
        clipInSdl_ = false;
}

// --- Read-back -----------------------------------------------------------

Image* Renderer::readPixels(RowOrder order)
{
    // Pending quads are not in the output yet and would be missing from the picture.
    flush();
    Size size = getOutputSize();
    int width = int(size.width), height = int(size.height);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) != 0) {
        log("renderer: read-back failed: %s", SDL_GetError());
        return nullptr;
    }
    Texture* target = getCurrentTarget();
    // Images hold straight colours, so a premultiplied target is converted back. The window's own
    // alpha carries no meaning, and it is made opaque so that a saved picture does not turn out
    // see-through.
    if (target && target->hasPremultipliedAlpha()) {
        unpremultiply(pixels);
    } else if (!target) {
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 255;
    }
    Image* image = Image::create();
    if (!image || !image->adoptPixels(width, height, std::move(pixels)))
        return nullptr;
    // SDL delivers the top row first.
    if (order == RowOrder::BottomFirst)
        image->flipVertically();
    return image;
}

Image* Renderer::readTexture(const Texture& texture, RowOrder order)
{
    if (texture.getRenderer() != this || !texture.getSDLTexture()) {
        log("renderer: cannot read a texture of another renderer");
        return nullptr;
    }
    if (texture.isRenderTarget()) {
        // Cannot fail, as the checks above cover what beginTarget() asks for, so the endTarget()
        // below always has its partner.
        beginTarget(const_cast<Texture*>(&texture));
        Image* image = readPixels(order);
        endTarget();
        return image;
    }
    // Static textures cannot be read directly: copy one unblended into a
    // scratch target of the same size and read that.
    flush();
    int width = texture.getPixelsWide(), height = texture.getPixelsHigh();
    SDL_Texture* scratch =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!scratch) {
        log("renderer: no scratch target for read-back: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Texture* source = texture.getSDLTexture();
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(source, &scaleMode);
    // Without blending the alpha is copied as it is instead of being mixed with the scratch
    // target, and nearest scaling keeps pixels from mixing with their neighbours.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(source, SDL_ScaleModeNearest);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    // Stops at the first call that fails, so the logged error belongs to that one.
    bool ok = SDL_SetRenderTarget(renderer_, scratch) == 0 && SDL_RenderCopy(renderer_, source, nullptr, nullptr) == 0 &&
              SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) == 0;
    if (!ok)
        log("renderer: texture read-back failed: %s", SDL_GetError());
    // flush() sets a texture's blend mode before drawing with it but not its scale mode, so the
    // scale mode is the one that has to be saved and put back exactly.
    SDL_SetTextureScaleMode(source, scaleMode);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    // SDL is still pointed at the scratch target. The current target and clip are put back before
    // the scratch is destroyed, also after a failure.
    applyTarget();
    SDL_DestroyTexture(scratch);
    if (!ok)
        return nullptr;
    Image* image = Image::create();
    if (!image || !image->adoptPixels(width, height, std::move(pixels)))
        return nullptr;
    if (order == RowOrder::BottomFirst)
        image->flipVertically();
    return image;
}

} // namespace engine
