// The app lists and their icons against a real server on 127.0.0.1 (the
// sample promotion server, serving a small content folder written here),
// with every way the server can let the game down.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/KeloData.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/http/HttpClient.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/PromotionAddress.h"
#include "promotion-server/PromotionServer.h"
#include "promotion/AppManager.h"
#include "promotion/PromoViewKit.h"
#include "tests/promotion/PromotionTestServer.h"
#include "tests/support/GameTestFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using Fault = PromotionServer::Fault;
using List = AppManager::List;

using promotest::app;
using promotest::listOf;
using promotest::png;

class AppManagerTest : public testsupport::GameTestFixture {
protected:
    void SetUp() override
    {
        GameTestFixture::SetUp();
        runEmptyScene();
        // Exit list: one installed app, one link without "=", one listed twice.
        content_.write("lists/tuichu.json",
                       listOf({app(1, "Kite", "store?id=org.kite", "kite.png"), app(2, "Drum", "org.drum", "drum.png"),
                               app(3, "Boat", "store?id=org.boat", "boat.png"),
                               app(4, "Boat again", "store?id=org.boat", "boat.png")}));
        content_.write("lists/xin.json", listOf({app(5, "Owl", "store?id=org.owl", "owl.png")}));
        std::vector<std::string> hot;
        for (int i = 0; i < 16; ++i)
            hot.push_back(app(10 + i, "Hot" + std::to_string(i), "store?id=org.hot" + std::to_string(i), "hot.png"));
        content_.write("lists/huobao.json", listOf(hot));
        content_.write("policy/protocal.json", "{\"data\":{\"content\":\"policy\"}}");
        for (const char* icon : {"kite.png", "drum.png", "boat.png", "owl.png", "hot.png"})
            content_.write(std::string("icons/") + icon, png(8, 8));
        std::string error;
        ASSERT_TRUE(server_.start(content_.path(), 0, error)) << error;
        ASSERT_TRUE(PromotionAddress::set(server_.getBaseUrl()));
        KeloData::getInstance()->setAppList({"org.kite", "unrelated"});
    }

    void TearDown() override
    {
        server_.stop();
        PromotionAddress::set("");
        GameTestFixture::TearDown();
    }

    static AppManager& apps() { return *AppManager::getInstance(); }

    // Whether every record of the three lists holds its icon.
    static bool everyRecordHasItsIcon()
    {
        for (auto list : {List::TuiChu, List::Xin, List::HuoBao})
            for (const APP_TYPE& a : apps().getApps(list))
                if (!a.icon)
                    return false;
        return true;
    }

    static void requestAll()
    {
        apps().addXinAppHttp();
        apps().addHuoBaoAppHttp();
        apps().addTuiChuAppHttp();
    }

    template <class Done>
    static bool runUntil(Done done, double seconds)
    {
        return promotest::runUntil(done, seconds);
    }

    static bool allReceived()
    {
        return apps().getTuiChuReceived() && apps().getXinReceived() && apps().getHuoBaoReceived();
    }

    static int failLines(const testsupport::LogCapture& log)
    {
        return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
            return line.rfind("http fail: ", 0) == 0;
        }));
    }

    testsupport::TempFolder content_{"pf-promo"};
    PromotionServer server_;
};

TEST_F(AppManagerTest, ListRepliesAreFilteredDeduplicatedAndTakenOnce)
{
    requestAll();
    ASSERT_TRUE(runUntil(allReceived, 5));
    std::vector<std::string> names;
    for (const APP_TYPE& a : apps().getTuiChuApps())
        names.push_back(a.app_name);
    // Kite is installed (after "="), Drum has no "=" and is checked whole,
    // the second Boat has a link already listed.
    EXPECT_EQ(names, (std::vector<std::string>{"Drum", "Boat"}));
    EXPECT_EQ(apps().getHuoBaoApps().size(), 16u);
    EXPECT_TRUE(KeloData::getInstance()->getISAPPQUEST());

    // A second delivery of the installed apps sends nothing again, and a
    // reply for a list already received would be ignored.
    const int sent = server_.getRequestCount(PromotionServer::Route::List);
    requestAll();
    runUntil([] { return false; }, 0.5);
    EXPECT_EQ(server_.getRequestCount(PromotionServer::Route::List), sent);
    EXPECT_EQ(apps().getTuiChuApps().size(), 2u);
}

// Replies come by the wall clock. What they bring (the badge places, the
// apps drawn for slots) must not take numbers from the game's own source, or
// every later random choice of the game would depend on the network.
TEST_F(AppManagerTest, RepliesAndSlotDrawsLeaveTheGamesRandomSourceAlone)
{
    apps(); // made, and seeded from the game's source, before the mark
    engine::Random::getInstance().seed(42);
    const int expected = [] {
        engine::Random copy;
        copy.seed(42);
        return copy.randomInt(0, 1 << 30);
    }();
    engine::Random::getInstance().seed(42);
    requestAll();
    ASSERT_TRUE(runUntil(allReceived, 5));
    std::vector<int> pool = PromoViewKit::makePool(5);
    std::vector<int> used;
    for (int i = 0; i < 5; ++i)
        EXPECT_GE(PromoViewKit::drawFromPool(pool, used), 0);
    EXPECT_EQ(engine::Random::getInstance().randomInt(0, 1 << 30), expected);
}

TEST_F(AppManagerTest, AnEmptyListLeavesItsFlagClearAndStartsNoPump)
{
    content_.write("lists/tuichu.json", listOf({}));
    content_.write("lists/xin.json", listOf({app(1, "Kite", "store?id=org.kite", "kite.png")}));
    requestAll();
    ASSERT_TRUE(runUntil([] { return apps().getHuoBaoReceived(); }, 5));
    runUntil([] { return false; }, 0.5);
    EXPECT_FALSE(apps().getTuiChuReceived());
    // Only installed apps: the flag is set, nothing is kept.
    EXPECT_TRUE(apps().getXinReceived());
    EXPECT_TRUE(apps().getXinApps().empty());
    EXPECT_EQ(engine::Director::getInstance().getRunningScene()->getChildByName(AppManager::kPumpNodeName), nullptr);
}

TEST_F(AppManagerTest, IconPumpFetchesEachListFromItsEndOneAtATime)
{
    requestAll();
    ASSERT_TRUE(runUntil(allReceived, 5));
    ASSERT_NE(engine::Director::getInstance().getRunningScene()->getChildByName(AppManager::kPumpNodeName), nullptr);
    // The last exit app first.
    ASSERT_TRUE(runUntil([] { return !apps().getSentIconTags().empty() || apps().getTuiChuApps()[1].icon; }, 1));
    EXPECT_FALSE(apps().getTuiChuApps()[0].icon && !apps().getTuiChuApps()[1].icon);
    ASSERT_TRUE(runUntil([] { return bool(apps().getTuiChuApps()[1].icon); }, 5));
    EXPECT_FALSE(apps().getTuiChuApps()[0].icon);
    EXPECT_TRUE(apps().getHuoBaoApps().back().icon == nullptr);
    ASSERT_TRUE(runUntil(everyRecordHasItsIcon, 20));
    EXPECT_LE(apps().getSentIconTags().size(), 1u);
}

// The same app in two lists, and sixteen hot apps with one picture: each
// picture is downloaded once, also for a list that arrives after its icon,
// and every record still shows its own picture (told apart by size).
TEST_F(AppManagerTest, EachPictureIsDownloadedOnceAndSharedByTheRecordsThatLinkToIt)
{
    content_.write("lists/xin.json", listOf({app(5, "Owl", "store?id=org.owl", "owl.png"),
                                             app(6, "Boat", "store?id=org.boat", "boat.png")}));
    const std::pair<const char*, int> sides[] = {{"drum.png", 9}, {"boat.png", 10}, {"owl.png", 11}, {"hot.png", 12}};
    for (const auto& [icon, side] : sides)
        content_.write(std::string("icons/") + icon, png(side, side));

    // The exit and hot lists first; a view asks for the boat's icon.
    apps().addHuoBaoAppHttp();
    apps().addTuiChuAppHttp();
    ASSERT_TRUE(runUntil([] { return apps().getTuiChuReceived() && apps().getHuoBaoReceived(); }, 5));
    ASSERT_EQ(apps().getTuiChuApps()[1].app_name, "Boat");
    apps().addPngHttp2(1);
    ASSERT_TRUE(runUntil([] { return bool(apps().getTuiChuApps()[1].icon); }, 5));

    // Then the new-apps list, which holds the boat as well; the pump fetches
    // the rest.
    apps().addXinAppHttp();
    ASSERT_TRUE(runUntil(everyRecordHasItsIcon, 20));
    EXPECT_EQ(server_.getRequestCount(PromotionServer::Route::Icon), 4);
    EXPECT_EQ(apps().getIconRequestCount(), 4);

    auto side = [](const APP_TYPE& a) { return a.icon->getWidth(); };
    EXPECT_EQ(side(apps().getTuiChuApps()[0]), 9);
    EXPECT_EQ(side(apps().getXinApps()[0]), 11);
    EXPECT_EQ(apps().getXinApps()[1].icon.get(), apps().getTuiChuApps()[1].icon.get());
    EXPECT_EQ(side(apps().getXinApps()[1]), 10);
    for (const APP_TYPE& hot : apps().getHuoBaoApps()) {
        EXPECT_EQ(hot.icon.get(), apps().getHuoBaoApps()[0].icon.get());
        EXPECT_EQ(side(hot), 12);
    }
    // Running on, the pump asks for nothing more.
    runUntil([] { return false; }, 0.5);
    EXPECT_EQ(server_.getRequestCount(PromotionServer::Route::Icon), 4);
}

// Two views ask, in one frame, for the icons of the same app in two lists:
// one download, which both records then take.
TEST_F(AppManagerTest, APictureUnderWayIsNotAskedForAgainForAnotherList)
{
    content_.write("lists/xin.json", listOf({app(6, "Boat", "store?id=org.boat", "boat.png")}));
    requestAll();
    ASSERT_TRUE(runUntil(allReceived, 5));
    apps().addPngHttp2(1);
    apps().addPngHttp(0);
    const std::vector<std::string>& sent = apps().getSentIconTags();
    EXPECT_FALSE(AppManager::ishadValueFromVector(sent, "tuichu_Boat") &&
                 AppManager::ishadValueFromVector(sent, "xin_Boat"));
    ASSERT_TRUE(runUntil([] { return apps().getTuiChuApps()[1].icon && apps().getXinApps()[0].icon; }, 5));
    EXPECT_EQ(apps().getTuiChuApps()[1].icon.get(), apps().getXinApps()[0].icon.get());
}

TEST_F(AppManagerTest, BadgePositionsAreSortedAndApartWithManyHotApps)
{
    requestAll();
    ASSERT_TRUE(runUntil(allReceived, 5));
    const auto& positions = apps().getBottomNew();
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    for (int i = 0; i < 5; ++i)
        EXPECT_GE(positions[i + 1] - positions[i], 2);
    EXPECT_LT(positions[5], 16);
}

TEST_F(AppManagerTest, GetNotGoodIndexNamesTheCloseNeighbour)
{
    struct Case {
        std::array<int, 6> drawn;
        int answer;
    } cases[] = {
        {{0, 2, 4, 6, 8, 10}, AppManager::kNoBadTwins},
        {{3, 4, 10, 20, 30, 40}, 1},
        {{5, 5, 10, 20, 30, 40}, 0},
        {{40, 1, 39, 10, 20, 30}, 5},
    };
    for (const Case& c : cases) {
        apps().setBottomNew(c.drawn);
        EXPECT_EQ(apps().getNotGoodIndex(), c.answer);
        EXPECT_TRUE(std::is_sorted(apps().getBottomNew().begin(), apps().getBottomNew().end()));
    }
}

// Every fault: the game keeps running, each failure is one log line, the
// next try waits 1 s, then 2 s, 4 s... and nothing is taken in.
TEST_F(AppManagerTest, EveryListFaultFailsWithOneLineAndBacksOff)
{
    engine::HttpClient::getInstance().setTimeouts(std::chrono::milliseconds(500), std::chrono::milliseconds(500));
    const Fault faults[] = {Fault::RefuseConnection, Fault::Http500,        Fault::Stall,    Fault::TruncatedBody,
                            Fault::MalformedJson,    Fault::WrongShapeJson, Fault::HugeBody, Fault::RedirectNonHttp};
    for (Fault fault : faults) {
        SCOPED_TRACE(PromotionServer::faultName(fault));
        AppManager::destroyInstance();
        server_.setFault(fault, PromotionServer::Scope::Lists);
        testsupport::LogCapture log;
        apps().addXinAppHttp();
        ASSERT_TRUE(runUntil([&] { return failLines(log) >= 1; }, 120));
        EXPECT_EQ(failLines(log), 1);
        EXPECT_FLOAT_EQ(apps().getListRetryDelay(List::Xin), 1);
        EXPECT_FALSE(apps().getXinReceived());
        if (fault == Fault::HugeBody) { // cut off at the list cap, not the client's 8 MB
            EXPECT_TRUE(log.contains("larger than 1048576 bytes"));
        }
        // No second try before the wait is over.
        const int tries = apps().getListRequestCount(List::Xin);
        advance(0.9);
        EXPECT_EQ(apps().getListRequestCount(List::Xin), tries);
        ASSERT_TRUE(runUntil([&] { return failLines(log) >= 2; }, 120));
        EXPECT_EQ(apps().getListRequestCount(List::Xin), tries + 1);
        EXPECT_FLOAT_EQ(apps().getListRetryDelay(List::Xin), 2);
        server_.setFault(Fault::None);
    }
}

TEST_F(AppManagerTest, TheWaitDoublesUpToAMinuteAndEndsWhenTheServerAnswers)
{
    server_.setFault(Fault::Http500, PromotionServer::Scope::Lists);
    testsupport::LogCapture log;
    apps().addXinAppHttp();
    // 1 + 2 + 4 + 8 + 16 + 32 + 60 s of waiting: seven failures, then 60 s.
    ASSERT_TRUE(runUntil([&] { return failLines(log) >= 8; }, 200));
    EXPECT_FLOAT_EQ(apps().getListRetryDelay(List::Xin), 60);
    server_.setFault(Fault::None);
    ASSERT_TRUE(runUntil([] { return apps().getXinReceived(); }, 70));
    EXPECT_FLOAT_EQ(apps().getListRetryDelay(List::Xin), 0);
}

TEST_F(AppManagerTest, IconFaultsLeaveTheIconMissingAndWaitBeforeTheNextTry)
{
    engine::HttpClient::getInstance().setTimeouts(std::chrono::milliseconds(500), std::chrono::milliseconds(500));
    server_.setFault(Fault::IconNotImage, PromotionServer::Scope::Icons);
    requestAll();
    ASSERT_TRUE(runUntil(allReceived, 5));
    const std::string tag = "tuichu_" + apps().getTuiChuApps()[0].app_name;
    for (Fault fault : {Fault::IconNotImage, Fault::IconHuge, Fault::HugeBody, Fault::Http500}) {
        SCOPED_TRACE(PromotionServer::faultName(fault));
        server_.setFault(fault, PromotionServer::Scope::Icons);
        testsupport::LogCapture log;
        const float before = apps().getIconRetryDelay(tag);
        const int sent = apps().getIconRequestCount();
        // The pump (or this call) tries the icon once its wait is over.
        apps().addPngHttp2(0);
        ASSERT_TRUE(runUntil([&] { return apps().getIconRetryDelay(tag) != before; }, 70));
        EXPECT_FALSE(apps().getTuiChuApps()[0].icon);
        EXPECT_FLOAT_EQ(apps().getIconRetryDelay(tag), before == 0 ? 1 : std::min(before * 2, 60.0f));
        // Asked again at once, as a view does every 0.01 s: nothing is sent.
        const int after = apps().getIconRequestCount();
        apps().addPngHttp2(0);
        EXPECT_EQ(apps().getIconRequestCount(), after);
        // One line per failed download, never one per ask (the pump's one
        // download in flight when the capture began may fail inside it too).
        EXPECT_GE(failLines(log), 1);
        EXPECT_LE(failLines(log), after - sent + 1);
    }
    server_.setFault(Fault::None);
    ASSERT_TRUE(runUntil([] { return bool(apps().getTuiChuApps()[0].icon); }, 70));
    EXPECT_FLOAT_EQ(apps().getIconRetryDelay(tag), 0);
}

// Icons are decoded on the HTTP client's worker: the game thread, which runs
// the frames, takes the replies and makes the textures, decodes none. A
// broken picture is refused with its reason and the record keeps its
// placeholder, while the other icons reach their records and the views.
TEST_F(AppManagerTest, IconsAreDecodedOffTheGameThreadAndABrokenOneKeepsItsPlaceholder)
{
    ASSERT_TRUE(attachRenderer());
    const std::string good = png(8, 8);
    content_.write("icons/drum.png", good.substr(0, 40)); // the header, then nothing
    testsupport::LogCapture log;
    const uint64_t decodedHere = engine::Image::getDecodeCountOnThisThread();
    requestAll();
    const APP_TYPE* drum = nullptr;
    ASSERT_TRUE(runUntil(
        [&] {
            if (!allReceived())
                return false;
            drum = &apps().getTuiChuApps()[0];
            for (auto list : {List::TuiChu, List::Xin, List::HuoBao})
                for (const APP_TYPE& a : apps().getApps(list))
                    if (!a.icon && &a != drum)
                        return false;
            return apps().getIconRetryDelay("tuichu_Drum") > 0;
        },
        20));
    ASSERT_EQ(drum->app_name, "Drum");
    EXPECT_FALSE(drum->icon);
    EXPECT_EQ(PromoViewKit::makeIcon(*drum), nullptr); // the views keep their spinner
    EXPECT_TRUE(log.contains("http fail: tuichu_Drum: picture could not be decoded")) << log.lines().back();

    const APP_TYPE& boat = apps().getTuiChuApps()[1];
    engine::Sprite* shown = PromoViewKit::makeIcon(boat);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->getTexture(), nullptr);
    EXPECT_EQ(shown->getContentSize().width, 8);

    // Drum, boat, owl and the hot icon each went through the worker.
    EXPECT_GE(engine::HttpClient::getInstance().getPictureDecodeCount(), 4u);
    EXPECT_EQ(engine::Image::getDecodeCountOnThisThread(), decodedHere);
}

// Pure parsing, no server: shapes the reply can take.
TEST(AppListParse, ShapesOfTheReply)
{
    struct Case {
        const char* body;
        bool ok;
        std::size_t apps;
    } cases[] = {
        {R"({"data":{"apps":[{"app_id":1,"app_name":"A","app_link":"x=y","app_image":"http://i"}]}})", true, 1},
        {R"({"data":{"apps":[]}})", true, 0},
        {R"({"data":{"apps":[1,"two",null,{"app_name":7}]}})", true, 1},
        {R"({"data":{"apps":{}}})", false, 0},
        {R"({"data":[]})", false, 0},
        {R"([])", false, 0},
        {R"({"data":{"apps":[)", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::vector<APP_TYPE> apps;
        std::string error;
        EXPECT_EQ(AppManager::parseAppList(c.body, std::char_traits<char>::length(c.body), apps, error), c.ok);
        EXPECT_EQ(apps.size(), c.apps);
        EXPECT_EQ(error.empty(), c.ok);
    }
    std::vector<APP_TYPE> apps;
    std::string error;
    const std::string mistyped = R"({"data":{"apps":[{"app_id":"9","app_name":7}]}})";
    ASSERT_TRUE(AppManager::parseAppList(mistyped.data(), mistyped.size(), apps, error));
    EXPECT_EQ(apps[0].app_id, 0);
    EXPECT_EQ(apps[0].app_name, "");
}

TEST(AppListParse, PackageNameIsAfterTheFirstEquals)
{
    EXPECT_EQ(AppManager::getPackageName("https://s/details?id=org.a&x=1"), "org.a&x=1");
    EXPECT_EQ(AppManager::getPackageName("org.plain"), "org.plain");
    EXPECT_EQ(AppManager::getPackageName("ends="), "");
}

} // namespace
