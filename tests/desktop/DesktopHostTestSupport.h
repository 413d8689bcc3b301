#pragma once
// A desktop host on a running engine for tests: a 540 x 960 window, a data
// folder in a fresh temporary directory, a link opener that only records,
// a fixed seed, an environment the test fills in, and the game's callbacks
// counted.
#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/DesktopHost.h"
#include "desktop/LinkOpener.h"
#include "engine/host/HostBridge.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/TempFolder.h"

namespace testsupport {

class RecordingLinkOpener : public desktop::LinkOpener {
public:
    bool open(const std::string& link) override
    {
        opened.push_back(link);
        return true;
    }
    std::vector<std::string> opened;
};

class DesktopHostFixture : public EngineTestFixture {
protected:
    static constexpr float kWidth = 540;
    static constexpr float kHeight = 960;

    void SetUp() override
    {
        EngineTestFixture::SetUp();
        opener_ = std::make_shared<RecordingLinkOpener>();
        makeHost();
    }

    void TearDown() override
    {
        host_.reset();
        EngineTestFixture::TearDown();
    }

    // A new host with the current settings (environment_, appList_...).
    void makeHost()
    {
        host_.reset();
        desktop::DesktopHost::Config config;
        config.window = {kWidth, kHeight};
        config.dataDir = folder_.path().string();
        config.appList = appList_;
        config.opener = opener_;
        config.quit = [this] { ++quits_; };
        config.seed = 77;
        config.clock = clock_;
        config.mailProgram = mailProgram_;
        config.environment = [this](const char* name) -> const char* {
            auto found = environment_.find(name);
            return found == environment_.end() ? nullptr : found->second.c_str();
        };
        host_ = std::make_unique<desktop::DesktopHost>(std::move(config));
        host_->install();
        desktop::DesktopHost::Callbacks& c = host_->callbacks();
        c.bannerSuccess = [this] { ++bannerSuccesses_; };
        c.bannerClose = [this] { ++bannerCloses_; };
        c.interstitialSuccess = [this] { ++interstitialSuccesses_; };
        c.interstitialClose = [this] { ++interstitialCloses_; };
        c.appList = [this](const std::string& list) { appLists_.push_back(list); };
    }

    desktop::DesktopHost& host() { return *host_; }
    engine::HostMethodRegistry& registry() { return host_->getRegistry(); }

    // The game's side of the calls, through the process's bridge.
    static void call(const char* name, const std::vector<std::string>& arguments = {})
    {
        engine::HostBridge::callVoid(name, arguments.empty() ? engine::HostBridge::kVoid
                                                             : engine::HostBridge::kTakesString,
                                     arguments);
    }
    static std::string ask(const char* name)
    {
        return engine::HostBridge::callString(name, engine::HostBridge::kReturnsString).value_or("<not found>");
    }

    // A tap in window points (y up), through the host first as the frame
    // loop does; true when the host kept it.
    bool hostTap(const engine::Vec2& at)
    {
        if (!host_->touchBegan(at))
            return false;
        host_->touchEnded(at);
        return true;
    }

    // SDL's view of the same: window pixels with y down.
    static SDL_Event mouse(Uint32 type, const engine::Vec2& at)
    {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = static_cast<Sint32>(at.x);
            event.motion.y = static_cast<Sint32>(kHeight - at.y);
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<Sint32>(at.x);
            event.button.y = static_cast<Sint32>(kHeight - at.y);
        }
        return event;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode code)
    {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        return event;
    }

    TempFolder folder_{"pf-host"};
    std::shared_ptr<RecordingLinkOpener> opener_;
    std::map<std::string, std::string> environment_;
    std::string appList_;
    // Null: the system clock. Empty: xdg-email, not started (not headless).
    std::function<std::time_t()> clock_;
    std::string mailProgram_;
    std::unique_ptr<desktop::DesktopHost> host_;
    int quits_ = 0;
    int bannerSuccesses_ = 0;
    int bannerCloses_ = 0;
    int interstitialSuccesses_ = 0;
    int interstitialCloses_ = 0;
    std::vector<std::string> appLists_;
};

} // namespace testsupport
