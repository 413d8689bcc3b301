#pragma once
// The host bridge of the phone: calls static Java methods of the host
// helper class through JNI.
//
// Each call looks up the static method by name and signature on the helper
// class, calls it and deletes every local reference it made. Methods are
// never cached, so a host that gains or loses a method is seen at the next
// call. The class is either found by name at every call, or found once by
// the library's JNI_OnLoad and handed in as a global reference: on Android
// FindClass sees the app's classes only from threads Java started and from
// JNI_OnLoad, so the library finds it there, once.
// A class or method that cannot be found is NotFound: the pending Java
// exception the lookup left is cleared and nothing is logged. A method that
// throws is Failed; its exception is logged and cleared, so the game never
// returns to Java with an exception pending.
//
// Strings are converted between our UTF-8 and JNI's modified UTF-8
// (ModifiedUtf8), so characters past U+FFFF survive both ways.
//
// Threads: the game calls the host from its game-loop thread, which the
// host (a Java thread) has attached to the VM. A call from a thread the VM
// does not know attaches that thread for the rest of its life and detaches
// it when it ends. Classes are found with FindClass, which on Android sees
// the app's classes only from threads started by Java: keep the calls on
// the game-loop thread.
//
// The game's library installs it when the host loads the library
// (android/LibraryEntry), with the helper class it found there.
//
// The host-to-game direction (the banner, interstitial and app-list
// callbacks) is not here: those are native functions the game exports
// with JNI names under kPackage, e.g.
//     extern "C" JNIEXPORT void JNICALL
//     Java_org_panfeast_game_ADBannerManager_onBannerSuccess(JNIEnv*, jclass);
// and the Java host calls them on the game-loop thread.
#include <memory>
#include <optional>
#include <string>

#include <jni.h>

#include "engine/host/HostBridge.h"

namespace engine {

class JniHostBridge : public HostBridge {
public:
    // The Java package of the host classes, in JNI's slash form.
    static constexpr const char* kPackage = "org/panfeast/game";
    static constexpr const char* kHelperClass = "org/panfeast/game/HostHelper";

    // vm must outlive the bridge. helperClass in slash form, found by name
    // at every call.
    explicit JniHostBridge(JavaVM* vm, std::string helperClass = kHelperClass);
    // The helper class already found: a global reference that the caller
    // keeps alive for the bridge's life. name is for log lines.
    JniHostBridge(JavaVM* vm, jclass helperClass, std::string name);
    // The VM of env (JNI_OnLoad and native callbacks get an env); null
    // with a log line when it cannot be found.
    static std::unique_ptr<JniHostBridge> fromEnv(JNIEnv* env, std::string helperClass = kHelperClass);

    HostCallResult callStatic(const std::string& name, const std::string& signature,
                              const std::vector<std::string>& stringArgs) override;

    const std::string& getHelperClass() const { return helperClass_; }

    // The UTF-8 text of a Java string: what a native callback such as
    // setAppList(JNIEnv*, jclass, jstring) receives. "" for null; null when
    // the VM cannot hand the characters over. Deletes no reference.
    static std::optional<std::string> readString(JNIEnv* env, jstring text);
    // A new local Java string of UTF-8 text, for native methods that answer
    // text; the caller deletes it. Null, with nothing pending, when the VM
    // is out of memory.
    static jstring makeString(JNIEnv* env, const std::string& text);

private:
    // The calling thread's environment; attaches the thread when needed.
    JNIEnv* environment();

    JavaVM* vm_;
    std::string helperClass_;
    // Null: FindClass at every call.
    jclass helperGlobal_ = nullptr;
};

} // namespace engine
