/*
 * Connects the host's calls to a single GameRuntime kept in static state. start builds it and
 * records the calling thread, step first runs the queued callbacks and then a frame, and stop
 * deletes it and empties the queue. runtime_ is used without a lock, so the calls that touch it
 * belong on the game thread; other threads go through runOnGameThread, which looks only at the
 * fields under queueLock_. touch and nodeCentre both flip y by windowHeight_, so a centre from one
 * can be fed to the other.
 */
#include "android/LibraryEntry.h"

#include <memory>

#include "app/KeloData.h"
#include "app/KeloScreenManager.h"
#include "desktop/NodePath.h"
#include "engine/base/Log.h"
#include "engine/base/Rect.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/host/HostBridge.h"
#include "engine/host/JniHostBridge.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

JavaVM* LibraryEntry::vm_ = nullptr;
jclass LibraryEntry::helperClass_ = nullptr;
std::shared_ptr<engine::HostBridge> LibraryEntry::bridge_;
GameRuntime* LibraryEntry::runtime_ = nullptr;
float LibraryEntry::windowHeight_ = 0;
std::mutex LibraryEntry::queueLock_;
std::thread::id LibraryEntry::gameThread_;
bool LibraryEntry::running_ = false;
std::vector<std::function<void()>> LibraryEntry::queue_;

namespace {
JNIEnv* envOf(JavaVM* vm)
{
    // GetEnv only finds the environment of a thread the VM already knows; it attaches nothing, so
    // a detached thread gets null here.
    void* env = nullptr;
    if (!vm || vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK)
        return nullptr;
    return static_cast<JNIEnv*>(env);
}
} // namespace

jint LibraryEntry::onLoad(JavaVM* vm)
{
    JNIEnv* env = envOf(vm);
    if (!env) {
        engine::log("main: the Java VM does not speak JNI 1.6");
        return JNI_ERR;
    }
    vm_ = vm;
    const char* name = engine::JniHostBridge::kHelperClass;
    // Here, and only here, FindClass sees the app's own classes whatever
    // thread the game runs on later.
    jclass found = env->FindClass(name);
    if (!found) {
        // A failed FindClass leaves a Java exception pending, which must be cleared before further
        // JNI calls and before the load can succeed.
        env->ExceptionClear();
        engine::log("main: no host helper class %s yet; looking for it at every host call", name);
        bridge_ = std::make_shared<engine::JniHostBridge>(vm, name);
        engine::HostBridge::setCurrent(bridge_);
        return JNI_VERSION_1_6;
    }
    // A repeated load would otherwise leak the global reference of the earlier one.
    if (helperClass_)
        env->DeleteGlobalRef(helperClass_);
    // The local reference ends with this native call; the global one is valid on every thread
    // until it is deleted.
    helperClass_ = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
    if (!helperClass_) {
        engine::log("main: out of Java memory for the host helper class");
        return JNI_ERR;
    }
    bridge_ = std::make_shared<engine::JniHostBridge>(vm, helperClass_, name);
    engine::HostBridge::setCurrent(bridge_);
    engine::log("main: library loaded, host helper %s", name);
    return JNI_VERSION_1_6;
}

void LibraryEntry::onUnload(JavaVM* vm)
{
    // The game ends first, while the bridge and the class reference it was built with still exist.
    stop();
    engine::HostBridge::setCurrent(nullptr);
    bridge_.reset();
    if (JNIEnv* env = envOf(vm); env && helperClass_)
        env->DeleteGlobalRef(helperClass_);
    helperClass_ = nullptr;
    vm_ = nullptr;
}

bool LibraryEntry::start(const GameRuntime::Config& config)
{
    if (runtime_) {
        engine::log("main: the game runs already");
        return false;
    }
    auto runtime = std::make_unique<GameRuntime>();
    // The game asks the host for things while it launches.
    engine::HostBridge::setCurrent(bridge_);
    // The order matters: openEngine sets the content folder that createGame checks. createGame
    // gives null for a failed check, and launch turns that into false.
    if (!runtime->openEngine(config) || !runtime->launch(GameRuntime::createGame())) {
        // Whatever was opened closes with it.
        return false;
    }
    windowHeight_ = static_cast<float>(config.height);
    // From here the static pointer owns the runtime, until stop deletes it.
    runtime_ = runtime.release();
    // The thread id and the flag change under one lock, so a posting thread never sees running_
    // set with the id of an earlier game's thread.
    std::lock_guard<std::mutex> hold(queueLock_);
    gameThread_ = std::this_thread::get_id();
    running_ = true;
    return true;
}

void LibraryEntry::step(int frames)
{
    // runtime_ is tested again on each pass and once more after the callbacks, since either a
    // callback or a frame may call stop.
    for (int i = 0; i < frames && runtime_; ++i) {
        std::vector<std::function<void()>> due;
        {
            std::lock_guard<std::mutex> hold(queueLock_);
            // Swapping the queue out lets the callbacks run without the lock. One of them may call
            // runOnGameThread, which takes the same non-recursive mutex. Anything queued meanwhile
            // waits for the next pass.
            due.swap(queue_);
        }
        for (auto& callback : due)
            callback();
        if (runtime_)
            runtime_->step();
    }
}

void LibraryEntry::stop()
{
    // The runtime's destructor closes the application, the managers and the engine. With no game
    // running this deletes null, which does nothing.
    delete runtime_;
    runtime_ = nullptr;
    std::lock_guard<std::mutex> hold(queueLock_);
    running_ = false;
    // What was meant for this game goes with it.
    queue_.clear();
}

void LibraryEntry::runOnGameThread(std::function<void()> callback)
{
    {
        std::lock_guard<std::mutex> hold(queueLock_);
        // With no game running (before start, after stop) a report waits for
        // the first frame of the next game: run now, it would build the
        // game's managers, the button bar among them, with no engine under
        // them, and the game would start with those.
        if (!running_ || std::this_thread::get_id() != gameThread_) {
            queue_.push_back(std::move(callback));
            return;
        }
    }
    // Called after the lock is released, so the callback may itself post or call stop.
    callback();
}

void LibraryEntry::touch(int action, int finger, float x, float y)
{
    if (!runtime_)
        return;
    engine::EventDispatcher& dispatcher = engine::Director::getInstance().getEventDispatcher();
    // The engine's y goes up and the phone's goes down: in a window 1280 high, a touch at y 200
    // becomes 1080.
    const engine::Vec2 at(x, windowHeight_ - y);
    switch (action) {
    case kTouchDown: dispatcher.dispatchTouchBegan(finger, at); break;
    case kTouchMove: dispatcher.dispatchTouchMoved(finger, at); break;
    case kTouchUp: dispatcher.dispatchTouchEnded(finger, at); break;
    case kTouchCancel: dispatcher.dispatchTouchCancelled(finger, at); break;
    default: engine::log("main: ignoring touch action %d", action); break;
    }
}

void LibraryEntry::back()
{
    if (!runtime_)
        return;
    engine::EventDispatcher& dispatcher = engine::Director::getInstance().getEventDispatcher();
    // Both halves go out at once, so no key stays held between frames.
    dispatcher.dispatchKeyPressed(engine::KeyCode::KEY_BACK);
    dispatcher.dispatchKeyReleased(engine::KeyCode::KEY_BACK);
}

void LibraryEntry::pause()
{
    if (runtime_)
        runtime_->enterBackground();
}

void LibraryEntry::resume()
{
    if (runtime_)
        runtime_->enterForeground();
}

int LibraryEntry::currentScene()
{
    return runtime_ ? static_cast<int>(KeloScreenManager::getInstance()->currentScene) : 0;
}

std::optional<engine::Vec2> LibraryEntry::nodeCentre(const std::string& path)
{
    if (!runtime_)
        return std::nullopt;
    std::string error;
    std::optional<desktop::NodePath> parsed = desktop::NodePath::parse(path, error);
    if (!parsed) {
        engine::log("main: %s", error.c_str());
        return std::nullopt;
    }
    engine::Node* node = parsed->resolve(engine::Director::getInstance().getRunningScene()).node;
    // Starts at the node itself, then climbs to the root. A null node skips the loop and is caught
    // just below.
    for (engine::Node* up = node; up; up = up->getParent())
        if (!up->isVisible())
            return std::nullopt;
    if (!node)
        return std::nullopt;
    const engine::Size& size = node->getContentSize();
    // The node's own rectangle is carried into world space before its centre is taken. A 100 by 40
    // node simply moved by (200, 300) has its centre at (250, 320); in a window 1280 high the
    // result is (250, 960).
    engine::Vec2 centre = node->getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height)).center();
    return engine::Vec2(centre.x, windowHeight_ - centre.y);
}

std::vector<std::string> LibraryEntry::installedApps()
{
    return runtime_ ? KeloData::getInstance()->getAppList() : std::vector<std::string>();
}
