#pragma once
// The sample promotion server on 127.0.0.1, serving the generated content
// (build/promotion-content), with the game's promotion address pointed at
// it for as long as the object lives. Header-only: the test programs of the
// game's folders link the server through the desktop library.
//
// waitForHttp() is the game loop's network half for tests: it polls the
// engine's HTTP client, blocking on its sockets (never sleeping) until the
// condition holds or the time is up.
#include <chrono>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/http/HttpClient.h"
#include "host/PromotionAddress.h"
#include "promotion-server/PromotionServer.h"

namespace testsupport {

class PromotionLoopback {
public:
    static std::string contentFolder() { return std::string(PANFEAST_BINARY_DIR) + "/promotion-content"; }

    PromotionLoopback()
    {
        std::string error;
        started_ = server_.start(contentFolder(), 0, error);
        EXPECT_TRUE(started_) << error;
        PromotionAddress::set(server_.getBaseUrl());
    }
    ~PromotionLoopback()
    {
        server_.stop();
        PromotionAddress::set("");
    }
    PromotionLoopback(const PromotionLoopback&) = delete;
    PromotionLoopback& operator=(const PromotionLoopback&) = delete;

    PromotionServer& server() { return server_; }
    bool started() const { return started_; }

    static bool waitForHttp(const std::function<bool()>& done,
                            std::chrono::milliseconds limit = std::chrono::milliseconds(20000))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        engine::HttpClient& client = engine::HttpClient::getInstance();
        for (;;) {
            client.poll();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
            client.waitForActivity(std::chrono::milliseconds(10));
        }
    }

private:
    PromotionServer server_;
    bool started_ = false;
};

} // namespace testsupport
