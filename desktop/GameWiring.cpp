#include "desktop/GameWiring.h"

#include "app/AppLauncher.h"
#include "app/GameSingletons.h"
#include "app/KeloScreenManager.h"
#include "desktop/DesktopApp.h"
#include "desktop/DesktopHost.h"
#include "desktop/GameProbe.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/files/ContentCheck.h"
#include "engine/files/FileUtils.h"
#include "engine/host/HostMethodRegistry.h"
#include "host/NativeCallbacks.h"

namespace desktop {

std::unique_ptr<engine::Application> GameWiring::createGame(DesktopApp& app)
{
    // A damaged or incomplete installation would show screens with pieces
    // missing (no start button, no Next): refuse to start instead.
    const std::string& content = engine::FileUtils::getInstance().getResourceRoot();
    engine::ContentCheck::Result check = engine::ContentCheck::verify(content);
    if (!check.ok()) {
        engine::log("pan-feast: cannot start: in %s, %s; rebuild the game or reinstall its content", content.c_str(),
                    check.summary().c_str());
        return nullptr;
    }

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
        GameProbe::reset();
        GameSingletons::destroyAll();
    });

    AppLauncher::onNativeInit();
    return AppLauncher::takeApplication();
}

} // namespace desktop
