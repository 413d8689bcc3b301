#include "engine/scene/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

uint8_t toByte(float component)
{
    return uint8_t(std::lround(std::clamp(component, 0.0f, 1.0f) * 255.0f));
}

// Owns the timer of one pending save, so that cleaning up the render
// texture's node (which drops the node's own timers) does not lose it.
class SaveJob : public Ref {
public:
    SaveJob() = default;
};

// How many pictures are being encoded and written in the background.
struct WritesInFlight {
    std::mutex mutex;
    std::condition_variable finished;
    int count = 0;
};

WritesInFlight& writesInFlight()
{
    // Never destroyed: a write may still be finishing while the program's
    // statics go at exit.
    static WritesInFlight* writes = new WritesInFlight();
    return *writes;
}

// One picture encoded and written on its own thread. The game thread keeps
// the image alive and alone touches its count; the thread only reads the
// pixels. Destroying the write waits for the thread.
class BackgroundWrite {
public:
    BackgroundWrite(RefPtr<Image> image, std::string path) : image_(std::move(image)), path_(std::move(path))
    {
        {
            std::lock_guard<std::mutex> lock(writesInFlight().mutex);
            ++writesInFlight().count;
        }
        thread_ = std::thread([this, pixels = image_.get()] {
            bool ok = false;
            std::string lines;
            {
                // Its log lines are handed to the game thread with the result.
                ThreadLogCapture capture;
                ok = pixels->saveToPNG(path_);
                lines = capture.text();
            }
            std::lock_guard<std::mutex> lock(writesInFlight().mutex);
            ok_ = ok;
            lines_ = std::move(lines);
            done_ = true;
            --writesInFlight().count;
            writesInFlight().finished.notify_all();
        });
    }
    ~BackgroundWrite()
    {
        if (thread_.joinable())
            thread_.join();
    }
    BackgroundWrite(const BackgroundWrite&) = delete;
    BackgroundWrite& operator=(const BackgroundWrite&) = delete;

    // True once the file is complete (or failed); then ok() and lines() hold.
    bool done()
    {
        {
            std::lock_guard<std::mutex> lock(writesInFlight().mutex);
            if (!done_)
                return false;
        }
        if (thread_.joinable())
            thread_.join();
        return true;
    }
    bool ok() const { return ok_; }
    const std::string& lines() const { return lines_; }
    const std::string& path() const { return path_; }

private:
    RefPtr<Image> image_;
    std::string path_;
    std::thread thread_;
    bool done_ = false;
    bool ok_ = false;
    std::string lines_;
};

} // namespace

RenderTexture* RenderTexture::create(int width, int height)
{
    return createAutoreleased<RenderTexture>(width, height);
}

bool RenderTexture::init(int width, int height)
{
    Renderer* renderer = Director::getInstance().getRenderer();
    if (!renderer) {
        log("render texture: no renderer for a %dx%d texture", width, height);
        return false;
    }
    if (width <= 0 || height <= 0 || !Image::isAcceptableSize(width, height)) {
        log("render texture: size %dx%d refused", width, height);
        return false;
    }
    texture_ = Texture::createRenderTarget(*renderer, width, height);
    if (!texture_) {
        log("render texture: no %dx%d texture", width, height);
        return false;
    }
    // Our targets keep their rows top first, like every texture, so the
    // sprite shows them the right way up without flipping.
    sprite_ = Sprite::createWithTexture(texture_.get());
    if (!sprite_)
        return false;
    addChild(sprite_);
    setContentSize(texture_->getContentSize());
    return true;
}

RenderTexture::~RenderTexture()
{
    if (drawing_)
        end();
}

// --- Drawing into the texture ----------------------------------------------

bool RenderTexture::startDrawing(const Color4B* clear)
{
    if (drawing_) {
        log("render texture: begin while already drawing");
        return false;
    }
    Renderer* renderer = texture_->getRenderer();
    if (!renderer) {
        log("render texture: its renderer is gone");
        return false;
    }
    bool ok = clear ? renderer->beginTarget(texture_.get(), *clear) : renderer->beginTarget(texture_.get());
    drawing_ = ok;
    return ok;
}

bool RenderTexture::begin()
{
    return startDrawing(nullptr);
}

bool RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    const Color4B colour(toByte(r), toByte(g), toByte(b), toByte(a));
    return startDrawing(&colour);
}

void RenderTexture::visit(Node* node)
{
    if (!node)
        return;
    Renderer* renderer = texture_->getRenderer();
    if (!drawing_ || !renderer || renderer->getCurrentTarget() != texture_.get()) {
        log("render texture: visit outside begin/end, \"%s\" not drawn", node->getName().c_str());
        return;
    }
    // The node's own transform applies; its ancestors' do not.
    node->visit(*renderer, AffineTransform::identity());
}

void RenderTexture::end()
{
    if (!drawing_) {
        log("render texture: end without begin");
        return;
    }
    drawing_ = false;
    if (Renderer* renderer = texture_->getRenderer(); renderer && renderer->getCurrentTarget() == texture_.get())
        renderer->endTarget();
    else
        log("render texture: another target is still open, this one was left as it is");
}

void RenderTexture::clear(float r, float g, float b, float a)
{
    if (beginWithClear(r, g, b, a))
        end();
}

// --- Reading back ----------------------------------------------------------

Image* RenderTexture::newImage(bool flipImage) const
{
    Renderer* renderer = texture_->getRenderer();
    if (!renderer) {
        log("render texture: its renderer is gone, nothing to read");
        return nullptr;
    }
    Image* image = renderer->readTexture(*texture_, flipImage ? RowOrder::TopFirst : RowOrder::BottomFirst);
    if (!image)
        log("render texture: read-back failed");
    return image;
}

bool RenderTexture::saveToFile(const std::string& path, SaveCallback callback)
{
    if (path.empty()) {
        log("render texture: no path to save to");
        return false;
    }
    RefPtr<SaveJob> job(new (std::nothrow) SaveJob());
    if (!job)
        return false;
    job->release(); // the RefPtr keeps the one reference
    RefPtr<RenderTexture> self(this);
    SaveJob* key = job.get();
    // A timer added now first runs in the next frame's update, after this
    // frame has been drawn.
    Director::getInstance().getScheduler().schedule(
        [self, job, path, callback = std::move(callback)](float) { self->writeFile(path, callback); }, key, 0, 0,
        0, false, "render texture save");
    return true;
}

void RenderTexture::writeFile(const std::string& path, const SaveCallback& callback)
{
    // The pixels are read here, on the game thread; encoding and writing a
    // window-sized picture takes long enough to hold up the frame, so that
    // happens on a thread of its own and the callback comes in the first
    // frame after the file is complete.
    RefPtr<Image> image(newImage(true));
    if (!image) {
        log("render texture: could not save %s", path.c_str());
        if (callback)
            callback(path, false);
        return;
    }
    auto write = std::make_shared<BackgroundWrite>(std::move(image), path);
    RefPtr<SaveJob> job(new (std::nothrow) SaveJob());
    if (!job) {
        write.reset(); // waits for the file
        if (callback)
            callback(path, false);
        return;
    }
    job->release(); // the RefPtr keeps the one reference
    SaveJob* key = job.get();
    Director::getInstance().getScheduler().schedule(
        [job, write, callback](float) {
            if (!write->done())
                return;
            if (!write->lines().empty())
                log("%s", write->lines().c_str());
            if (!write->ok())
                log("render texture: could not save %s", write->path().c_str());
            // Keep ourselves alive past the unscheduling that destroys this
            // lambda.
            RefPtr<SaveJob> keep = job;
            std::shared_ptr<BackgroundWrite> finished = write;
            SaveCallback report = callback;
            Director::getInstance().getScheduler().unschedule("render texture write", keep.get());
            if (report)
                report(finished->path(), finished->ok());
        },
        key, 0, REPEAT_FOREVER, 0, false, "render texture write");
}

void RenderTexture::waitForBackgroundWrites()
{
    WritesInFlight& writes = writesInFlight();
    std::unique_lock<std::mutex> lock(writes.mutex);
    writes.finished.wait(lock, [&writes] { return writes.count == 0; });
}

} // namespace engine
