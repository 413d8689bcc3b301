#pragma once
// Decodes picture files on worker threads ahead of need: the next scene's
// pictures while the loading curtain is up, so that its build finds them
// decoded and only uploads them. Nothing here touches the renderer, the
// texture cache, a node or the search paths; the caller hands in full
// paths and takes the decoded images back on its own (the loop) thread.
//
// A request replaces the one before it: pictures of the old one not yet
// taken are thrown away, those still decoding are thrown away once done.
// A failed read or decode is one log line naming the file; the picture is
// then reported as failed, and the caller loads it itself.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"

namespace engine {

class PicturePrefetch {
public:
    // At least one worker.
    explicit PicturePrefetch(int workers);
    // Cancels what is left and waits for the workers to stop.
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // Cancels the last request and queues these full paths, each once, in
    // order; returns how many were queued.
    size_t request(const std::vector<std::string>& paths);
    // Queues these full paths behind what the current request still has to
    // do, each once, without cancelling anything; returns how many were
    // queued. The next request() drops them with the rest.
    size_t add(const std::vector<std::string>& paths);
    // Drops everything not yet taken.
    void cancel();

    struct Decoded {
        std::string path;
        // Null when the file could not be read or decoded (already logged).
        RefPtr<Image> image;
    };
    // The pictures decoded so far, in the order they finished: whole
    // pictures until their pixels pass the budget (at least one picture
    // when any is ready).
    std::vector<Decoded> takeDecoded(int64_t pixelBudget);

    enum class Claim {
        NotPrefetched, // not asked for, or never started: the caller decodes it
        Decoded,       // out holds the picture
        Failed,        // the prefetch could not decode it (logged)
    };
    // The one picture, now: taken if decoded, waited for if a worker has it,
    // taken off the queue (NotPrefetched) if no worker has started it.
    Claim claim(const std::string& path, RefPtr<Image>& out);

    // Blocks until no picture is queued or being decoded (tests, shutdown).
    void wait();
    // Queued, being decoded, or decoded and not yet taken.
    size_t getOutstandingCount() const;

private:
    struct Result {
        std::string path;
        RefPtr<Image> image;
    };
    void work();
    // With mutex_ held.
    bool outstanding(const std::string& path) const;
    size_t enqueue(const std::vector<std::string>& paths);

    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable workDone_;
    std::deque<std::string> queue_;
    // Path to the request it was started for.
    std::unordered_map<std::string, uint64_t> decoding_;
    std::deque<Result> decoded_;
    uint64_t generation_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace engine
