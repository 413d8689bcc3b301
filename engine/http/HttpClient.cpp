#include "engine/http/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"
#include "engine/render/Image.h"

namespace engine {

namespace {

HttpClient* instance = nullptr;

constexpr long MAX_REDIRECTS = 5;
constexpr long MAX_CONNECTIONS_PER_HOST = 6;

// Accepts absolute http:// and https:// URLs with a host; says why not otherwise.
bool checkUrl(const std::string& url, std::string& why)
{
    CURLU* parsed = curl_url();
    if (!parsed) {
        why = "out of memory";
        return false;
    }
    bool ok = false;
    CURLUcode code = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0);
    if (code != CURLUE_OK) {
        why = curl_url_strerror(code);
    } else {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
            why = "no scheme";
        } else if (std::string(scheme) != "http" && std::string(scheme) != "https") {
            why = std::string("scheme not allowed: ") + scheme;
        } else if (curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host) {
            why = "no host";
        } else {
            ok = true;
        }
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(parsed);
    return ok;
}

HttpResponse::Failure failureFor(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return HttpResponse::Failure::None;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpResponse::Failure::BadUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return HttpResponse::Failure::Connect;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpResponse::Failure::Timeout;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
        return HttpResponse::Failure::Truncated;
    case CURLE_FILESIZE_EXCEEDED:
        return HttpResponse::Failure::TooLarge;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
        return HttpResponse::Failure::Tls;
    default:
        return HttpResponse::Failure::Other;
    }
}

} // namespace

// What send() copies for the worker: the request object itself stays with
// the loop.
struct HttpClient::Job {
    std::uint64_t sequence = 0;
    std::string url;
    long connectTimeoutMs = 0;
    long totalTimeoutMs = 0;
    std::size_t maxBody = 0;
    int pictureMaxSide = 0;
};

// What the worker hands back for one job: plain values, no Ref of the
// loop's. The image was made on the worker and is the loop's once taken.
struct HttpClient::Result {
    std::uint64_t sequence = 0;
    HttpResponse::Failure failure = HttpResponse::Failure::Other;
    long status = 0;
    std::vector<char> body;
    RefPtr<Image> image;
    std::string error;
    bool picture = false;  // went through the decoder
};

// A reply waiting on the loop for its handler.
struct HttpClient::Ready {
    std::uint64_t sequence = 0;
    RefPtr<HttpResponse> response;
};

// The client's one thread off the loop. It owns the multi handle and every
// easy handle: it starts the jobs send() queued, moves the transfers along,
// decodes the bodies of picture replies and queues the results for poll().
// Everything the loop and the worker share sits behind mutex_; the
// transfers themselves are touched by the worker alone.
class HttpClient::Worker {
public:
    // Null when curl cannot make a multi handle.
    static std::unique_ptr<Worker> start()
    {
        CURLM* multi = curl_multi_init();
        if (!multi) {
            log("http: curl_multi_init failed, the request fails");
            return nullptr;
        }
        // Extra transfers to one server queue instead of opening a socket each.
        curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, MAX_CONNECTIONS_PER_HOST);
        return std::unique_ptr<Worker>(new Worker(multi));
    }

    ~Worker()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        // The thread is gone, and its transfers with it: what it left is ours.
        jobs_.clear();
        results_.clear();
        curl_multi_cleanup(multi_);
    }

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void add(Job&& job)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        curl_multi_wakeup(multi_);
    }

    // Every job numbered below `sequence` is dropped: not started if still
    // queued, aborted if under way, its result thrown away if finished.
    void cancelBelow(std::uint64_t sequence)
    {
        std::deque<Job> jobs;
        std::deque<Result> results;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            cancelBelow_ = sequence;
            jobs.swap(jobs_);
            results.swap(results_);
            picturesWaiting_ = 0;
        }
        curl_multi_wakeup(multi_);
    }

    // The results finished since the last call, in the order they finished.
    std::deque<Result> take()
    {
        std::deque<Result> out;
        std::lock_guard<std::mutex> lock(mutex_);
        out.swap(results_);
        picturesWaiting_ = 0;
        return out;
    }

    void waitForResult(std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        resultReady_.wait_for(lock, timeout, [this] { return !results_.empty(); });
    }

    std::size_t getDecodingCount() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const bool decodingLive = decodingSequence_ != 0 && decodingSequence_ >= cancelBelow_;
        return picturesWaiting_ + (decodingLive ? 1 : 0);
    }

    std::uint64_t getDecodeCount() const { return decodes_.load(); }

private:
    // One job on its way: the easy handle, the body collected so far and
    // what curl said about it.
    struct Transfer {
        Job job;
        CURL* easy = nullptr;
        std::vector<char> body;
        bool overCap = false;
        char errorBuffer[CURL_ERROR_SIZE] = {};

        ~Transfer()
        {
            if (easy)
                curl_easy_cleanup(easy);
        }

        static size_t write(char* data, size_t size, size_t count, void* user)
        {
            auto* self = static_cast<Transfer*>(user);
            size_t bytes = size * count;
            if (bytes > self->job.maxBody - self->body.size()) {
                self->overCap = true;
                return 0;  // makes curl abort with a write error
            }
            self->body.insert(self->body.end(), data, data + bytes);
            return bytes;
        }
    };

    explicit Worker(CURLM* multi) : multi_(multi), thread_([this] { run(); }) {}

    void run()
    {
        std::deque<Job> jobs;
        for (;;) {
            std::uint64_t cancelBelow = 0;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_)
                    break;
                jobs.swap(jobs_);
                cancelBelow = cancelBelow_;
            }
            abortBelow(cancelBelow);
            for (Job& job : jobs)
                begin(std::move(job));
            jobs.clear();

            int running = 0;
            CURLMcode performed = curl_multi_perform(multi_, &running);
            if (performed != CURLM_OK)
                log("http: curl_multi_perform: %s", curl_multi_strerror(performed));
            collect();

            // Sleeps until a socket is ready, one of curl's timers is due
            // (time-outs included) or the loop wakes us; the cap is only a
            // backstop.
            int events = 0;
            curl_multi_poll(multi_, nullptr, 0, IDLE_WAIT_MS, &events);
        }
        abortBelow(UINT64_MAX);
    }

    void abortBelow(std::uint64_t sequence)
    {
        for (auto it = active_.begin(); it != active_.end();) {
            if (it->second->job.sequence < sequence) {
                curl_multi_remove_handle(multi_, it->second->easy);
                it = active_.erase(it);
            } else {
                ++it;
            }
        }
    }

    bool configure(Transfer& transfer)
    {
        CURL* easy = transfer.easy;
        const Job& job = transfer.job;
        bool ok = true;
        auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
        set(curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str()));
        set(curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L));
        set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
        set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
        set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
        set(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS));
        set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
        set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
        set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
        set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs));
        set(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.totalTimeoutMs));
        set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.maxBody)));
        set(curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""));
        set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write));
        set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer));
        set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer));
        return ok;
    }

    void begin(Job&& job)
    {
        auto transfer = std::make_unique<Transfer>();
        transfer->job = std::move(job);
        std::string why;
        if (!(transfer->easy = curl_easy_init()) || !configure(*transfer)) {
            why = "could not set up the transfer";
        } else {
            CURLMcode added = curl_multi_add_handle(multi_, transfer->easy);
            if (added == CURLM_OK) {
                CURL* key = transfer->easy;
                active_.emplace(key, std::move(transfer));
                return;
            }
            why = curl_multi_strerror(added);
        }
        Result result;
        result.sequence = transfer->job.sequence;
        result.error = std::move(why);
        publish(std::move(result));
    }

    void collect()
    {
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            auto found = active_.find(message->easy_handle);
            if (found == active_.end())
                continue;
            std::unique_ptr<Transfer> transfer = std::move(found->second);
            active_.erase(found);
            curl_multi_remove_handle(multi_, transfer->easy);
            Result result = finish(*transfer, message->data.result);
            if (transfer->job.pictureMaxSide > 0 && result.failure == HttpResponse::Failure::None)
                decode(result, transfer->job.pictureMaxSide);
            publish(std::move(result));
        }
    }

    static Result finish(Transfer& transfer, CURLcode code)
    {
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);

        HttpResponse::Failure failure = failureFor(code);
        if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED)
            failure = HttpResponse::Failure::TooLarge;
        if (failure == HttpResponse::Failure::None && (status < 200 || status > 299))
            failure = HttpResponse::Failure::HttpStatus;

        Result result;
        result.sequence = transfer.job.sequence;
        result.failure = failure;
        result.status = status;
        if (failure == HttpResponse::Failure::TooLarge)
            result.error = "body larger than " + std::to_string(transfer.job.maxBody) + " bytes";
        else if (failure == HttpResponse::Failure::HttpStatus)
            result.error = "HTTP status " + std::to_string(status);
        else if (failure != HttpResponse::Failure::None)
            result.error = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(code);
        if (failure != HttpResponse::Failure::TooLarge)
            result.body = std::move(transfer.body);
        return result;
    }

    // Decodes a picture reply in place, unless it was cancelled meanwhile.
    // Other transfers wait meanwhile; icons are small.
    void decode(Result& result, int maxSide)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (result.sequence < cancelBelow_)
                return;  // publish() drops it
            decodingSequence_ = result.sequence;
        }
        std::string error;
        RefPtr<Image> image = Image::decodeWithin(reinterpret_cast<const uint8_t*>(result.body.data()),
                                                  result.body.size(), maxSide, error);
        ++decodes_;
        result.picture = true;
        if (image) {
            result.image = std::move(image);
        } else {
            result.failure = HttpResponse::Failure::NotPicture;
            result.error = std::move(error);
        }
    }

    void publish(Result&& result)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (result.picture)
                decodingSequence_ = 0;
            if (result.sequence < cancelBelow_)
                return;  // dropped here, on the thread that made its image
            if (result.picture)
                ++picturesWaiting_;
            results_.push_back(std::move(result));
        }
        resultReady_.notify_all();
    }

    static constexpr int IDLE_WAIT_MS = 1000;

    CURLM* multi_;
    // Shared with the loop.
    mutable std::mutex mutex_;
    std::condition_variable resultReady_;
    std::deque<Job> jobs_;
    std::deque<Result> results_;
    std::uint64_t cancelBelow_ = 0;
    std::uint64_t decodingSequence_ = 0;  // 0 when nothing is being decoded
    std::size_t picturesWaiting_ = 0;     // decoded pictures in results_
    bool stopping_ = false;
    std::atomic<std::uint64_t> decodes_{0};
    // The worker's alone.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> active_;
    std::thread thread_;  // last: starts once everything above is made
};

HttpClient& HttpClient::getInstance()
{
    if (!instance)
        instance = new HttpClient();
    return *instance;
}

void HttpClient::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

HttpClient::HttpClient()
{
    CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
        log("http: curl_global_init failed: %s", curl_easy_strerror(code));
        return;
    }
    globalInitDone_ = true;
}

HttpClient::~HttpClient()
{
    cancelAll();
    // Joined, its transfers aborted, before curl goes.
    worker_.reset();
    if (globalInitDone_)
        curl_global_cleanup();
}

void HttpClient::answerAtOnce(HttpRequest* request, std::uint64_t sequence, HttpResponse::Failure failure,
                              const std::string& text)
{
    auto ready = std::make_unique<Ready>();
    ready->sequence = sequence;
    ready->response = RefPtr<HttpResponse>(new HttpResponse(request));
    ready->response->release();  // the RefPtr holds the only reference
    ready->response->setResult(failure, 0, text);
    finished_.push_back(std::move(ready));
}

void HttpClient::send(HttpRequest* request)
{
    if (!request) {
        log("http: send() without a request");
        return;
    }
    const std::uint64_t sequence = nextSequence_++;
    const std::string& url = request->getUrl();

    std::string why;
    if (!checkUrl(url, why)) {
        log("http: refusing URL \"%s\": %s", url.c_str(), why.c_str());
        answerAtOnce(request, sequence, HttpResponse::Failure::BadUrl, "bad URL: " + why);
        return;
    }
    if (globalInitDone_ && !worker_)
        worker_ = Worker::start();
    if (!worker_) {
        answerAtOnce(request, sequence, HttpResponse::Failure::Other, "could not set up the transfer");
        return;
    }

    Job job;
    job.sequence = sequence;
    job.url = url;
    job.connectTimeoutMs = static_cast<long>(connectTimeout_.count());
    job.totalTimeoutMs = static_cast<long>(totalTimeout_.count());
    job.maxBody = maxBodySize_;
    if (request->getMaxBodySize() > 0 && request->getMaxBodySize() < maxBodySize_)
        job.maxBody = request->getMaxBodySize();
    job.pictureMaxSide = request->getPictureMaxSide();
    onWorker_.emplace(sequence, RefPtr<HttpRequest>(request));
    worker_->add(std::move(job));
}

void HttpClient::collectFinished()
{
    if (!worker_)
        return;
    for (Result& result : worker_->take()) {
        auto found = onWorker_.find(result.sequence);
        if (found == onWorker_.end())
            continue;  // cancelled after the worker finished it
        auto ready = std::make_unique<Ready>();
        ready->sequence = result.sequence;
        ready->response = RefPtr<HttpResponse>(new HttpResponse(found->second.get()));
        ready->response->release();  // the RefPtr holds the only reference
        onWorker_.erase(found);
        HttpResponse& response = *ready->response;
        response.setResult(result.failure, result.status, std::move(result.error));
        response.mutableData() = std::move(result.body);
        response.image_ = std::move(result.image);
        finished_.push_back(std::move(ready));
    }
}

void HttpClient::poll()
{
    collectFinished();

    // Only replies that were ready now: a handler that sends again gets its
    // answer on a later frame, so a retry loop cannot spin inside one poll.
    const std::uint64_t limit = nextSequence_;
    while (!finished_.empty() && finished_.front()->sequence < limit) {
        std::unique_ptr<Ready> ready = std::move(finished_.front());
        finished_.pop_front();
        // Local strong references: the handler may cancel or send, which
        // must not pull the request or its reply out from under it.
        RefPtr<HttpResponse> response = ready->response;
        RefPtr<HttpRequest> request = response->getHttpRequest();
        if (const auto& callback = request->getResponseCallback())
            callback(this, response.get());
    }
}

void HttpClient::waitForActivity(std::chrono::milliseconds timeout)
{
    if (!finished_.empty() || onWorker_.empty() || !worker_)
        return;
    worker_->waitForResult(timeout);
}

void HttpClient::cancelAll()
{
    if (worker_)
        worker_->cancelBelow(nextSequence_);
    // Moved out first: releasing a request may run destructors of handler
    // captures, and those must see a client that is already empty.
    auto onWorker = std::move(onWorker_);
    auto finished = std::move(finished_);
    onWorker_.clear();
    finished_.clear();
}

std::size_t HttpClient::getPendingCount() const
{
    return onWorker_.size() + finished_.size();
}

std::size_t HttpClient::getDecodingCount() const
{
    return worker_ ? worker_->getDecodingCount() : 0;
}

std::uint64_t HttpClient::getPictureDecodeCount() const
{
    return worker_ ? worker_->getDecodeCount() : 0;
}

void HttpClient::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total)
{
    // curl reads 0 as "no limit"; an unbounded request is never what we want.
    if (connect.count() <= 0 || total.count() <= 0) {
        log("http: ignoring time-outs of %lld ms / %lld ms, both must be positive",
            static_cast<long long>(connect.count()), static_cast<long long>(total.count()));
        return;
    }
    connectTimeout_ = connect;
    totalTimeout_ = total;
}

} // namespace engine
