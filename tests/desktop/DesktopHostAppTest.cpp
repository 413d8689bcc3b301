// The host inside the desktop program's frame loop: installed before the
// game launches, handing over the app list after it, drawing over the game,
// and ending the loop when the game calls onExit.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "desktop/DesktopApp.h"
#include "desktop/DesktopHost.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/host/HostBridge.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "tests/support/TempFolder.h"

using desktop::DesktopApp;
using desktop::DesktopHost;
using engine::HostBridge;
namespace fs = std::filesystem;

namespace {

// What the game's wiring does, in small: fills the host's callbacks while
// launching, and asks the host for things.
class WiredApplication : public engine::Application {
public:
    explicit WiredApplication(DesktopApp& app) : app_(app) {}

    bool applicationDidFinishLaunching() override
    {
        languageAtLaunch = HostBridge::callString("getLanguage", HostBridge::kReturnsString).value_or("none");
        app_.getHost()->callbacks().appList = [this](const std::string& list) { appList = list; };
        app_.getHost()->callbacks().bannerSuccess = [this] { bannerFrame = frame(); };
        engine::Director::getInstance().runWithScene(engine::Scene::create());
        HostBridge::callVoid("showBanner", HostBridge::kVoid);
        return true;
    }

    static uint64_t frame() { return engine::Director::getInstance().getTotalFrames(); }

    std::string languageAtLaunch;
    std::string appList = "<never>";
    uint64_t bannerFrame = 0;

private:
    DesktopApp& app_;
};

class DesktopHostAppTest : public ::testing::Test {
protected:
    desktop::Options options() const
    {
        desktop::Options o;
        o.headless = true;
        o.width = 180;
        o.height = 320;
        o.seed = 3;
        o.dataDir = folder_.path().string();
        o.appList = "com.example.one,com.example.two";
        return o;
    }

    testsupport::TempFolder folder_{"pf-hostapp"};
};

TEST_F(DesktopHostAppTest, TheHostServesTheGameFromLaunchAndOnExitEndsTheLoop)
{
    WiredApplication* game = nullptr;
    DesktopApp app(options(), [&](DesktopApp&) -> std::unique_ptr<engine::Application> {
        auto made = std::make_unique<WiredApplication>(app);
        game = made.get();
        return made;
    });
    EXPECT_EQ(app.getHost(), nullptr);

    int hookFrames = 0;
    engine::RefPtr<engine::Image> shot;
    std::string appListSeen;
    std::string languageSeen;
    uint64_t bannerFrame = 0;
    app.setFrameHook([&](int& exitCode) {
        ++hookFrames;
        appListSeen = game->appList;
        languageSeen = game->languageAtLaunch;
        bannerFrame = game->bannerFrame;
        // A frame after the banner came up: keep a picture of it.
        if (game->bannerFrame > 0 && !shot) {
            if (hookFrames == static_cast<int>(game->bannerFrame) + 1)
                app.getRenderer()->requestFrameCapture();
            else
                shot = app.getRenderer()->takeCapturedFrame();
        }
        if (shot && hookFrames == static_cast<int>(game->bannerFrame) + 5)
            HostBridge::callVoid("onExit", HostBridge::kVoid);
        if (hookFrames > 200) {
            exitCode = 9;
            return false;
        }
        return true;
    });

    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(appListSeen, "com.example.one,com.example.two");
    EXPECT_EQ(languageSeen, std::to_string(DesktopHost::languageFromEnvironment(nullptr)));
    EXPECT_EQ(bannerFrame, 30u);
    // onExit during the hook of one frame: that frame runs, the next does not.
    EXPECT_EQ(hookFrames, static_cast<int>(bannerFrame) + 5);
    EXPECT_EQ(HostBridge::current(), nullptr);
    EXPECT_EQ(app.getHost(), nullptr);

    // The strip is drawn over the game along the bottom of the window, the
    // rest is the game's (black) frame.
    ASSERT_TRUE(shot);
    auto pixel = [&](int x, int yFromTop) {
        const uint8_t* p = shot->getData() + (static_cast<size_t>(yFromTop) * shot->getWidth() + x) * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(5, 319), (std::array<int, 3>{46, 46, 56}));
    EXPECT_EQ(pixel(5, 10), (std::array<int, 3>{0, 0, 0}));
}

} // namespace
