/*
 * Creates the game and, only when that succeeds, hooks the desktop program onto it. Host reports
 * are pointed at the game's native callbacks, and the probe gets functions to call later, so no
 * scene or call count is read here. What was hooked up is undone in one teardown step.
 */
#include "desktop/GameWiring.h"

#include "app/GameRuntime.h"
#include "app/KeloScreenManager.h"
#include "desktop/DesktopApp.h"
#include "desktop/DesktopHost.h"
#include "desktop/GameProbe.h"
#include "engine/director/Application.h"
#include "engine/host/HostMethodRegistry.h"
#include "host/NativeCallbacks.h"

namespace desktop {

std::unique_ptr<engine::Application> GameWiring::createGame(DesktopApp& app)
{
    // Checks the content first: nothing is wired for a game that cannot start.
    std::unique_ptr<engine::Application> game = GameRuntime::createGame();
    if (!game)
        return nullptr;

    DesktopHost* host = app.getHost();
    if (host) {
        DesktopHost::Callbacks& callbacks = host->callbacks();
        callbacks.bannerSuccess = NativeCallbacks::onBannerSuccess;
        callbacks.bannerClose = NativeCallbacks::onBannerClose;
        callbacks.interstitialSuccess = NativeCallbacks::onInterstitialSuccess;
        callbacks.interstitialClose = NativeCallbacks::onInterstitialCloseComplete;
        callbacks.appList = NativeCallbacks::setAppList;
    }

    GameProbe& probe = GameProbe::current();
    probe.currentScene = [] { return static_cast<int>(KeloScreenManager::getInstance()->currentScene); };
    // These two functions capture the raw host pointer, so they may be called only while the host
    // lives.
    if (host) {
        probe.hostCallCount = [host](const std::string& name) {
            return static_cast<int>(host->getRegistry().callCount(name));
        };
        probe.callHost = [host](const std::string& callback, const std::string& argument) {
            return host->invokeCallback(callback, argument);
        };
    }

    // The game's singletons hold nodes and listeners: they go before the
    // engine does.
    app.addTeardownStep([] {
        // The probe goes first: its scene function reaches into the game's screen manager.
        GameProbe::reset();
        GameRuntime::destroyGame();
    });

    return game;
}

} // namespace desktop
