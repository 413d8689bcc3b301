// The sample promotion server seen through the game's own HTTP client: the
// routes serve the generated content in the shapes the game reads, and each
// fault switch breaks the reply in its own way.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <chrono>
#include <set>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"
#include "engine/render/Image.h"
#include "tests/support/PromotionLoopback.h"

namespace {

using engine::HttpResponse;
using Failure = HttpResponse::Failure;
using Fault = PromotionServer::Fault;
using Scope = PromotionServer::Scope;
using testsupport::PromotionLoopback;

// Each fixture test sends real HTTP requests to a loopback promotion server and checks what the
// engine's client reports back. The fixture's get() turns the client's callback into a blocking
// call, so a test reads as a plain series of requests and checks. Tests of broken replies set a
// fault on the server first, and it stays in force for later requests until another is set. Reply
// copies the outcome into plain values that outlast the response object.
struct Reply {
    bool done = false;
    // Starts as Other so that a reply that never arrives cannot pass a check for Failure::None.
    Failure failure = Failure::Other;
    long code = 0;
    std::string body;
    std::string error;
};

class PromotionServerTest : public testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the client goes while the server still
    // exists. Dropping the client also keeps time-outs set by one test out of the next.
    void TearDown() override
    {
        engine::HttpClient::destroyInstance();
        engine::AutoreleasePool::getInstance().clear();
    }

    // Waits for the reply up to `limit`, which must outlast the client's own time-outs.
    Reply get(const std::string& url, std::chrono::milliseconds limit = std::chrono::milliseconds(20000))
    {
        // Shared with the callback: if the wait below gives up, a late reply still writes to live
        // memory and not to a dead stack frame.
        auto reply = std::make_shared<Reply>();
        engine::HttpRequest* request = engine::HttpRequest::create();
        request->setUrl(url);
        request->setResponseCallback([reply](engine::HttpClient*, HttpResponse* response) {
            reply->done = true;
            reply->failure = response->getFailure();
            reply->code = response->getResponseCode();
            reply->body = response->getResponseDataString();
            reply->error = response->getErrorBuffer();
        });
        engine::HttpClient::getInstance().send(request);
        // EXPECT and not ASSERT, because ASSERT needs a function returning void. After a failed
        // wait the caller goes on with the default Reply.
        EXPECT_TRUE(PromotionLoopback::waitForHttp([&reply] { return reply->done; }, limit)) << url;
        return *reply;
    }

    std::string url(const std::string& pathAndQuery) { return loopback.server().getBaseUrl() + pathAndQuery; }

    PromotionLoopback loopback;
};

// The order matters: the list test pairs these by index with its expected sizes, and the fault
// cases pick entries by index.
const char* const kListQueries[] = {"/port/api/appList?type=1&source_id=4", "/port/api/appList?type=2&source_id=4",
                                    "/port/api/appList?type=5&source_id=4"};
constexpr const char* kPolicyQuery = "/port/api/protocal?p_type=1";

TEST_F(PromotionServerTest, ListsHoldAppsWhoseIconsAreServedAndDecode)
{
    // Expected app counts in the order of kListQueries. They add up to 44 entries, yet only 24
    // different icons are expected below, so the lists must share icons.
    const size_t sizes[] = {8, 12, 24};
    std::set<std::string> icons;
    for (size_t list = 0; list < 3; ++list) {
        SCOPED_TRACE(kListQueries[list]);
        Reply reply = get(url(kListQueries[list]));
        ASSERT_EQ(reply.failure, Failure::None) << reply.error;
        rapidjson::Document json;
        json.Parse(reply.body.c_str());
        // The type checks come before each lookup because rapidjson's operator[] asserts on a
        // value that is not an object.
        ASSERT_TRUE(json.IsObject());
        ASSERT_TRUE(json["data"].IsObject());
        const auto& apps = json["data"]["apps"];
        ASSERT_TRUE(apps.IsArray());
        EXPECT_EQ(apps.Size(), sizes[list]);
        for (const auto& app : apps.GetArray()) {
            ASSERT_TRUE(app["app_id"].IsInt());
            for (const char* member : {"app_name", "app_link", "app_image", "ac_image1", "ac_image2"})
                ASSERT_TRUE(app[member].IsString()) << member;
            // The game takes the package name from after the first "=", so "store?id=org.kite"
            // gives "org.kite"; without "=" it would use the whole link.
            EXPECT_NE(std::string(app["app_link"].GetString()).find('='), std::string::npos);
            const std::string image = app["app_image"].GetString();
            // rfind with position 0 tests only the start of the string. The address must be
            // complete, since it is passed to get() unchanged further down.
            EXPECT_EQ(image.rfind(loopback.server().getBaseUrl() + "/icons/", 0), 0u) << image;
            icons.insert(image);
        }
    }
    EXPECT_EQ(icons.size(), 24u);
    std::set<std::string> iconBytes;
    for (const std::string& icon : icons) {
        Reply reply = get(icon);
        ASSERT_EQ(reply.failure, Failure::None) << icon;
        engine::RefPtr<engine::Image> image(
            engine::Image::createWithImageData(reinterpret_cast<const uint8_t*>(reply.body.data()), reply.body.size()));
        ASSERT_TRUE(image) << icon;
        EXPECT_EQ(image->getWidth(), 192);
        iconBytes.insert(reply.body);
    }
    EXPECT_EQ(iconBytes.size(), 24u); // no two icons alike
    // The set holds each icon address once and the loop fetches each once, so the server must have
    // counted exactly 24.
    EXPECT_EQ(loopback.server().getRequestCount(PromotionServer::Route::Icon), 24);
}

TEST_F(PromotionServerTest, PolicyIsAnObjectWithDataHoldingTheText)
{
    Reply reply = get(url(kPolicyQuery));
    ASSERT_EQ(reply.failure, Failure::None);
    rapidjson::Document json;
    json.Parse(reply.body.c_str());
    // The && order guards the lookups: each operator[] runs only once its parent is known to be an
    // object.
    ASSERT_TRUE(json.IsObject() && json["data"].IsObject() && json["data"]["p_content"].IsString());
    const std::string text = json["data"]["p_content"].GetString();
    EXPECT_NE(text.find("</p>"), std::string::npos);
    EXPECT_NE(text.find("<br/>"), std::string::npos);
    EXPECT_NE(text.find("&nbsp;"), std::string::npos);
}

TEST_F(PromotionServerTest, OtherQueriesAndPathsAreNotFound)
{
    // Covers unknown, wrong and absent parameters, an unknown icon, and paths that climb out of
    // the icons folder: plainly, percent-encoded and from behind a real icon name. The content
    // folder's own layout, such as /lists/xin.json, must not be reachable either.
    for (const char* path :
         {"/port/api/appList?type=3&source_id=4", "/port/api/appList?type=1&source_id=5", "/port/api/appList?type=1",
          "/port/api/protocal?p_type=2", "/port/api/protocal", "/icons/nosuchapp.png", "/icons/../lists/xin.json",
          "/icons/%2e%2e/lists/xin.json", "/icons/cakeshop.png/../../policy/protocal.json", "/lists/xin.json", "/"}) {
        Reply reply = get(url(path));
        EXPECT_EQ(reply.code, 404) << path;
        EXPECT_EQ(reply.body.find("apps"), std::string::npos) << path;
    }
}

TEST_F(PromotionServerTest, EachFaultBreaksTheReplyItsOwnWay)
{
    // Only the stalled reply is meant to run out of time, and it gets a short
    // time-out so the test stays quick. Every other case gets one far beyond
    // any delay a loaded machine could add, so none of them can fail by
    // timing out instead of the way its fault breaks the reply.
    using std::chrono::milliseconds;
    const milliseconds stallTimeout(400);
    const milliseconds generousTimeout(120000);
    // 150 s in all, longer than the client's 120 s, so a time-out is reported by the client as a
    // Failure before get() stops waiting.
    const milliseconds waitLimit = generousTimeout + milliseconds(30000);
    // Rows with Failure::None are faults the transport cannot notice; their damage is in the body
    // and is checked in the switch below.
    const struct {
        Fault fault;
        const char* path;
        Failure failure;
    } cases[] = {
        {Fault::RefuseConnection, kPolicyQuery, Failure::Connect},
        {Fault::Http500, kListQueries[0], Failure::HttpStatus},
        {Fault::Stall, kPolicyQuery, Failure::Timeout},
        {Fault::TruncatedBody, kListQueries[1], Failure::Truncated},
        {Fault::MalformedJson, kListQueries[2], Failure::None},
        {Fault::WrongShapeJson, kPolicyQuery, Failure::None},
        {Fault::HugeBody, kPolicyQuery, Failure::TooLarge},
        {Fault::IconNotImage, "/icons/cakeshop.png", Failure::None},
        {Fault::IconHuge, "/icons/cakeshop.png", Failure::None},
        {Fault::RedirectNonHttp, kPolicyQuery, Failure::BadUrl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(PromotionServer::faultName(c.fault));
        const milliseconds total = c.fault == Fault::Stall ? stallTimeout : generousTimeout;
        // Set on every pass because the client lives through the whole loop; otherwise the 400 ms
        // for Stall would carry over to the cases after it.
        engine::HttpClient::getInstance().setTimeouts(generousTimeout, total);
        loopback.server().setFault(c.fault);
        Reply reply = get(url(c.path), waitLimit);
        EXPECT_EQ(reply.failure, c.failure) << reply.error;
        rapidjson::Document json;
        switch (c.fault) {
        case Fault::Http500: EXPECT_EQ(reply.code, 500); break;
        case Fault::MalformedJson:
            json.Parse(reply.body.c_str());
            EXPECT_TRUE(json.HasParseError());
            break;
        case Fault::WrongShapeJson:
            json.Parse(reply.body.c_str());
            ASSERT_FALSE(json.HasParseError());
            // The reply must be valid JSON that still lacks an object under "data"; both [] and
            // {"data":[]} would satisfy this.
            EXPECT_FALSE(json.IsObject() && json.HasMember("data") && json["data"].IsObject());
            break;
        case Fault::IconNotImage:
            EXPECT_FALSE(engine::RefPtr<engine::Image>(engine::Image::createWithImageData(
                reinterpret_cast<const uint8_t*>(reply.body.data()), reply.body.size())));
            break;
        case Fault::IconHuge: {
            // A real PNG whose header says 20000 x 20000, small on the wire.
            ASSERT_GT(reply.body.size(), 24u);
            EXPECT_EQ(reply.body.substr(1, 3), "PNG");
            // Reads a big-endian 32-bit number. The uint8_t casts stop bytes of 0x80 and above
            // from being sign-extended. For 20000 the bytes are 00 00 4E 20: 0x4E << 8 is 19968,
            // plus 0x20 (32) makes 20000.
            auto word = [&](size_t at) {
                return (unsigned(uint8_t(reply.body[at])) << 24) | (unsigned(uint8_t(reply.body[at + 1])) << 16) |
                       (unsigned(uint8_t(reply.body[at + 2])) << 8) | unsigned(uint8_t(reply.body[at + 3]));
            };
            // A PNG has an 8-byte signature, then a 4-byte chunk length and the 4-byte type IHDR,
            // which puts the width at offset 16 and the height at 20.
            EXPECT_EQ(word(16), 20000u);
            EXPECT_EQ(word(20), 20000u);
            EXPECT_LT(reply.body.size(), 1024u * 1024u);
            // The decoder has to refuse on the declared size: at four bytes a pixel, 20000 x 20000
            // would need 1.6 GB.
            EXPECT_FALSE(engine::RefPtr<engine::Image>(engine::Image::createWithImageData(
                reinterpret_cast<const uint8_t*>(reply.body.data()), reply.body.size())));
            break;
        }
        case Fault::RedirectNonHttp: EXPECT_EQ(reply.body.find("root:"), std::string::npos); break;
        default: break;
        }
    }
    // Back to normal on the same port, also after refusing.
    loopback.server().setFault(Fault::None);
    // The client still has the 120 s time-outs from the last case, so the default 20 s limit of
    // get() would be too short here.
    EXPECT_EQ(get(url(kPolicyQuery), waitLimit).failure, Failure::None);
}

TEST_F(PromotionServerTest, AScopedFaultLeavesTheOtherRoutesAlone)
{
    loopback.server().setFault(Fault::Http500, Scope::Lists);
    EXPECT_EQ(get(url(kListQueries[0])).code, 500);
    EXPECT_EQ(get(url(kPolicyQuery)).failure, Failure::None);
    EXPECT_EQ(get(url("/icons/cakeshop.png")).failure, Failure::None);
    // Icon faults hit icons whatever the scope.
    loopback.server().setFault(Fault::IconNotImage, Scope::Policy);
    // "<html>" marks the body that replaces an icon. The policy must not contain it although the
    // scope names the policy, and the icon must.
    EXPECT_EQ(get(url(kPolicyQuery)).body.find("<html>"), std::string::npos);
    EXPECT_NE(get(url("/icons/cakeshop.png")).body.find("<html>"), std::string::npos);
}

TEST_F(PromotionServerTest, StartFailsOnAFolderWithoutTheContent)
{
    PromotionServer other;
    std::string error;
    // Port 0 lets the system pick a free port, so a port clash cannot be the cause of this
    // failure.
    EXPECT_FALSE(other.start("/nonexistent/promotion-content", 0, error));
    EXPECT_NE(error.find("is missing"), std::string::npos) << error;
    EXPECT_FALSE(other.isRunning());
    // Nor does a port another server listens on.
    EXPECT_FALSE(other.start(PromotionLoopback::contentFolder(), loopback.server().getPort(), error));
    // The string still held the first message before this call, so finding the new text shows that
    // the second failure reported its own cause.
    EXPECT_NE(error.find("cannot listen"), std::string::npos) << error;
}

TEST(PromotionServerFaultNamesTest, EveryNameReadsBack)
{
    // The list is written by hand; a new Fault is covered only once it is added here.
    for (Fault fault : {Fault::None, Fault::RefuseConnection, Fault::Http500, Fault::Stall, Fault::TruncatedBody,
                        Fault::MalformedJson, Fault::WrongShapeJson, Fault::HugeBody, Fault::IconNotImage,
                        Fault::IconHuge, Fault::RedirectNonHttp}) {
        Fault read = Fault::None;
        ASSERT_TRUE(PromotionServer::parseFault(PromotionServer::faultName(fault), read));
        EXPECT_EQ(read, fault);
    }
    // Left unset because the value is not read after a refused name.
    Fault unused;
    EXPECT_FALSE(PromotionServer::parseFault("slow", unused));
}

} // namespace
