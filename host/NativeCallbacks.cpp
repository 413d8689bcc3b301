#include "host/NativeCallbacks.h"

#include "app/KeloData.h"
#include "engine/base/Log.h"
#include "framework/KeloSoundManager.h"
#include "host/KeloSDKManager.h"

#if defined(PANFEAST_HAVE_JNI)
#include <jni.h>
#endif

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
    KeloData::getInstance()->setInterstitialSuccess(true);
}

void onInterstitialCloseComplete()
{
    engine::log("host: interstitial closed");
    KeloSoundManager::getInstance()->onPlayBgSoundAD();
}

void setAppList(const std::string& list)
{
    KeloData::getInstance()->setAppList(KeloData::getStringVector(list, ","));
    // The three app-list requests of the promotion service start here once
    // that service exists.
}

} // namespace NativeCallbacks

#if defined(PANFEAST_HAVE_JNI)
// The native methods of the host's classes in the package org.panfeast.game.
extern "C" {

JNIEXPORT void JNICALL Java_org_panfeast_game_ADBannerManager_onBannerSuccess(JNIEnv*, jclass)
{
    NativeCallbacks::onBannerSuccess();
}

JNIEXPORT void JNICALL Java_org_panfeast_game_ADBannerManager_onBannerClose(JNIEnv*, jclass)
{
    NativeCallbacks::onBannerClose();
}

JNIEXPORT void JNICALL Java_org_panfeast_game_ADInterstialManager_onInterstitialSuccess(JNIEnv*, jclass)
{
    NativeCallbacks::onInterstitialSuccess();
}

JNIEXPORT void JNICALL Java_org_panfeast_game_ADInterstialManager_onInterstitialCloseComplete(JNIEnv*, jclass)
{
    NativeCallbacks::onInterstitialCloseComplete();
}

JNIEXPORT void JNICALL Java_org_panfeast_game_APPListManager_setAppList(JNIEnv* env, jclass, jstring list)
{
    std::string text;
    if (env && list) {
        if (const char* utf = env->GetStringUTFChars(list, nullptr)) {
            text = utf;
            env->ReleaseStringUTFChars(list, utf);
        }
    }
    NativeCallbacks::setAppList(text);
}

} // extern "C"
#endif
