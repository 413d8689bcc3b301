#pragma once
// The game as the library the phone's host activity loads. The host's Java
// code reaches it through the native methods of org.panfeast.game.PanFeast
// (JniExports.cpp) or, under SDL's Android activity, through SDL_main;
// both land here, and both start the game through GameRuntime, as the
// desktop program does.
//
// Loading the library (JNI_OnLoad) keeps the VM, finds the host helper
// class once and installs the JNI host bridge, so that the game's calls to
// the host reach the helper's static methods from then on.
//
// Threads: whichever thread calls start() is the game-loop thread. step(),
// the input calls and stop() must come on it. The host's native callbacks
// (ADBannerManager and friends) change the game directly and belong there
// too: a host that owns the loop posts them to it; one that calls from
// another thread (SDL's activity runs the loop on a thread of its own) has
// them queued here and run at the start of the next frame. A report that
// comes while no game runs (an app list handed over before start) waits
// for the first frame after the next start.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <jni.h>

#include "app/GameRuntime.h"
#include "engine/base/Vec2.h"

namespace engine {
class HostBridge;
}

class LibraryEntry {
public:
    // The touch actions, numbered as Android's MotionEvent numbers them.
    enum TouchAction {
        kTouchDown = 0,
        kTouchUp = 1,
        kTouchMove = 2,
        kTouchCancel = 3,
    };

    // JNI_OnLoad: the JNI version the library needs. A missing helper class
    // is logged and leaves a bridge that looks for it at every call, so a
    // host without one runs with every host method missing.
    static jint onLoad(JavaVM* vm);
    // JNI_OnUnload: the bridge goes, and the class reference with it.
    static void onUnload(JavaVM* vm);
    static JavaVM* getVm() { return vm_; }

    // Opens the engine on the content folder and the data folder and
    // launches the game. False, with a log line, when it cannot (no window,
    // a content folder that fails its check, a game running already).
    static bool start(const GameRuntime::Config& config);
    static bool isRunning() { return runtime_ != nullptr; }
    // Runs that many frames of 1/60 s; nothing before start().
    static void step(int frames);
    // Ends the game: the application, the game's managers, the engine.
    static void stop();

    // A finger, in window pixels with y going down as on the phone's
    // screen. Unknown actions are ignored.
    static void touch(int action, int finger, float x, float y);
    // The back key, pressed and released.
    static void back();
    // The activity goes to the background and comes back.
    static void pause();
    static void resume();

    // Runs the callback now when the caller is on the game-loop thread of a
    // running game; otherwise queues it for the start of the next frame,
    // the first one after start() when no game runs.
    static void runOnGameThread(std::function<void()> callback);

    // --- For the host's UI tests -------------------------------------------
    // The game's current scene number (0 before start()).
    static int currentScene();
    // The centre of the node at path (names joined by '/', as the desktop's
    // scripts write them) in the coordinates touch() takes; null when there
    // is no such node, or it or an ancestor is hidden.
    static std::optional<engine::Vec2> nodeCentre(const std::string& path);
    // The installed apps as the game keeps them (empty before start()).
    static std::vector<std::string> installedApps();

private:
    static JavaVM* vm_;
    // The global reference to the helper class the bridge uses.
    static jclass helperClass_;
    // Made when the library loads; installed again at every start, since
    // stopping a game takes the engine's host bridge down with the rest.
    static std::shared_ptr<engine::HostBridge> bridge_;
    static GameRuntime* runtime_;
    static float windowHeight_;
    // Guarded by queueLock_: the host may post from any thread.
    static std::mutex queueLock_;
    static std::thread::id gameThread_;
    static bool running_;
    static std::vector<std::function<void()>> queue_;
};
