// The policy text over a real loopback connection to the sample promotion
// server, and every way that server can let the request down: the game goes
// on, the text stays empty, one line is logged per failed try, and the next
// try waits 1 s, then 2, 4, ... up to 60 s.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/http/HttpClient.h"
#include "engine/http/HttpRequest.h"
#include "host/KeloSDKManager.h"
#include "host/PromotionAddress.h"
#include "privacy/YinSiZhengCeManager.h"
#include "tests/support/GameTestFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PromotionLoopback.h"

namespace {

using Fault = PromotionServer::Fault;
using testsupport::PromotionLoopback;

class YinSiZhengCeNetworkTest : public testsupport::GameTestFixture {
protected:
    void SetUp() override
    {
        GameTestFixture::SetUp();
        runEmptyScene();
    }
    void TearDown() override
    {
        PromotionAddress::set("");
        GameTestFixture::TearDown();
    }

    static YinSiZhengCeManager* manager() { return YinSiZhengCeManager::getInstance(); }
    static bool answered()
    {
        return PromotionLoopback::waitForHttp([] { return !manager()->isRequestPending(); });
    }
    int failLines() const
    {
        int count = 0;
        for (const std::string& line : log.lines())
            count += line.find("http fail: ") != std::string::npos;
        return count;
    }
    // Game time in frames; each frame first lets any request under way be
    // answered, so the count of tries does not depend on the machine's speed.
    void play(double seconds)
    {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(answered());
            advanceFrames(1);
        }
    }

    testsupport::LogCapture log;
};

TEST_F(YinSiZhengCeNetworkTest, TheSamplePolicyArrivesAsPlainLines)
{
    PromotionLoopback loopback;
    manager()->addYinSiHttp();
    ASSERT_TRUE(answered());
    const std::string text = manager()->getYinSiNeiRong();
    EXPECT_EQ(text.rfind("Privacy Policy of Pan Feast\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n2. Advertising\nThe game shows advertising."), std::string::npos) << text;
    EXPECT_NE(text.find("from the device. If you have a question"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 33), "Thank you for playing Pan Feast!\n");
    EXPECT_EQ(text.find('<'), std::string::npos);
    EXPECT_EQ(text.find('&'), std::string::npos);
    EXPECT_TRUE(log.contains("http yinsizhengce neirong:<p><strong>Privacy Policy"));
    EXPECT_EQ(failLines(), 0);
    EXPECT_EQ(manager()->getRetryWait(), 0);
    EXPECT_EQ(loopback.server().getRequestCount(PromotionServer::Route::Policy), 1);
}

TEST_F(YinSiZhengCeNetworkTest, EveryFaultLeavesTheTextEmptyLogsOneLineAndTheNextTryBringsIt)
{
    const struct {
        Fault fault;
        const char* logged; // part of the one failure line
    } cases[] = {
        {Fault::RefuseConnection, "http fail: "},
        {Fault::Http500, "http fail: HTTP status 500"},
        {Fault::Stall, "http fail: "},
        {Fault::TruncatedBody, "http fail: "},
        {Fault::MalformedJson, "http fail: policy reply is not a JSON object"},
        {Fault::WrongShapeJson, "http fail: policy reply is not a JSON object"},
        {Fault::HugeBody, "http fail: body larger than 1048576 bytes"},
        {Fault::RedirectNonHttp, "http fail: "},
    };
    PromotionLoopback loopback;
    // A stalled reply outlasts this; the game's default is 30 s.
    engine::HttpClient::getInstance().setTimeouts(std::chrono::milliseconds(2000), std::chrono::milliseconds(400));
    for (const auto& c : cases) {
        SCOPED_TRACE(PromotionServer::faultName(c.fault));
        YinSiZhengCeManager::destroyInstance();
        log.clear();
        loopback.server().setFault(c.fault, PromotionServer::Scope::Policy);

        manager()->addYinSiHttp();
        ASSERT_TRUE(answered());
        EXPECT_EQ(manager()->getYinSiNeiRong(), "");
        EXPECT_EQ(failLines(), 1);
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_TRUE(log.contains("next try in 1 s"));
        EXPECT_EQ(manager()->getRetryWait(), YinSiZhengCeManager::kFirstRetryDelay);

        // Asking again while the retry waits sends nothing.
        manager()->addYinSiHttp();
        play(0.5);
        EXPECT_EQ(manager()->getRequestCount(), 1);
        EXPECT_EQ(failLines(), 1);

        // The server mends; the retry after 1 s brings the text.
        loopback.server().setFault(Fault::None);
        play(0.6);
        ASSERT_TRUE(answered());
        EXPECT_EQ(manager()->getRequestCount(), 2);
        EXPECT_EQ(manager()->getYinSiNeiRong().rfind("Privacy Policy of Pan Feast\n", 0), 0u);
        EXPECT_EQ(failLines(), 1);
    }
}

TEST_F(YinSiZhengCeNetworkTest, IconFaultsDoNotTouchThePolicy)
{
    PromotionLoopback loopback;
    for (Fault fault : {Fault::IconNotImage, Fault::IconHuge}) {
        YinSiZhengCeManager::destroyInstance();
        loopback.server().setFault(fault);
        manager()->addYinSiHttp();
        ASSERT_TRUE(answered());
        EXPECT_NE(manager()->getYinSiNeiRong(), "") << PromotionServer::faultName(fault);
    }
}

TEST_F(YinSiZhengCeNetworkTest, WithoutAServerTheTriesBackOffToOneAMinute)
{
    // No server at all (--offline): each try fails at once.
    PromotionAddress::set("");
    KeloSDKManager::onYinSiZhengCe(); // a viewer that asks every 0.5 s
    play(60);
    // Tries at 0, 1, 3, 7, 15 and 31 s; the next is due at 63 s.
    EXPECT_EQ(manager()->getRequestCount(), 6);
    EXPECT_EQ(failLines(), 6);
    EXPECT_TRUE(log.contains("next try in 32 s"));
    EXPECT_FALSE(log.contains("next try in 64 s"));
    play(140);
    // Then 63 s, and 60 s apart from there: 123 and 183 s.
    EXPECT_EQ(manager()->getRequestCount(), 9);
    EXPECT_EQ(failLines(), 9);
    EXPECT_TRUE(log.contains("next try in 60 s"));
    EXPECT_EQ(manager()->getYinSiNeiRong(), "");
}

TEST_F(YinSiZhengCeNetworkTest, AReplyOfAnotherRequestIsIgnored)
{
    PromotionLoopback loopback;
    engine::HttpRequest* other = engine::HttpRequest::create();
    other->setUrl(PromotionAddress::url(YinSiZhengCeManager::kPathAndQuery));
    other->setTag("http_xin_app");
    bool delivered = false;
    other->setResponseCallback([&delivered](engine::HttpClient* client, engine::HttpResponse* response) {
        manager()->onResponseCallback(client, response);
        delivered = true;
    });
    engine::HttpClient::getInstance().send(other);
    ASSERT_TRUE(PromotionLoopback::waitForHttp([&delivered] { return delivered; }));
    EXPECT_EQ(manager()->getYinSiNeiRong(), "");
    EXPECT_FALSE(log.contains("http yinsizhengce neirong:"));
}

} // namespace
