#pragma once
// The game's only way onto the network: GET requests driven by libcurl's
// multi interface from the game loop. poll() moves every transfer along
// without blocking and runs the handlers of finished ones right there, so
// replies arrive on the loop's thread like any other event. A handler never
// runs inside send(), even for a request that fails at once, which lets a
// handler send again (say, to retry) without recursing.
//
// The one piece of work done elsewhere is decoding: a request that asks for
// its body as a picture (HttpRequest::setPictureReply) has it decoded on the
// client's worker thread, started with the first such request, and its
// handler runs on the poll() after the picture is ready. The worker only
// ever sees the body bytes and hands back a finished image; requests,
// replies and handlers never leave the loop's thread.
//
// Defaults are safe for a children's game talking to one server: bounded
// connect and total time-outs, a cap on the body size, TLS peer and host
// verification on, and only http/https allowed, redirects included.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>

namespace engine {

class HttpRequest;
class HttpResponse;

class HttpClient {
public:
    static constexpr std::chrono::milliseconds DEFAULT_CONNECT_TIMEOUT{10'000};
    static constexpr std::chrono::milliseconds DEFAULT_TOTAL_TIMEOUT{30'000};
    static constexpr std::size_t DEFAULT_MAX_BODY_SIZE = 8u * 1024u * 1024u;

    static HttpClient& getInstance();
    // Drops every request without calling its handler; the next
    // getInstance() starts afresh. For test teardown and shutdown, never
    // from inside a handler.
    static void destroyInstance();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the request and keeps it alive until its handler has run (or
    // it was cancelled). Bad URLs are answered by a failed reply on the
    // next poll().
    void send(HttpRequest* request);
    // Advances transfers and delivers the replies that were ready when it
    // was called. Replies of requests sent from a handler wait for the next
    // call. Never blocks.
    void poll();
    // Blocks until some transfer has something to do, a picture has been
    // decoded, or the time is up. For loops that have nothing else to do
    // (tests, tools), not for frames.
    void waitForActivity(std::chrono::milliseconds timeout);
    // Aborts every pending request; none of their handlers will run. Safe
    // from inside a handler.
    void cancelAll();
    // Requests sent but not yet answered (in flight, being decoded or
    // waiting for poll()).
    std::size_t getPendingCount() const;
    // Picture replies handed to the worker and not yet back.
    std::size_t getDecodingCount() const { return decoding_.size(); }
    // Picture replies decoded so far by the worker, refused ones included.
    std::uint64_t getPictureDecodeCount() const;

    // Apply to requests sent afterwards.
    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);
    std::chrono::milliseconds getConnectTimeout() const { return connectTimeout_; }
    std::chrono::milliseconds getTotalTimeout() const { return totalTimeout_; }
    void setMaxBodySize(std::size_t bytes) { maxBodySize_ = bytes; }
    std::size_t getMaxBodySize() const { return maxBodySize_; }

private:
    struct Transfer;
    class PictureWorker;

    HttpClient();
    ~HttpClient();

    std::unique_ptr<Transfer> makeTransfer(HttpRequest* request);
    bool configure(Transfer& transfer);
    void collectFinished();
    // Hands a finished picture transfer to the worker, or returns false
    // when it is not one (failed, or no picture asked for).
    bool startDecoding(std::unique_ptr<Transfer>& transfer);
    void collectDecoded();
    void finish(Transfer& transfer, int curlCode);
    void deliver(Transfer& transfer);

    void* multi_ = nullptr;  // CURLM*, kept opaque so curl.h stays out of headers
    bool globalInitDone_ = false;
    std::unordered_map<void*, std::unique_ptr<Transfer>> active_;  // by CURL*
    std::deque<std::unique_ptr<Transfer>> finished_;
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> decoding_;  // by sequence
    std::unique_ptr<PictureWorker> pictures_;
    std::uint64_t nextSequence_ = 1;
    std::chrono::milliseconds connectTimeout_ = DEFAULT_CONNECT_TIMEOUT;
    std::chrono::milliseconds totalTimeout_ = DEFAULT_TOTAL_TIMEOUT;
    std::size_t maxBodySize_ = DEFAULT_MAX_BODY_SIZE;
};

} // namespace engine
