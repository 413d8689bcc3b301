/*
 * Calls static methods of a Java helper class through JNI. callStatic checks the call before it
 * touches Java, gets the environment of the calling thread, looks up class and method, converts
 * the arguments, makes the call and converts the answer back. Along the way exceptions are cleared
 * before further JNI work, local references are deleted by hand, and string arguments and answers
 * pass through the modified UTF-8 conversion. A missing class or method ends quietly as NotFound,
 * other trouble as Failed.
 */
#include "engine/host/JniHostBridge.h"

#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/host/HostSignature.h"
#include "engine/host/detail/ModifiedUtf8.h"

namespace engine {

namespace {

// Detaches a thread we attached when the thread ends.
struct AttachedThread {
    // Stays null on a thread that was attached elsewhere, such as one of Java's own, which must
    // not be detached from here.
    JavaVM* vm = nullptr;
    ~AttachedThread()
    {
        if (vm)
            vm->DetachCurrentThread();
    }
};
// The attachment lasts as long as the thread, not just one call, so later calls find the thread
// attached already.
thread_local AttachedThread attachedThread;

// The pending exception as text ("java.lang.X: message"), and clears it.
std::string takeException(JNIEnv* env)
{
    // Few JNI functions may be called while an exception is pending, so it is taken and cleared
    // before its text is asked for.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    if (!thrown)
        return "unknown exception";
    std::string description = "an exception";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = type ? env->GetMethodID(type, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        // toString is Java code and may throw as well; that second exception is dropped and the
        // general description stays.
        auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (env->ExceptionCheck())
            env->ExceptionClear();
        else if (std::optional<std::string> read = JniHostBridge::readString(env, text))
            description = *read;
        if (text)
            env->DeleteLocalRef(text);
    } else {
        // A failed GetMethodID leaves an exception of its own pending.
        env->ExceptionClear();
    }
    if (type)
        env->DeleteLocalRef(type);
    env->DeleteLocalRef(thrown);
    return description;
}

} // namespace

std::optional<std::string> JniHostBridge::readString(JNIEnv* env, jstring text)
{
    // A Java null is read as an empty string, which leaves nullopt to mean that the characters
    // could not be fetched.
    if (!text)
        return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return std::nullopt;
    }
    size_t replaced = 0;
    // The view points into chars, so the conversion has to finish before they are released.
    std::string converted =
        ModifiedUtf8::toUtf8(std::string_view(chars, static_cast<size_t>(env->GetStringUTFLength(text))), &replaced);
    env->ReleaseStringUTFChars(text, chars);
    if (replaced > 0)
        log("host: replaced %zu malformed characters in a string from the host", replaced);
    return converted;
}

// Returns a local reference that the caller has to delete, or null with the Java exception already
// cleared.
jstring JniHostBridge::makeString(JNIEnv* env, const std::string& text)
{
    size_t replaced = 0;
    // NewStringUTF takes modified UTF-8, which writes a zero character as two bytes and one beyond
    // U+FFFF as two surrogates of three bytes each: an emoji of 4 bytes becomes 6.
    std::string modified = ModifiedUtf8::fromUtf8(text, &replaced);
    if (replaced > 0)
        log("host: replaced %zu malformed characters in a string for the host", replaced);
    jstring made = env->NewStringUTF(modified.c_str());
    if (!made) {
        env->ExceptionClear();
        log("host: out of Java memory for a string");
    }
    return made;
}

JniHostBridge::JniHostBridge(JavaVM* vm, std::string helperClass) : vm_(vm), helperClass_(std::move(helperClass)) {}

// For a class looked up beforehand. On Android, FindClass on a thread attached from native code
// searches the system class loader, which does not know the app's classes, so calls from such
// threads need this form.
JniHostBridge::JniHostBridge(JavaVM* vm, jclass helperClass, std::string name)
    : vm_(vm), helperClass_(std::move(name)), helperGlobal_(helperClass)
{
}

std::unique_ptr<JniHostBridge> JniHostBridge::fromEnv(JNIEnv* env, std::string helperClass)
{
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK || !vm) {
        log("host: no Java VM behind the JNI environment");
        return nullptr;
    }
    return std::make_unique<JniHostBridge>(vm, std::move(helperClass));
}

// A JNIEnv is valid only on its own thread, so it is asked for on each call and the bridge stores
// just the VM.
JNIEnv* JniHostBridge::environment()
{
    if (!vm_)
        return nullptr;
    void* env = nullptr;
    jint state = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK)
        return static_cast<JNIEnv*>(env);
    if (state != JNI_EDETACHED) {
        log("host: the Java VM does not speak JNI 1.6");
        return nullptr;
    }
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        log("host: cannot attach this thread to the Java VM");
        return nullptr;
    }
    attachedThread.vm = vm_;
    return static_cast<JNIEnv*>(env);
}

HostCallResult JniHostBridge::callStatic(const std::string& name, const std::string& signature,
                                         const std::vector<std::string>& stringArgs)
{
    // Starts as NotFound and is returned like that when the class or method lookup fails.
    HostCallResult result;
    std::optional<HostSignature> parsed = HostSignature::parse(signature);
    if (!parsed) {
        log("host: cannot call \"%s\" with signature %s", name.c_str(), signature.c_str());
        result.status = HostCallStatus::Failed;
        return result;
    }
    if (parsed->getStringParameterCount() != stringArgs.size()) {
        log("host: \"%s\" %s takes %zu arguments, not %zu", name.c_str(), signature.c_str(),
            parsed->getStringParameterCount(), stringArgs.size());
        result.status = HostCallStatus::Failed;
        return result;
    }
    JNIEnv* env = environment();
    if (!env) {
        result.status = HostCallStatus::Failed;
        return result;
    }

    // Lookups that fail leave a NoClassDefFoundError / NoSuchMethodError
    // pending: a missing method is a normal answer, so it is cleared quietly.
    // A class found once is the caller's global reference: not ours to delete.
    jclass helper = helperGlobal_ ? helperGlobal_ : env->FindClass(helperClass_.c_str());
    if (!helper) {
        env->ExceptionClear();
        return result;
    }
    auto releaseHelper = [&] {
        if (helper != helperGlobal_)
            env->DeleteLocalRef(helper);
    };
    jmethodID method = env->GetStaticMethodID(helper, name.c_str(), signature.c_str());
    if (!method) {
        env->ExceptionClear();
        releaseHelper();
        return result;
    }

    // The argument count is known only at run time, hence the array and the call variants ending
    // in A.
    std::vector<jvalue> arguments(stringArgs.size());
    // Counts the references created so far: if the third string fails, made is 2 and the cleanup
    // deletes exactly those two.
    size_t made = 0;
    bool argumentsReady = true;
    for (; made < stringArgs.size(); ++made) {
        size_t replaced = 0;
        std::string modified = ModifiedUtf8::fromUtf8(stringArgs[made], &replaced);
        if (replaced > 0)
            log("host: replaced %zu malformed characters in an argument of \"%s\"", replaced, name.c_str());
        jstring text = env->NewStringUTF(modified.c_str());
        if (!text) {
            env->ExceptionClear();
            log("host: out of Java memory for the arguments of \"%s\"", name.c_str());
            argumentsReady = false;
            break;
        }
        arguments[made].l = text;
    }

    if (argumentsReady) {
        if (parsed->getReturns() == HostSignature::Returns::Void) {
            env->CallStaticVoidMethodA(helper, method, arguments.data());
            if (env->ExceptionCheck()) {
                std::string thrown = takeException(env);
                log("host: \"%s\" threw %s", name.c_str(), thrown.c_str());
                result.status = HostCallStatus::Failed;
            } else {
                result.status = HostCallStatus::Called;
            }
        } else {
            // A null answer alone does not show a failure, since the method may return null; the
            // exception check has to come first to tell the two apart.
            auto answer = static_cast<jstring>(env->CallStaticObjectMethodA(helper, method, arguments.data()));
            if (env->ExceptionCheck()) {
                std::string thrown = takeException(env);
                log("host: \"%s\" threw %s", name.c_str(), thrown.c_str());
                result.status = HostCallStatus::Failed;
            } else if (std::optional<std::string> text = readString(env, answer)) {
                result.status = HostCallStatus::Called;
                result.text = std::move(*text);
            } else {
                log("host: cannot read the answer of \"%s\"", name.c_str());
                result.status = HostCallStatus::Failed;
            }
            if (answer)
                env->DeleteLocalRef(answer);
        }
    } else {
        result.status = HostCallStatus::Failed;
    }

    // A native thread that never returns to Java does not get its local references freed after the
    // call, so leaving them would fill the reference table over many calls.
    for (size_t i = 0; i < made; ++i)
        env->DeleteLocalRef(arguments[i].l);
    releaseHelper();
    return result;
}

} // namespace engine
