/*
 * Passes the host's reports on to the banner code, KeloData, the sound manager and the promotion
 * lists, keeping no state of its own.
 */
#include "host/NativeCallbacks.h"

#include "app/KeloData.h"
#include "engine/base/Log.h"
#include "framework/KeloSoundManager.h"
#include "host/KeloSDKManager.h"
#include "promotion/AppManager.h"

namespace NativeCallbacks {

void onBannerSuccess()
{
    KeloSDKManager::onBannerSuccess();
}

void onBannerClose()
{
    KeloSDKManager::onBannerClose();
}

void onInterstitialSuccess()
{
    // Answers the flag that showInterstial cleared when it asked for the advert.
    KeloData::getInstance()->setInterstitialSuccess(true);
}

void onInterstitialCloseComplete()
{
    engine::log("host: interstitial closed");
    KeloSoundManager::getInstance()->onPlayBgSoundAD();
}

void setAppList(const std::string& list)
{
    // Stored first, so the AppManager calls below run with the new list already in KeloData.
    KeloData::getInstance()->setAppList(KeloData::getStringVector(list, ","));
    AppManager* apps = AppManager::getInstance();
    apps->addXinAppHttp();
    apps->addHuoBaoAppHttp();
    apps->addTuiChuAppHttp();
}

} // namespace NativeCallbacks
