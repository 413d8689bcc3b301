#include <gtest/gtest.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"
#include "engine/render/Image.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace engine {
// Readable failure kinds in assertion messages.
void PrintTo(HttpResponse::Failure failure, std::ostream* out)
{
    static const char* const names[] = {"None", "HttpStatus", "BadUrl", "Connect", "Timeout",
                                        "Truncated", "TooLarge", "Tls", "Other", "NotPicture"};
    *out << names[static_cast<int>(failure)];
}
} // namespace engine

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using Failure = HttpResponse::Failure;
using namespace std::chrono_literals;

// Runs the accept loop of a bound server on its own thread and returns once
// it is running: stop() before that point would be lost and leave the
// thread in accept() for ever.
std::thread startListening(httplib::Server& server, int port)
{
    if (port <= 0)
        return {};  // bind failed; the test's requests fail and say so
    std::thread thread([&server] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::yield();
    return thread;
}

// A server on 127.0.0.1 with one route per way a reply can go wrong. The
// "slow" route holds its reply until the server is stopped.
class LoopbackServer {
public:
    LoopbackServer()
    {
        server_.set_keep_alive_max_count(1);
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server_.Get(R"(/echo/(.+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.matches[1].str(), "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/hello");
        });
        server_.Get("/moved-to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        // curl follows ftp redirects unless told not to.
        server_.Get("/moved-to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1:1/file");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return stopping_; });
            res.set_content("late", "text/plain");
        });
        // Announces 1000 bytes, sends 100, then drops the connection.
        server_.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
                std::string part(100, 't');
                sink.write(part.data(), part.size());
                return false;
            });
        });
        // 4096 bytes, once with a Content-Length and once chunked (no length
        // known up front, so only counting the bytes can catch it).
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'b'), "application/octet-stream");
        });
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                [](size_t offset, httplib::DataSink& sink) {
                    if (offset >= 4096) {
                        sink.done();
                        return true;
                    }
                    std::string chunk(512, 'c');
                    return sink.write(chunk.data(), chunk.size());
                });
        });
        // Bodies the test puts in place (setBody), served as they are.
        server_.Get(R"(/bytes/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            auto found = bodies_.find(req.matches[1].str());
            if (found == bodies_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(found->second, "application/octet-stream");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = startListening(server_, port_);
    }

    void setBody(const std::string& name, const std::string& body)
    {
        std::lock_guard lock(mutex_);
        bodies_[name] = body;
    }

    ~LoopbackServer()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }

    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::map<std::string, std::string> bodies_;
};

// Holds a port on 127.0.0.1 that nobody listens on: connecting is refused.
class ClosedPort {
public:
    ClosedPort()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~ClosedPort() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A self-signed certificate for 127.0.0.1 (valid for a century): nothing
// on this machine trusts it, so a verifying client must refuse the server.
constexpr const char* SELF_SIGNED_KEY = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgGRu5cizdkWNuRUEF
oulCBC9atZWQhLwphmxJPgw2gsGhRANCAAQ2mSE+uXug7WH67dl3AEbmDg5gBuLR
klZlA7ksAzcRn+zuXZAVWcRLPZta1vEo8XLwf/EB7bupd2u/3t89E/HO
-----END PRIVATE KEY-----
)";
constexpr const char* SELF_SIGNED_CERT = R"(-----BEGIN CERTIFICATE-----
MIIBjzCCATagAwIBAgIUFtplo81GJDnF2gQn1reMw6RkrJswCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIyMzEwMDYxM1oYDzIxMjYxMTI5
MTAwNjEzWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAQ2mSE+uXug7WH67dl3AEbmDg5gBuLRklZlA7ksAzcRn+zuXZAVWcRL
PZta1vEo8XLwf/EB7bupd2u/3t89E/HOo2QwYjAdBgNVHQ4EFgQU34n2JF8tpAnP
CwyC9/1hAVXtyUcwHwYDVR0jBBgwFoAU34n2JF8tpAnPCwyC9/1hAVXtyUcwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0cAMEQC
IGsFENJ9DsA3yDghkQVnw/aGyWhcCl3+H0kuVVej1ZuoAiAp9sXE8moi1xEN8hbj
DoYWt8klG6rFM42pdA6JwKz3RA==
-----END CERTIFICATE-----
)";

// An https server on 127.0.0.1 with the certificate above.
class SelfSignedServer {
public:
    SelfSignedServer()
        : server_(folder_.write("cert.pem", SELF_SIGNED_CERT).c_str(), folder_.write("key.pem", SELF_SIGNED_KEY).c_str())
    {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = startListening(server_, port_);
    }
    ~SelfSignedServer()
    {
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }
    bool isValid() const { return server_.is_valid() && port_ > 0; }
    std::string url(const std::string& path) const
    {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    testsupport::TempFolder folder_{"pf-tls"};
    httplib::SSLServer server_;
    std::thread thread_;
    int port_ = -1;
};

// What a handler saw, copied out so the test outlives the response.
struct Reply {
    std::string tag;
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string error;
    Failure failure = Failure::Other;
    HttpRequest* request = nullptr;
    // Of the decoded picture; 0 when there was none.
    int width = 0;
    int height = 0;
};

// A PNG of the given size, as a server would send it.
std::string pngBytes(int width, int height)
{
    engine::RefPtr<engine::Image> image = engine::Image::create();
    image->initWithRawData(width, height, nullptr);
    std::vector<uint8_t> bytes = image->encodePNG();
    return std::string(bytes.begin(), bytes.end());
}

class HttpClientTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        HttpClient::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
    }

    HttpClient* client() { return &HttpClient::getInstance(); }

    HttpRequest* get(const std::string& url, const std::string& tag, size_t maxBodySize = 0, int pictureSide = 0)
    {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        request->setTag(tag);
        request->setMaxBodySize(maxBodySize);
        request->setPictureReply(pictureSide);
        request->setResponseCallback([this](HttpClient*, HttpResponse* response) {
            Reply reply;
            reply.request = response->getHttpRequest();
            reply.tag = reply.request->getTag();
            reply.succeed = response->isSucceed();
            reply.code = response->getResponseCode();
            reply.body = response->getResponseDataString();
            reply.error = response->getErrorBuffer();
            reply.failure = response->getFailure();
            if (engine::Image* image = response->getImage()) {
                reply.width = image->getWidth();
                reply.height = image->getHeight();
            }
            replies_.push_back(reply);
        });
        client()->send(request);
        return request;
    }

    // Polls like the game loop until the condition holds; bounded so a lost
    // reply fails the test instead of hanging it.
    bool pollUntil(const std::function<bool()>& done)
    {
        for (int round = 0; round < 1000; ++round) {
            client()->poll();
            if (done())
                return true;
            client()->waitForActivity(10ms);
        }
        return false;
    }

    bool pollForReplies(size_t count)
    {
        return pollUntil([&] { return replies_.size() >= count; });
    }

    std::vector<Reply> replies_;
};

struct ServerCase {
    const char* path;
    bool succeed;
    long code;
    const char* body;
    Failure failure;
};

TEST_F(HttpClientTest, ServerRepliesKeepCodeAndBodyAndSucceedOnlyFor2xx)
{
    const ServerCase cases[] = {
        {"/hello", true, 200, "hello", Failure::None},
        {"/missing", false, 404, "no such page", Failure::HttpStatus},
        {"/broken", false, 500, "oops", Failure::HttpStatus},
        {"/moved", true, 200, "hello", Failure::None},
    };
    LoopbackServer server;
    for (const ServerCase& c : cases) {
        SCOPED_TRACE(c.path);
        replies_.clear();
        HttpRequest* request = get(server.url(c.path), std::string("tag") + c.path);
        ASSERT_TRUE(pollForReplies(1));
        ASSERT_EQ(replies_.size(), 1u);
        const Reply& reply = replies_[0];
        EXPECT_EQ(reply.request, request);
        EXPECT_EQ(reply.tag, std::string("tag") + c.path);
        EXPECT_EQ(reply.succeed, c.succeed);
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.body, c.body);
        EXPECT_EQ(reply.failure, c.failure);
        EXPECT_EQ(reply.error.empty(), c.succeed) << reply.error;
    }
}

TEST_F(HttpClientTest, TransportFailuresAreReportedOnceWithTheirKind)
{
    LoopbackServer server;
    ClosedPort closed;
    client()->setMaxBodySize(1024);

    const std::map<std::string, Failure> expected = {
        {"refused", Failure::Connect},
        {"slow", Failure::Timeout},
        {"truncated", Failure::Truncated},
        {"big", Failure::TooLarge},
        {"big-chunked", Failure::TooLarge},
    };
    // Settings hold for requests sent after them: only the slow one gets a
    // short time-out, so a busy machine cannot turn the others into time-outs.
    client()->setTimeouts(5000ms, 300ms);
    get(server.url("/slow"), "slow");
    client()->setTimeouts(5000ms, 20000ms);
    get("http://127.0.0.1:" + std::to_string(closed.port()) + "/hello", "refused");
    get(server.url("/truncated"), "truncated");
    get(server.url("/big"), "big");
    get(server.url("/big-chunked"), "big-chunked");

    ASSERT_TRUE(pollForReplies(expected.size()));
    // A few more frames: nothing may be answered twice.
    for (int frame = 0; frame < 5; ++frame)
        client()->poll();
    ASSERT_EQ(replies_.size(), expected.size());
    std::map<std::string, int> seen;
    for (const Reply& reply : replies_) {
        SCOPED_TRACE(reply.tag);
        ++seen[reply.tag];
        EXPECT_FALSE(reply.succeed);
        EXPECT_EQ(reply.failure, expected.at(reply.tag));
        EXPECT_FALSE(reply.error.empty());
        if (reply.failure == Failure::TooLarge) {
            EXPECT_LE(reply.body.size(), 1024u);
        }
    }
    for (const auto& [tag, failure] : expected)
        EXPECT_EQ(seen[tag], 1) << tag;
    EXPECT_EQ(client()->getPendingCount(), 0u);
}

TEST_F(HttpClientTest, ServerWithUntrustedCertificateIsRefused)
{
    SelfSignedServer server;
    ASSERT_TRUE(server.isValid());
    get(server.url("/hello"), "tls");
    ASSERT_TRUE(pollForReplies(1));
    EXPECT_FALSE(replies_[0].succeed);
    EXPECT_EQ(replies_[0].failure, Failure::Tls) << replies_[0].error;
    EXPECT_TRUE(replies_[0].body.empty());
}

TEST_F(HttpClientTest, BodyCapIsInclusive)
{
    LoopbackServer server;
    const struct {
        size_t cap;
        bool succeed;
    } cases[] = {{4096, true}, {4095, false}};
    for (const auto& c : cases) {
        for (const char* path : {"/big", "/big-chunked"}) {
            SCOPED_TRACE(std::string(path) + " cap " + std::to_string(c.cap));
            replies_.clear();
            client()->setMaxBodySize(c.cap);
            get(server.url(path), path);
            ASSERT_TRUE(pollForReplies(1));
            EXPECT_EQ(replies_[0].succeed, c.succeed) << replies_[0].error;
            if (c.succeed) {
                EXPECT_EQ(replies_[0].body.size(), 4096u);
            }
        }
    }
}

TEST_F(HttpClientTest, RequestCapBelowTheClientsWinsAndOneAboveItDoesNot)
{
    LoopbackServer server;
    const struct {
        size_t clientCap;
        size_t requestCap;
        bool succeed;
    } cases[] = {
        {8192, 4096, true}, {8192, 4095, false}, {4095, 8192, false}, {8192, 0, true}, {4095, 0, false},
    };
    for (const auto& c : cases) {
        for (const char* path : {"/big", "/big-chunked"}) {
            SCOPED_TRACE(std::string(path) + " client " + std::to_string(c.clientCap) + " request " +
                         std::to_string(c.requestCap));
            replies_.clear();
            client()->setMaxBodySize(c.clientCap);
            get(server.url(path), path, c.requestCap);
            ASSERT_TRUE(pollForReplies(1));
            EXPECT_EQ(replies_[0].succeed, c.succeed) << replies_[0].error;
            EXPECT_EQ(replies_[0].failure, c.succeed ? Failure::None : Failure::TooLarge);
        }
    }
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsUrlsAreFetchedAndOthersFailOnNextPoll)
{
    LoopbackServer server;
    const std::vector<std::string> urls = {
        "",
        "not a url",
        "/port/api/appList?type=1",
        "file:///etc/hostname",
        "ftp://127.0.0.1/file",
        "gopher://127.0.0.1/",
        "http://",
        server.url("/moved-to-file"),
        server.url("/moved-to-ftp"),
    };
    testsupport::LogCapture capture;
    for (const std::string& url : urls)
        get(url, url);
    EXPECT_TRUE(replies_.empty()) << "a handler ran inside send()";

    ASSERT_TRUE(pollForReplies(urls.size()));
    ASSERT_EQ(replies_.size(), urls.size());
    for (const Reply& reply : replies_) {
        SCOPED_TRACE(reply.tag);
        EXPECT_FALSE(reply.succeed);
        EXPECT_EQ(reply.failure, Failure::BadUrl);
        EXPECT_FALSE(reply.error.empty());
        EXPECT_TRUE(reply.body.empty()) << "read: " << reply.body;
    }
    EXPECT_TRUE(capture.contains("file:///etc/hostname"));
}

TEST_F(HttpClientTest, ManyRequestsAtOnceAreEachAnsweredOnceWithTheirOwnTag)
{
    LoopbackServer server;
    const int count = 24;
    for (int i = 0; i < count; ++i) {
        std::string tag = "icon_" + std::to_string(i);
        get(server.url("/echo/" + tag), tag);
    }
    ASSERT_TRUE(pollForReplies(count));
    for (int frame = 0; frame < 5; ++frame)
        client()->poll();
    ASSERT_EQ(replies_.size(), static_cast<size_t>(count));
    std::map<std::string, int> answered;
    for (const Reply& reply : replies_) {
        EXPECT_TRUE(reply.succeed) << reply.tag << ": " << reply.error;
        EXPECT_EQ(reply.body, reply.tag);
        ++answered[reply.tag];
    }
    EXPECT_EQ(answered.size(), static_cast<size_t>(count));
    for (const auto& [tag, times] : answered)
        EXPECT_EQ(times, 1) << tag;
}

TEST_F(HttpClientTest, RequestStaysAliveUntilAnsweredThenIsReleased)
{
    LoopbackServer server;
    HttpRequest* request = get(server.url("/hello"), "kept");
    request->retain();
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_GT(request->getReferenceCount(), 1u);  // the client holds it past the drain
    ASSERT_TRUE(pollForReplies(1));
    EXPECT_EQ(request->getReferenceCount(), 1u);
    request->release();
}

TEST_F(HttpClientTest, HandlerCanRetryAndEachPollDeliversOnlyWhatWasReady)
{
    // Retrying at once from the failure handler (as the app lists do) must
    // not loop inside one poll().
    int failures = 0;
    std::function<void()> sendBad;
    sendBad = [&] {
        HttpRequest* request = HttpRequest::create();
        request->setUrl("ftp://127.0.0.1/");
        request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
            EXPECT_FALSE(response->isSucceed());
            if (++failures < 50)  // bounded, so a client that loops fails instead of hanging
                sendBad();
        });
        client()->send(request);
    };
    sendBad();
    for (int frame = 1; frame <= 3; ++frame) {
        client()->poll();
        EXPECT_EQ(failures, frame);
    }

    // A handler that sends a new request to the server gets its reply too.
    client()->cancelAll();
    LoopbackServer server;
    HttpRequest* first = HttpRequest::create();
    first->setUrl(server.url("/hello"));
    first->setResponseCallback([&](HttpClient* sender, HttpResponse*) {
        EXPECT_EQ(sender, client());
        get(server.url("/echo/second"), "second");
    });
    client()->send(first);
    ASSERT_TRUE(pollForReplies(1));
    EXPECT_EQ(replies_[0].body, "second");
    EXPECT_EQ(failures, 3);
}

TEST_F(HttpClientTest, CancelAllFromHandlerDropsEveryOtherPendingReply)
{
    LoopbackServer server;
    int first = 0;
    HttpRequest* canceller = HttpRequest::create();
    canceller->setUrl("bad url");
    canceller->setResponseCallback([&](HttpClient* sender, HttpResponse*) {
        ++first;
        sender->cancelAll();
    });
    client()->send(canceller);
    get("another bad url", "ready in the same poll");
    get(server.url("/slow"), "in flight");
    get(server.url("/hello"), "also in flight");
    EXPECT_EQ(client()->getPendingCount(), 4u);

    client()->poll();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(client()->getPendingCount(), 0u);
    for (int frame = 0; frame < 20; ++frame) {
        client()->poll();
        client()->waitForActivity(5ms);
    }
    EXPECT_TRUE(replies_.empty());

    // The client is still usable afterwards.
    get(server.url("/hello"), "after");
    ASSERT_TRUE(pollForReplies(1));
    EXPECT_EQ(replies_[0].tag, "after");
    EXPECT_TRUE(replies_[0].succeed);
}

TEST_F(HttpClientTest, DestroyingTheClientWithRequestsInFlightRunsNoHandler)
{
    LoopbackServer server;
    get(server.url("/slow"), "slow");
    client()->poll();
    get(server.url("/slow"), "slow again");
    get("bad", "failed, not yet delivered");
    HttpClient::destroyInstance();
    EXPECT_TRUE(replies_.empty());
    // A fresh client starts clean.
    EXPECT_EQ(client()->getPendingCount(), 0u);
}

// A picture reply is decoded by the client's worker: the loop's thread, which
// polls and runs the handlers, decodes nothing itself, and a body that is no
// picture within the limit comes back as a failure saying why.
TEST_F(HttpClientTest, PictureRepliesAreDecodedOffTheLoopAndRefusedWithTheirReason)
{
    struct Case {
        const char* path;
        Failure failure;
        int width, height;
        const char* reason;  // part of the error text
    };
    const std::string small = pngBytes(3, 2);
    const Case cases[] = {
        {"/bytes/small", Failure::None, 3, 2, ""},
        {"/bytes/text", Failure::NotPicture, 0, 0, "not a PNG or JPEG"},
        {"/bytes/cut", Failure::NotPicture, 0, 0, "could not be decoded"},
        {"/bytes/wide", Failure::NotPicture, 0, 0, "70 x 2 is over 64 x 64"},
        {"/missing", Failure::HttpStatus, 0, 0, "404"},
    };
    LoopbackServer server;
    server.setBody("small", small);
    server.setBody("text", "hello, not a picture");
    server.setBody("cut", small.substr(0, 40));  // the header, then nothing
    server.setBody("wide", pngBytes(70, 2));

    const uint64_t decodedHere = engine::Image::getDecodeCountOnThisThread();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        replies_.clear();
        get(server.url(c.path), c.path, 0, 64);
        ASSERT_TRUE(pollForReplies(1));
        const Reply& reply = replies_[0];
        EXPECT_EQ(reply.failure, c.failure);
        EXPECT_EQ(reply.width, c.width);
        EXPECT_EQ(reply.height, c.height);
        EXPECT_NE(reply.error.find(c.reason), std::string::npos) << reply.error;
    }
    // The 404 was not handed to the decoder; the rest were, on the worker.
    EXPECT_EQ(client()->getPictureDecodeCount(), 4u);
    EXPECT_EQ(engine::Image::getDecodeCountOnThisThread(), decodedHere);
    // The bytes stay with a decoded reply, and a request that asks for no
    // picture gets the bytes alone.
    replies_.clear();
    get(server.url("/bytes/small"), "picture", 0, 64);
    get(server.url("/bytes/small"), "bytes");
    ASSERT_TRUE(pollForReplies(2));
    for (const Reply& reply : replies_) {
        SCOPED_TRACE(reply.tag);
        EXPECT_TRUE(reply.succeed);
        EXPECT_EQ(reply.body, small);
        EXPECT_EQ(reply.width, reply.tag == "picture" ? 3 : 0);
    }
    EXPECT_EQ(client()->getPictureDecodeCount(), 5u);
}

// A picture handed to the worker and then cancelled, or left behind by a
// client that goes, never reaches its handler (and nothing leaks).
TEST_F(HttpClientTest, PictureCancelledWhileDecodingIsNeverDelivered)
{
    LoopbackServer server;
    server.setBody("big", pngBytes(512, 512));
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "client destroyed" : "cancelAll");
        replies_.clear();
        get(server.url("/bytes/big"), "big", 0, 1024);
        // The poll that hands a picture over never delivers it too.
        ASSERT_TRUE(pollUntil([&] { return client()->getDecodingCount() == 1; }));
        EXPECT_TRUE(replies_.empty());
        EXPECT_EQ(client()->getPendingCount(), 1u);
        if (destroy)
            HttpClient::destroyInstance();
        else
            client()->cancelAll();
        EXPECT_EQ(client()->getPendingCount(), 0u);
        for (int frame = 0; frame < 20; ++frame) {
            client()->poll();
            client()->waitForActivity(5ms);
        }
        EXPECT_TRUE(replies_.empty());
        // The client (or its successor) still decodes.
        get(server.url("/bytes/big"), "again", 0, 1024);
        ASSERT_TRUE(pollForReplies(1));
        EXPECT_EQ(replies_[0].width, 512);
    }
}

TEST_F(HttpClientTest, NonPositiveTimeoutsAreRefused)
{
    testsupport::LogCapture capture;
    client()->setTimeouts(500ms, 1000ms);
    client()->setTimeouts(0ms, 1000ms);
    client()->setTimeouts(500ms, -1ms);
    EXPECT_EQ(client()->getConnectTimeout(), 500ms);
    EXPECT_EQ(client()->getTotalTimeout(), 1000ms);
    EXPECT_TRUE(capture.contains("time-outs"));
}

} // namespace
