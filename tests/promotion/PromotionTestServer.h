#pragma once
// For the promotion tests: a content folder of made-up app lists and icons,
// served by the sample promotion server on 127.0.0.1, and a loop that runs
// game frames while the replies come in.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/http/HttpClient.h"
#include "engine/render/Image.h"
#include "host/PromotionAddress.h"
#include "promotion-server/PromotionServer.h"
#include "promotion/AppManager.h"
#include "tests/support/TempFolder.h"

namespace promotest {

inline std::string app(int id, const std::string& name, const std::string& link, const std::string& icon)
{
    return "{\"app_id\":" + std::to_string(id) + ",\"app_name\":\"" + name + "\",\"app_link\":\"" + link +
           "\",\"app_image\":\"{{base}}/icons/" + icon + "\",\"ac_image1\":\"\",\"ac_image2\":\"\"}";
}

inline std::string listOf(const std::vector<std::string>& apps)
{
    std::string body = "{\"code\":200,\"data\":{\"apps\":[";
    for (std::size_t i = 0; i < apps.size(); ++i)
        body += (i ? "," : "") + apps[i];
    return body + "]}}";
}

// count apps named prefix0, prefix1, ... with links "store?id=org.<prefix>N".
inline std::string numberedList(const std::string& prefix, int count, int firstId = 1)
{
    std::vector<std::string> apps;
    for (int i = 0; i < count; ++i)
        apps.push_back(
            app(firstId + i, prefix + std::to_string(i), "store?id=org." + prefix + std::to_string(i), "icon.png"));
    return listOf(apps);
}

inline std::string png(int w, int h)
{
    engine::RefPtr<engine::Image> image = engine::Image::create();
    image->initWithRawData(w, h, nullptr);
    std::vector<uint8_t> bytes = image->encodePNG();
    return std::string(bytes.begin(), bytes.end());
}

class Server {
public:
    // Writes the three lists and starts serving them; fails the test when
    // the server cannot start.
    void start(const std::string& tuichu, const std::string& xin, const std::string& huobao)
    {
        content_.write("lists/tuichu.json", tuichu);
        content_.write("lists/xin.json", xin);
        content_.write("lists/huobao.json", huobao);
        content_.write("policy/protocal.json", "{\"data\":{\"content\":\"policy\"}}");
        for (const char* icon : {"icon.png", "kite.png", "drum.png", "boat.png", "owl.png", "hot.png"})
            content_.write(std::string("icons/") + icon, png(8, 8));
        std::string error;
        ASSERT_TRUE(server_.start(content_.path(), 0, error)) << error;
        ASSERT_TRUE(PromotionAddress::set(server_.getBaseUrl()));
    }
    ~Server()
    {
        server_.stop();
        PromotionAddress::set("");
    }

    PromotionServer& server() { return server_; }
    const testsupport::TempFolder& content() const { return content_; }

private:
    testsupport::TempFolder content_{"pf-promo"};
    PromotionServer server_;
};

// Runs game frames, delivering replies, until done() holds or the game
// clock has run for seconds (and never longer than a bounded real time).
template <class Done>
bool runUntil(Done done, double seconds)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames && std::chrono::steady_clock::now() < limit; ++i) {
        if (done())
            return true;
        engine::HttpClient::getInstance().waitForActivity(std::chrono::milliseconds(2));
        engine::HttpClient::getInstance().poll();
        engine::Director::getInstance().advance(1.0 / 60.0);
    }
    return done();
}

inline void requestAll()
{
    AppManager* apps = AppManager::getInstance();
    apps->addXinAppHttp();
    apps->addHuoBaoAppHttp();
    apps->addTuiChuAppHttp();
}

inline bool allReceived()
{
    AppManager* apps = AppManager::getInstance();
    return apps->getTuiChuReceived() && apps->getXinReceived() && apps->getHuoBaoReceived();
}

inline bool allIcons()
{
    for (auto list : {AppManager::List::TuiChu, AppManager::List::Xin, AppManager::List::HuoBao})
        for (const APP_TYPE& a : AppManager::getInstance()->getApps(list))
            if (!a.icon)
                return false;
    return true;
}

} // namespace promotest
