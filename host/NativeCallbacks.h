#pragma once
// What the host tells the game: an advert loaded or closed, the list of
// installed apps. On a phone the host's Java classes ADBannerManager,
// ADInterstialManager and APPListManager call the library's exported JNI
// functions (android/JniExports.cpp); those, the desktop host and tests all
// land in these functions, which take the list as UTF-8 text. Every one of
// them changes the scene graph and the game state directly, so they run on
// the game-loop thread.
#include <string>

namespace NativeCallbacks {

// ADBannerManager.onBannerSuccess
void onBannerSuccess();
// ADBannerManager.onBannerClose
void onBannerClose();
// ADInterstialManager.onInterstitialSuccess
void onInterstitialSuccess();
// ADInterstialManager.onInterstitialCloseComplete
void onInterstitialCloseComplete();
// APPListManager.setAppList: the installed apps, separated by commas.
void setAppList(const std::string& list);

} // namespace NativeCallbacks
