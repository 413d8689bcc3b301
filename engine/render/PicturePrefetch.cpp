/*
 * Decodes picture files on worker threads and keeps the results until the caller collects them. A
 * path moves from queue_ through decoding_ to decoded_, all guarded by mutex_, while reading and
 * decoding run with the lock released. request() replaces the whole set and raises generation_, so
 * a decode begun under an older number is discarded when it ends; add() only extends the set.
 * Results leave in finishing order through takeDecoded(), or by path through claim(), which may
 * block on a running decode.
 */
#include "engine/render/PicturePrefetch.h"

#include <algorithm>
#include <new>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {

// Reads and decodes one file; null after one log line naming it. Runs on a
// worker: the decoder's own complaints are folded into that line.
RefPtr<Image> decodeFile(const std::string& path)
{
    std::string reason;
    RefPtr<Image> result;
    {
        // Its text has to be read before this scope closes; the log call for the failure comes
        // after it.
        ThreadLogCapture capture;
        std::vector<uint8_t> bytes = FileUtils::readFileAtPath(path);
        if (!bytes.empty()) {
            auto* image = new (std::nothrow) Image();
            if (image && image->initWithImageData(bytes)) {
                // Found here, off the frame, rather than at upload.
                image->getOpaqueBox();
                image->getVisibleOutline();
                result = image;
            }
            if (image)
                image->release(); // ours from new; result holds it if kept
        }
        reason = capture.text();
    }
    if (!result)
        log("picture prefetch: cannot decode %s (%s); it is loaded in the frame instead", path.c_str(),
            reason.empty() ? "empty file" : reason.c_str());
    return result;
}

} // namespace

// Zero or a negative number still gives one worker.
PicturePrefetch::PicturePrefetch(int workers)
{
    int count = std::max(1, workers);
    workers_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        workers_.emplace_back([this] { work(); });
}

PicturePrefetch::~PicturePrefetch()
{
    {
        // Set under the lock, so no worker can test the flag, miss the change and then sleep
        // through the notify. A worker in mid-decode finishes its file first, so join() can last
        // that long.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
        ++generation_;
    }
    workAvailable_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
    // Every worker is gone: what they left is ours alone.
    decoded_.clear();
}

// Call with mutex_ held. A decode from an older generation doesn't count, since its result will be
// dropped and the path must be queued afresh.
bool PicturePrefetch::outstanding(const std::string& path) const
{
    if (std::find(queue_.begin(), queue_.end(), path) != queue_.end())
        return true;
    if (auto it = decoding_.find(path); it != decoding_.end() && it->second == generation_)
        return true;
    return std::any_of(decoded_.begin(), decoded_.end(), [&](const Result& r) { return r.path == path; });
}

size_t PicturePrefetch::request(const std::vector<std::string>& paths)
{
    std::deque<Result> dropped;
    size_t queued = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++generation_;
        queue_.clear();
        dropped.swap(decoded_);
        queued = enqueue(paths);
    }
    if (queued > 0)
        workAvailable_.notify_all();
    return queued; // dropped images are freed here, outside the lock
}

size_t PicturePrefetch::add(const std::vector<std::string>& paths)
{
    size_t queued = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queued = enqueue(paths);
    }
    if (queued > 0)
        workAvailable_.notify_all();
    return queued;
}

// Call with mutex_ held. Each accepted path is in queue_ before the next is tested, so {"a", "a",
// ""} queues one.
size_t PicturePrefetch::enqueue(const std::vector<std::string>& paths)
{
    size_t queued = 0;
    for (const std::string& path : paths) {
        if (path.empty() || outstanding(path))
            continue;
        queue_.push_back(path);
        ++queued;
    }
    return queued;
}

void PicturePrefetch::cancel()
{
    request({});
}

void PicturePrefetch::work()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        workAvailable_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        std::string path = std::move(queue_.front());
        queue_.pop_front();
        uint64_t generation = generation_;
        decoding_[path] = generation;
        lock.unlock();
        RefPtr<Image> image = decodeFile(path);
        lock.lock();
        // The path may have been requested again meanwhile: a worker that began in generation 3
        // leaves the entry alone if another has since set it to 4.
        if (auto it = decoding_.find(path); it != decoding_.end() && it->second == generation)
            decoding_.erase(it);
        // A null image is stored too, which is how claim() can tell Failed from NotPrefetched.
        if (generation == generation_ && !stopping_)
            decoded_.push_back({std::move(path), std::move(image)});
        else if (image) {
            // Cancelled while decoding: free it without holding the lock.
            lock.unlock();
            image.reset();
            lock.lock();
        }
        workDone_.notify_all();
    }
}

// The first result goes out whatever its size, so one large picture can't block the rest. With a
// budget of 1,000,000, two 800 x 600 pictures (960,000) go and a third waits.
std::vector<PicturePrefetch::Decoded> PicturePrefetch::takeDecoded(int64_t pixelBudget)
{
    std::vector<Decoded> out;
    std::lock_guard<std::mutex> lock(mutex_);
    int64_t pixels = 0;
    while (!decoded_.empty()) {
        Result& next = decoded_.front();
        int64_t size = next.image ? int64_t(next.image->getWidth()) * next.image->getHeight() : 0;
        if (!out.empty() && pixels + size > pixelBudget)
            break;
        pixels += size;
        out.push_back({std::move(next.path), std::move(next.image)});
        decoded_.pop_front();
    }
    return out;
}

PicturePrefetch::Claim PicturePrefetch::claim(const std::string& path, RefPtr<Image>& out)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Not started yet: it leaves the queue, and the caller loads it itself.
    if (auto queued = std::find(queue_.begin(), queue_.end(), path); queued != queue_.end()) {
        queue_.erase(queued);
        return Claim::NotPrefetched;
    }
    // A worker has it: that finishes sooner than starting again here.
    workDone_.wait(lock, [&] {
        auto it = decoding_.find(path);
        return it == decoding_.end() || it->second != generation_;
    });
    auto found = std::find_if(decoded_.begin(), decoded_.end(), [&](const Result& r) { return r.path == path; });
    if (found == decoded_.end())
        return Claim::NotPrefetched;
    out = std::move(found->image);
    decoded_.erase(found);
    return out ? Claim::Decoded : Claim::Failed;
}

void PicturePrefetch::wait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Cancelled decodes still running are waited for as well; finished results stay in decoded_.
    workDone_.wait(lock, [this] { return queue_.empty() && decoding_.empty(); });
}

// Finished results count until taken, failures included; cancelled decodes don't.
size_t PicturePrefetch::getOutstandingCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    size_t current = static_cast<size_t>(
        std::count_if(decoding_.begin(), decoding_.end(), [this](const auto& d) { return d.second == generation_; }));
    return queue_.size() + current + decoded_.size();
}

} // namespace engine
