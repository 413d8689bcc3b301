#pragma once
// The game's only way onto the network: GET requests run by libcurl's multi
// interface on a worker thread of the client, so connecting, TLS handshakes,
// sending and receiving never cost the game loop a frame. The loop hands a
// request over with send() and picks finished replies up with poll(), which
// runs their handlers right there, so replies arrive on the loop's thread
// like any other event. A handler never runs inside send(), even for a
// request that fails at once, which lets a handler send again (say, to
// retry) without recursing; what it sends is answered on a later poll().
//
// The worker is started with the first request that goes on the network. It
// sees only what send() copied for it (URL, time-outs, size cap, picture
// limit) and gives back plain results: status, body bytes, the decoded
// image of a picture reply (HttpRequest::setPictureReply) or the reason it
// was refused. Requests, replies and handlers never leave the loop's
// thread. cancelAll() and the destructor stop every transfer on the worker
// and drop whatever it already finished, so no handler of theirs runs.
//
// Defaults are safe for a children's game talking to one server: bounded
// connect and total time-outs, a cap on the body size, TLS peer and host
// verification on, and only http/https allowed, redirects included.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"

namespace engine {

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

    // Hands the request to the worker and keeps it alive until its handler
    // has run (or it was cancelled). Never blocks on the network. Bad URLs
    // are answered by a failed reply on the next poll().
    void send(HttpRequest* request);
    // Delivers the replies that were finished when it was called. Replies
    // of requests sent from a handler wait for the next call. Never blocks.
    void poll();
    // Blocks until a reply is ready for poll() or the time is up; returns
    // at once when nothing is pending. For loops that have nothing else to
    // do (tests, tools), not for frames.
    void waitForActivity(std::chrono::milliseconds timeout);
    // Aborts every pending request; none of their handlers will run. Safe
    // from inside a handler.
    void cancelAll();
    // Requests sent but not yet answered (on the worker or waiting for
    // poll()).
    std::size_t getPendingCount() const;
    // Picture replies whose body is in and that poll() has not taken yet:
    // being decoded, or decoded and waiting.
    std::size_t getDecodingCount() const;
    // Picture replies decoded so far by the worker, refused ones included.
    std::uint64_t getPictureDecodeCount() const;

    // Apply to requests sent afterwards.
    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);
    std::chrono::milliseconds getConnectTimeout() const { return connectTimeout_; }
    std::chrono::milliseconds getTotalTimeout() const { return totalTimeout_; }
    void setMaxBodySize(std::size_t bytes) { maxBodySize_ = bytes; }
    std::size_t getMaxBodySize() const { return maxBodySize_; }

private:
    struct Job;
    struct Result;
    struct Ready;
    class Worker;

    HttpClient();
    ~HttpClient();

    // Queues a failed reply for the next poll() without troubling the worker.
    void answerAtOnce(HttpRequest* request, std::uint64_t sequence, HttpResponse::Failure failure,
                      const std::string& text);
    // Turns what the worker finished into replies waiting for delivery.
    void collectFinished();

    bool globalInitDone_ = false;
    // Requests on the worker, by sequence number.
    std::unordered_map<std::uint64_t, RefPtr<HttpRequest>> onWorker_;
    // Replies waiting for their handler, in the order they finished.
    std::deque<std::unique_ptr<Ready>> finished_;
    std::unique_ptr<Worker> worker_;
    std::uint64_t nextSequence_ = 1;
    std::chrono::milliseconds connectTimeout_ = DEFAULT_CONNECT_TIMEOUT;
    std::chrono::milliseconds totalTimeout_ = DEFAULT_TOTAL_TIMEOUT;
    std::size_t maxBodySize_ = DEFAULT_MAX_BODY_SIZE;
};

} // namespace engine
