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

// One request on its way: the easy handle, the body collected so far and
// what curl said about it.
struct HttpClient::Transfer {
    RefPtr<HttpRequest> request;
    RefPtr<HttpResponse> response;
    CURL* easy = nullptr;
    std::uint64_t sequence = 0;
    std::size_t maxBody = 0;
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
        std::vector<char>& body = self->response->mutableData();
        if (bytes > self->maxBody - body.size()) {
            self->overCap = true;
            return 0;  // makes curl abort with a write error
        }
        body.insert(body.end(), data, data + bytes);
        return bytes;
    }
};

// Decodes picture bodies on one thread of its own, in the order they were
// handed in. It sees only bytes and a size limit and gives back an image or
// a reason, so no Ref it touches is ever shared with the loop. Each finished
// picture wakes a loop blocked in waitForActivity().
class HttpClient::PictureWorker {
public:
    struct Done {
        std::uint64_t sequence = 0;
        std::vector<char> body;
        RefPtr<Image> image;
        std::string error;
    };

    explicit PictureWorker(CURLM* multi) : multi_(multi), thread_([this] { run(); }) {}

    ~PictureWorker()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            jobs_.clear();
        }
        workAvailable_.notify_all();
        thread_.join();
        // The thread is gone: what it left is the loop's alone.
        done_.clear();
    }

    PictureWorker(const PictureWorker&) = delete;
    PictureWorker& operator=(const PictureWorker&) = delete;

    void add(std::uint64_t sequence, std::vector<char>&& body, int maxSide)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back({sequence, std::move(body), maxSide});
        }
        workAvailable_.notify_one();
    }

    // The pictures finished since the last call, in the order they finished.
    std::deque<Done> take()
    {
        std::deque<Done> out;
        std::lock_guard<std::mutex> lock(mutex_);
        out.swap(done_);
        return out;
    }

    bool hasDone() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return !done_.empty();
    }

    // Forgets the pictures not yet started; one being decoded is still
    // handed back, and the client drops it.
    void dropQueued()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.clear();
    }

    std::uint64_t getDecodeCount() const { return decodes_.load(); }

private:
    struct Job {
        std::uint64_t sequence;
        std::vector<char> body;
        int maxSide;
    };

    void run()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            workAvailable_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                return;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            Done done;
            done.sequence = job.sequence;
            done.image = Image::decodeWithin(reinterpret_cast<const uint8_t*>(job.body.data()), job.body.size(),
                                             job.maxSide, done.error);
            done.body = std::move(job.body);
            ++decodes_;
            lock.lock();
            done_.push_back(std::move(done));
            if (multi_)
                curl_multi_wakeup(multi_);
        }
    }

    CURLM* multi_;
    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::deque<Job> jobs_;
    std::deque<Done> done_;
    bool stopping_ = false;
    std::atomic<std::uint64_t> decodes_{0};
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
    multi_ = curl_multi_init();
    if (!multi_) {
        log("http: curl_multi_init failed, every request will fail");
        return;
    }
    // Extra transfers to one server queue instead of opening a socket each.
    curl_multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, MAX_CONNECTIONS_PER_HOST);
}

HttpClient::~HttpClient()
{
    cancelAll();
    // Joined before the multi handle goes: the worker wakes it.
    pictures_.reset();
    if (multi_)
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
    if (globalInitDone_)
        curl_global_cleanup();
}

std::unique_ptr<HttpClient::Transfer> HttpClient::makeTransfer(HttpRequest* request)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->response = RefPtr<HttpResponse>(new HttpResponse(request));
    transfer->response->release();  // the RefPtr holds the only reference
    transfer->sequence = nextSequence_++;
    transfer->maxBody = maxBodySize_;
    if (request->getMaxBodySize() > 0 && request->getMaxBodySize() < maxBodySize_)
        transfer->maxBody = request->getMaxBodySize();
    return transfer;
}

bool HttpClient::configure(Transfer& transfer)
{
    CURL* easy = transfer.easy;
    bool ok = true;
    auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_easy_setopt(easy, CURLOPT_URL, transfer.request->getUrl().c_str()));
    set(curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L));
    set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout_.count())));
    set(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout_.count())));
    set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBody)));
    set(curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""));
    set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write));
    set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer));
    set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer));
    return ok;
}

void HttpClient::send(HttpRequest* request)
{
    if (!request) {
        log("http: send() without a request");
        return;
    }
    std::unique_ptr<Transfer> transfer = makeTransfer(request);
    const std::string& url = request->getUrl();

    std::string why;
    if (!checkUrl(url, why)) {
        log("http: refusing URL \"%s\": %s", url.c_str(), why.c_str());
        transfer->response->setResult(HttpResponse::Failure::BadUrl, 0, "bad URL: " + why);
        finished_.push_back(std::move(transfer));
        return;
    }
    if (!multi_ || !(transfer->easy = curl_easy_init()) || !configure(*transfer)) {
        transfer->response->setResult(HttpResponse::Failure::Other, 0, "could not set up the transfer");
        finished_.push_back(std::move(transfer));
        return;
    }
    CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(multi_), transfer->easy);
    if (added != CURLM_OK) {
        transfer->response->setResult(HttpResponse::Failure::Other, 0, curl_multi_strerror(added));
        finished_.push_back(std::move(transfer));
        return;
    }
    void* key = transfer->easy;
    active_.emplace(key, std::move(transfer));
}

void HttpClient::finish(Transfer& transfer, int curlCode)
{
    auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);

    HttpResponse::Failure failure = failureFor(code);
    if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED)
        failure = HttpResponse::Failure::TooLarge;
    if (failure == HttpResponse::Failure::None && (status < 200 || status > 299))
        failure = HttpResponse::Failure::HttpStatus;

    std::string text;
    if (failure == HttpResponse::Failure::TooLarge)
        text = "body larger than " + std::to_string(transfer.maxBody) + " bytes";
    else if (failure == HttpResponse::Failure::HttpStatus)
        text = "HTTP status " + std::to_string(status);
    else if (failure != HttpResponse::Failure::None)
        text = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(code);
    transfer.response->setResult(failure, status, std::move(text));
    if (failure == HttpResponse::Failure::TooLarge)
        transfer.response->mutableData().clear();
}

void HttpClient::collectFinished()
{
    if (!multi_)
        return;
    // Pictures that came back first: one handed over below is delivered on
    // a later poll at the earliest, so it is never half in either state.
    collectDecoded();
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    CURLMcode performed = curl_multi_perform(multi, &running);
    if (performed != CURLM_OK)
        log("http: curl_multi_perform: %s", curl_multi_strerror(performed));

    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        auto found = active_.find(message->easy_handle);
        if (found == active_.end())
            continue;
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        active_.erase(found);
        curl_multi_remove_handle(multi, transfer->easy);
        finish(*transfer, message->data.result);
        if (!startDecoding(transfer))
            finished_.push_back(std::move(transfer));
    }
}

bool HttpClient::startDecoding(std::unique_ptr<Transfer>& transfer)
{
    const int maxSide = transfer->request->getPictureMaxSide();
    if (maxSide <= 0 || !transfer->response->isSucceed())
        return false;
    if (!pictures_)
        pictures_ = std::make_unique<PictureWorker>(static_cast<CURLM*>(multi_));
    pictures_->add(transfer->sequence, std::move(transfer->response->mutableData()), maxSide);
    transfer->response->mutableData().clear();  // moved-from: make it plainly empty
    const std::uint64_t sequence = transfer->sequence;
    decoding_.emplace(sequence, std::move(transfer));
    return true;
}

void HttpClient::collectDecoded()
{
    if (!pictures_)
        return;
    for (PictureWorker::Done& done : pictures_->take()) {
        auto found = decoding_.find(done.sequence);
        if (found == decoding_.end())
            continue;  // cancelled while it was decoded
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        decoding_.erase(found);
        HttpResponse& response = *transfer->response;
        response.mutableData() = std::move(done.body);
        if (done.image)
            response.image_ = std::move(done.image);
        else
            response.setResult(HttpResponse::Failure::NotPicture, response.getResponseCode(), std::move(done.error));
        finished_.push_back(std::move(transfer));
    }
}

void HttpClient::deliver(Transfer& transfer)
{
    // Local strong references: the handler may cancel or send, which must
    // not pull the request or its reply out from under it.
    RefPtr<HttpRequest> request = transfer.request;
    RefPtr<HttpResponse> response = transfer.response;
    if (const auto& callback = request->getResponseCallback())
        callback(this, response.get());
}

void HttpClient::poll()
{
    collectFinished();

    // Only replies that were ready now: a handler that sends again gets its
    // answer on a later frame, so a retry loop cannot spin inside one poll.
    const std::uint64_t limit = nextSequence_;
    while (!finished_.empty() && finished_.front()->sequence < limit) {
        std::unique_ptr<Transfer> transfer = std::move(finished_.front());
        finished_.pop_front();
        deliver(*transfer);
    }
}

void HttpClient::waitForActivity(std::chrono::milliseconds timeout)
{
    if (!multi_ || !finished_.empty())
        return;
    int events = 0;
    if (decoding_.empty()) {
        // Returns at once when no transfer is under way.
        curl_multi_wait(static_cast<CURLM*>(multi_), nullptr, 0, static_cast<int>(timeout.count()), &events);
        return;
    }
    if (pictures_->hasDone())
        return;
    // Waits even with no transfer left, until the worker's wake-up; one
    // sent since the check above is not lost, it ends this wait at once.
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, static_cast<int>(timeout.count()), &events);
}

void HttpClient::cancelAll()
{
    if (multi_) {
        for (auto& [easy, transfer] : active_)
            curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
    }
    // Moved out first: releasing a request may run destructors of handler
    // captures, and those must see a client that is already empty.
    if (pictures_)
        pictures_->dropQueued();
    auto active = std::move(active_);
    auto finished = std::move(finished_);
    auto decoding = std::move(decoding_);
    active_.clear();
    finished_.clear();
    decoding_.clear();
}

std::size_t HttpClient::getPendingCount() const
{
    return active_.size() + decoding_.size() + finished_.size();
}

std::uint64_t HttpClient::getPictureDecodeCount() const
{
    return pictures_ ? pictures_->getDecodeCount() : 0;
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
