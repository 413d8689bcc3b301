// The library's exported functions: JNI_OnLoad, the native methods of the
// host's classes in the package org.panfeast.game, and SDL_main for SDL's
// Android activity. Nothing else leaves the library (exports.map).
#include <jni.h>

#include <optional>
#include <string>
#include <vector>

#include "android/LibraryEntry.h"
#include "android/SdlMain.h"
#include "engine/base/Log.h"
#include "engine/host/JniHostBridge.h"
#include "host/NativeCallbacks.h"

namespace {

// The text of a Java string; "" (logged) when the VM cannot hand it over.
std::string textOf(JNIEnv* env, jstring text)
{
    // The test on env comes first, so readString never receives a null environment; a null env and
    // a failed read both end as an empty optional and share the log line below.
    std::optional<std::string> read = env ? engine::JniHostBridge::readString(env, text) : std::nullopt;
    if (!read) {
        engine::log("main: cannot read a string from the host");
        return "";
    }
    return *read;
}

} // namespace

extern "C" {

// Passes on what onLoad decides: the JNI version when the library may be used, or JNI_ERR, on
// which the VM refuses to load it.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    return LibraryEntry::onLoad(vm);
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*)
{
    LibraryEntry::onUnload(vm);
}

// --- The host's callbacks ---------------------------------------------------------

JNIEXPORT void JNICALL Java_org_panfeast_game_ADBannerManager_onBannerSuccess(JNIEnv*, jclass)
{
    // The function itself is handed over, not called here: LibraryEntry runs it at once on the
    // game thread and queues it for a frame otherwise. The other ad callbacks below work the same
    // way.
    LibraryEntry::runOnGameThread(NativeCallbacks::onBannerSuccess);
}

JNIEXPORT void JNICALL Java_org_panfeast_game_ADBannerManager_onBannerClose(JNIEnv*, jclass)
{
    LibraryEntry::runOnGameThread(NativeCallbacks::onBannerClose);
}

JNIEXPORT void JNICALL Java_org_panfeast_game_ADInterstialManager_onInterstitialSuccess(JNIEnv*, jclass)
{
    LibraryEntry::runOnGameThread(NativeCallbacks::onInterstitialSuccess);
}

JNIEXPORT void JNICALL Java_org_panfeast_game_ADInterstialManager_onInterstitialCloseComplete(JNIEnv*, jclass)
{
    LibraryEntry::runOnGameThread(NativeCallbacks::onInterstitialCloseComplete);
}

// The lambda owns a std::string copy made on the calling thread, so it stays valid however long
// the callback waits in the queue. A list that cannot be read still arrives, as "".
JNIEXPORT void JNICALL Java_org_panfeast_game_APPListManager_setAppList(JNIEnv* env, jclass, jstring list)
{
    // Read now: the Java string is only ours during this call.
    LibraryEntry::runOnGameThread([text = textOf(env, list)] { NativeCallbacks::setAppList(text); });
}

// --- The game's own entry, org.panfeast.game.PanFeast ------------------------------

JNIEXPORT jboolean JNICALL Java_org_panfeast_game_PanFeast_start(JNIEnv* env, jclass, jstring contentDir,
                                                                 jstring dataDir, jint width, jint height,
                                                                 jboolean headless)
{
    GameRuntime::Config config;
    // A failed read comes back as "", so the emptiness test below catches an unreadable string as
    // well as an empty one.
    config.contentDir = textOf(env, contentDir);
    config.dataDir = textOf(env, dataDir);
    config.width = width;
    config.height = height;
    config.headless = headless == JNI_TRUE;
    if (config.contentDir.empty() || config.dataDir.empty() || width <= 0 || height <= 0) {
        engine::log("main: start needs a content folder, a data folder and a window size");
        return JNI_FALSE;
    }
    // False also covers a game that is running already; that game carries on untouched.
    return LibraryEntry::start(config) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_panfeast_game_PanFeast_step(JNIEnv*, jclass, jint frames)
{
    LibraryEntry::step(frames);
}

JNIEXPORT void JNICALL Java_org_panfeast_game_PanFeast_stop(JNIEnv*, jclass)
{
    LibraryEntry::stop();
}

// The numbers pass through unchanged: action must be a LibraryEntry::TouchAction value, and x and
// y are window pixels with y going down. LibraryEntry does the flip to the engine's upward y.
JNIEXPORT void JNICALL Java_org_panfeast_game_PanFeast_touch(JNIEnv*, jclass, jint action, jint finger, jfloat x,
                                                             jfloat y)
{
    LibraryEntry::touch(action, finger, x, y);
}

JNIEXPORT void JNICALL Java_org_panfeast_game_PanFeast_back(JNIEnv*, jclass)
{
    LibraryEntry::back();
}

JNIEXPORT void JNICALL Java_org_panfeast_game_PanFeast_pause(JNIEnv*, jclass)
{
    LibraryEntry::pause();
}

JNIEXPORT void JNICALL Java_org_panfeast_game_PanFeast_resume(JNIEnv*, jclass)
{
    LibraryEntry::resume();
}

JNIEXPORT jint JNICALL Java_org_panfeast_game_PanFeast_currentScene(JNIEnv*, jclass)
{
    return LibraryEntry::currentScene();
}

// Returns {x, y} in the coordinates touch takes, so a test can tap the result directly. Null
// stands for a path that does not parse, a missing or hidden node, or no running game.
JNIEXPORT jfloatArray JNICALL Java_org_panfeast_game_PanFeast_nodeCentre(JNIEnv* env, jclass, jstring path)
{
    std::optional<engine::Vec2> centre = LibraryEntry::nodeCentre(textOf(env, path));
    if (!centre)
        return nullptr;
    jfloatArray result = env->NewFloatArray(2);
    if (!result)
        return nullptr; // OutOfMemoryError pending for Java to see
    // Copied through a jfloat array so that the order in Java is fixed: x at index 0, y at index
    // 1.
    const jfloat xy[2] = {centre->x, centre->y};
    env->SetFloatArrayRegion(result, 0, 2, xy);
    return result;
}

JNIEXPORT jobjectArray JNICALL Java_org_panfeast_game_PanFeast_installedApps(JNIEnv* env, jclass)
{
    // A copy of the list, so the size used for the Java array and the loop below agree. Before
    // start it is empty and Java gets a zero-length array; null is left for failures.
    const std::vector<std::string> apps = LibraryEntry::installedApps();
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass)
        return nullptr;
    jobjectArray result = env->NewObjectArray(static_cast<jsize>(apps.size()), stringClass, nullptr);
    // The array no longer needs this reference to the class, so it goes before the loop starts
    // making more.
    env->DeleteLocalRef(stringClass);
    if (!result)
        return nullptr;
    for (size_t i = 0; i < apps.size(); ++i) {
        jstring name = engine::JniHostBridge::makeString(env, apps[i]);
        if (!name) {
            // A name that cannot be made drops the whole array: Java sees either the complete list
            // or null, never one with null gaps.
            env->DeleteLocalRef(result);
            return nullptr;
        }
        env->SetObjectArrayElement(result, static_cast<jsize>(i), name);
        // One list may hold hundreds of names: more than a native frame's
        // local references.
        env->DeleteLocalRef(name);
    }
    return result;
}

// --- SDL's Android activity -----------------------------------------------------------

JNIEXPORT int SDL_main(int argc, char** argv)
{
    return SdlMain::run(argc, argv);
}

} // extern "C"
