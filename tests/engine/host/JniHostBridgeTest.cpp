// The JNI bridge against a real Java VM started inside this test program,
// calling a recording Java helper (java/.../RecordingHostHelper.java).
// The VM runs with -Xcheck:jni, which prints a warning for every JNI call
// made with an exception pending and whenever the local references of a
// native frame outgrow their capacity; the tests capture the VM's output
// and fail on any warning, so leaked references and uncleared exceptions
// are caught, not just wrong answers.
#ifdef PANFEAST_HOST_TEST_CLASSPATH

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <jni.h>

#include "engine/host/JniHostBridge.h"
#include "tests/support/LogCapture.h"

using engine::HostBridge;
using engine::HostCallResult;
using engine::HostCallStatus;
using engine::JniHostBridge;

// The VM allocates for itself and never frees before the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\n";
}

namespace {

constexpr const char* kHelper = "org/panfeast/hosttest/RecordingHostHelper";

// One VM for the whole program: a VM cannot be created twice in a process.
JavaVM* testVm()
{
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + PANFEAST_HOST_TEST_CLASSPATH;
        std::string checkJni = "-Xcheck:jni";
        std::string small = "-Xmx64m";
        JavaVMOption options[3];
        options[0].optionString = classPath.data();
        options[1].optionString = checkJni.data();
        options[2].optionString = small.data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return created;
    }();
    return vm;
}

JNIEnv* testEnv()
{
    void* env = nullptr;
    testVm()->GetEnv(&env, JNI_VERSION_1_6);
    return static_cast<JNIEnv*>(env);
}

// Sends this process's stdout and stderr (where the VM writes its
// warnings) to a file while it lives.
class OutputCapture {
public:
    OutputCapture()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        char name[] = "/tmp/pf-jvm-output-XXXXXX";
        file_ = mkstemp(name);
        path_ = name;
        savedOut_ = dup(1);
        savedErr_ = dup(2);
        dup2(file_, 1);
        dup2(file_, 2);
    }
    ~OutputCapture()
    {
        restore();
        std::remove(path_.c_str());
    }
    // Stops capturing and returns what was written.
    std::string finish()
    {
        restore();
        std::ifstream in(path_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    void restore()
    {
        if (savedOut_ < 0)
            return;
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(savedOut_, 1);
        dup2(savedErr_, 2);
        close(savedOut_);
        close(savedErr_);
        close(file_);
        savedOut_ = savedErr_ = -1;
    }

    int file_ = -1;
    int savedOut_ = -1;
    int savedErr_ = -1;
    std::string path_;
};

class JniHostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(testVm(), nullptr) << "no Java VM";
        bridge_ = std::make_unique<JniHostBridge>(testVm(), kHelper);
        helperCalls();
    }

    // The helper's record since the last look, e.g. "showBanner,onApp".
    std::string helperCalls() { return answer("takeCalls"); }
    std::string answer(const std::string& method)
    {
        return bridge_->callStaticString(method, HostBridge::kReturnsString).value_or("<not called>");
    }

    std::unique_ptr<JniHostBridge> bridge_;
};

struct ShapeCase {
    const char* name;
    const char* signature;
    std::vector<std::string> arguments;
    std::string text;
};

TEST_F(JniHostBridgeTest, CallsEachSignatureShape)
{
    const ShapeCase cases[] = {
        {"showBanner", HostBridge::kVoid, {}, ""},
        {"getBannerHeight", HostBridge::kReturnsString, {}, "100"},
        {"onApp", HostBridge::kTakesString, {"https://example.org/app"}, ""},
        {"join", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", {"left", "right"}, "left|right"},
        // A null answer reads as empty text.
        {"answerNull", HostBridge::kReturnsString, {}, ""},
    };
    OutputCapture output;
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostCallResult result = bridge_->callStatic(c.name, c.signature, c.arguments);
        EXPECT_EQ(result.status, HostCallStatus::Called);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(helperCalls(), c.name);
    }
    EXPECT_EQ(answer("lastArgumentCodePoints").substr(0, 13), "U+0068 U+0074");
    EXPECT_EQ(output.finish(), "");
}

TEST_F(JniHostBridgeTest, AMissingMethodIsNotFoundQuietlyAndLeavesNoExceptionPending)
{
    testsupport::LogCapture log;
    OutputCapture output;
    EXPECT_EQ(bridge_->callStaticVoid("noSuchMethod", HostBridge::kVoid), HostCallStatus::NotFound);
    EXPECT_FALSE(testEnv()->ExceptionCheck());
    // The right name under another signature is not the same method.
    EXPECT_EQ(bridge_->callStaticString("showBanner", HostBridge::kReturnsString), std::nullopt);
    EXPECT_FALSE(testEnv()->ExceptionCheck());
    EXPECT_EQ(bridge_->callStaticVoid("onApp", HostBridge::kVoid), HostCallStatus::NotFound);

    // The bridge still works afterwards.
    EXPECT_EQ(bridge_->callStaticVoid("showBanner", HostBridge::kVoid), HostCallStatus::Called);
    EXPECT_EQ(helperCalls(), "showBanner");
    EXPECT_EQ(output.finish(), "");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(JniHostBridgeTest, AMissingHelperClassIsNotFound)
{
    JniHostBridge elsewhere(testVm(), "org/panfeast/hosttest/NoSuchHelper");
    testsupport::LogCapture log;
    OutputCapture output;
    EXPECT_EQ(elsewhere.callStaticVoid("showBanner", HostBridge::kVoid), HostCallStatus::NotFound);
    EXPECT_EQ(elsewhere.callStaticString("getBannerHeight", HostBridge::kReturnsString), std::nullopt);
    EXPECT_FALSE(testEnv()->ExceptionCheck());
    EXPECT_EQ(output.finish(), "");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(helperCalls(), "");
}

TEST_F(JniHostBridgeTest, AMethodThatThrowsFailsWithItsExceptionLogged)
{
    testsupport::LogCapture log;
    OutputCapture output;
    EXPECT_EQ(bridge_->callStaticVoid("fail", HostBridge::kVoid), HostCallStatus::Failed);
    EXPECT_FALSE(testEnv()->ExceptionCheck());
    EXPECT_EQ(helperCalls(), "fail");
    EXPECT_EQ(output.finish(), "");
    EXPECT_TRUE(log.contains("\"fail\" threw java.lang.IllegalStateException: the host gave up"));
}

TEST_F(JniHostBridgeTest, NonAsciiTextArrivesIntactBothWays)
{
    OutputCapture output;
    // Chinese, an accented letter, U+1F35C and a NUL.
    const std::string sent = std::string("\xE4\xB8\xAD\xC3\xA9\xF0\x9F\x8D\x9C") + '\0' + "!";
    ASSERT_EQ(bridge_->callStaticVoid("onApp", HostBridge::kTakesString, {sent}), HostCallStatus::Called);
    EXPECT_EQ(answer("lastArgumentCodePoints"), "U+4E2D U+00E9 U+1F35C U+0000 U+0021");

    const std::string expected = std::string("\xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9 \xF0\x9F\x8D\x9C") + '\0' + "!";
    EXPECT_EQ(answer("answerNonAscii"), expected);
    EXPECT_EQ(output.finish(), "");
}

// A name in each of the game's twelve languages, and one with a character
// past U+FFFF. Both spellings come from the compiler, so neither side of the
// check is our own conversion.
struct LanguageText {
    const char* language;
    std::u8string_view utf8;
    std::u32string_view codePoints;
};

const LanguageText kLanguageTexts[] = {
    {"zhongwen", u8"\u4e2d\u6587\u83dc\u8c31", U"\u4e2d\u6587\u83dc\u8c31"},
    {"yingyu", u8"Noodle Chef", U"Noodle Chef"},
    {"alaboyu", u8"\u0637\u0628\u0627\u062e", U"\u0637\u0628\u0627\u062e"},
    {"putaoyayu", u8"Cozinha F\u00e1cil", U"Cozinha F\u00e1cil"},
    {"xibanyayu", u8"Cocina Peque\u00f1a", U"Cocina Peque\u00f1a"},
    {"yuenanyu", u8"N\u1ea5u \u0102n Vi\u1ec7t", U"N\u1ea5u \u0102n Vi\u1ec7t"},
    {"yinniyu", u8"Masak Mie", U"Masak Mie"},
    {"eyu", u8"\u041a\u0443\u0445\u043d\u044f", U"\u041a\u0443\u0445\u043d\u044f"},
    {"fayu", u8"Cr\u00e8me Br\u00fbl\u00e9e", U"Cr\u00e8me Br\u00fbl\u00e9e"},
    {"hanyu", u8"\uc694\ub9ac \uac8c\uc784", U"\uc694\ub9ac \uac8c\uc784"},
    {"riyu", u8"\u6599\u7406\u30b2\u30fc\u30e0", U"\u6599\u7406\u30b2\u30fc\u30e0"},
    {"taiyu", u8"\u0e17\u0e33\u0e2d\u0e32\u0e2b\u0e32\u0e23", U"\u0e17\u0e33\u0e2d\u0e32\u0e2b\u0e32\u0e23"},
    {"emoji", u8"Ramen \U0001F35C Bar", U"Ramen \U0001F35C Bar"},
};

std::string bytesOf(std::u8string_view text)
{
    return std::string(text.begin(), text.end());
}

// "U+0052 U+1F35C ...", as the helper lists what Java holds.
std::string listed(std::u32string_view codePoints)
{
    std::string out;
    for (char32_t point : codePoints) {
        char one[16];
        std::snprintf(one, sizeof one, "%sU+%04X", out.empty() ? "" : " ", static_cast<unsigned>(point));
        out += one;
    }
    return out;
}

// The same text as Java's UTF-16 units.
std::vector<jchar> utf16Of(std::u32string_view codePoints)
{
    std::vector<jchar> units;
    for (char32_t point : codePoints) {
        if (point < 0x10000) {
            units.push_back(static_cast<jchar>(point));
        } else {
            units.push_back(static_cast<jchar>(0xD800 + ((point - 0x10000) >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + ((point - 0x10000) & 0x3FF)));
        }
    }
    return units;
}

TEST_F(JniHostBridgeTest, TextInEveryLanguageCrossesBothWays)
{
    JNIEnv* env = testEnv();
    OutputCapture output;
    for (const LanguageText& text : kLanguageTexts) {
        SCOPED_TRACE(text.language);
        // Game to host: an argument.
        ASSERT_EQ(bridge_->callStaticVoid("onApp", HostBridge::kTakesString, {bytesOf(text.utf8)}),
                  HostCallStatus::Called);
        EXPECT_EQ(answer("lastArgumentCodePoints"), listed(text.codePoints));
        // Host to game: an answer, and the string a native callback receives.
        EXPECT_EQ(bridge_->callStaticString("textOfCodePoints", "(Ljava/lang/String;)Ljava/lang/String;",
                                            {listed(text.codePoints)}),
                  bytesOf(text.utf8));
        const std::vector<jchar> units = utf16Of(text.codePoints);
        jstring received = env->NewString(units.data(), static_cast<jsize>(units.size()));
        ASSERT_NE(received, nullptr);
        EXPECT_EQ(JniHostBridge::readString(env, received), bytesOf(text.utf8));
        env->DeleteLocalRef(received);
    }
    helperCalls();
    EXPECT_EQ(output.finish(), "");
}

// What a native callback gets: a Java string made here from UTF-16, so the
// conversion is checked against the VM's own idea of the characters.
TEST_F(JniHostBridgeTest, ReadsTheJavaStringsThatNativeCallbacksReceive)
{
    JNIEnv* env = testEnv();
    const jchar units[] = {'a', ',', 0x4E2D, 0xD83C, 0xDF5C, 0, ','};
    jstring list = env->NewString(units, 7);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(JniHostBridge::readString(env, list), std::string("a,\xE4\xB8\xAD\xF0\x9F\x8D\x9C") + '\0' + ",");
    env->DeleteLocalRef(list);
    EXPECT_EQ(JniHostBridge::readString(env, nullptr), "");
}

TEST_F(JniHostBridgeTest, ArgumentsThatDoNotMatchTheSignatureAreRefusedBeforeJava)
{
    testsupport::LogCapture log;
    EXPECT_EQ(bridge_->callStaticVoid("onApp", HostBridge::kTakesString, {}), HostCallStatus::Failed);
    EXPECT_EQ(bridge_->callStaticVoid("showBanner", HostBridge::kVoid, {"extra"}), HostCallStatus::Failed);
    EXPECT_EQ(bridge_->callStaticVoid("getCount", "()I"), HostCallStatus::Failed);
    EXPECT_TRUE(log.contains("takes 1 arguments, not 0"));
    EXPECT_EQ(helperCalls(), "");
}

// The test thread never returns to Java, so a reference left behind by each
// call piles up in one native frame until -Xcheck:jni complains.
TEST_F(JniHostBridgeTest, ManyCallsLeaveNoLocalReferencesBehind)
{
    OutputCapture output;
    for (int i = 0; i < 200; ++i) {
        bridge_->callStaticVoid("showBanner", HostBridge::kVoid);
        bridge_->callStaticString("getBannerHeight", HostBridge::kReturnsString);
        bridge_->callStaticVoid("onApp", HostBridge::kTakesString, {"https://example.org/"});
        bridge_->callStaticString("join", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", {"a", "b"});
        bridge_->callStaticVoid("noSuchMethod", HostBridge::kVoid);
        bridge_->callStaticVoid("fail", HostBridge::kVoid);
    }
    std::string text = output.finish();
    EXPECT_EQ(text.find("WARNING"), std::string::npos) << text.substr(0, 2000);
}

// The library finds the helper once and hands the bridge a global
// reference: the bridge must use it from any thread and never delete it, or
// -Xcheck:jni reports the reference deleted as a local one and the next
// call through a dead class crashes.
TEST_F(JniHostBridgeTest, AHelperClassFoundOnceServesEveryCallAndStaysTheCallers)
{
    JNIEnv* env = testEnv();
    jclass local = env->FindClass(kHelper);
    ASSERT_NE(local, nullptr);
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    OutputCapture output;
    {
        JniHostBridge once(testVm(), global, "the test helper");
        EXPECT_EQ(once.getHelperClass(), "the test helper");
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(once.callStaticVoid("showBanner", HostBridge::kVoid), HostCallStatus::Called);
            EXPECT_EQ(once.callStaticVoid("noSuchMethod", HostBridge::kVoid), HostCallStatus::NotFound);
        }
        std::optional<std::string> height;
        std::thread worker([&] { height = once.callStaticString("getBannerHeight", HostBridge::kReturnsString); });
        worker.join();
        EXPECT_EQ(height, "100");
    }
    EXPECT_EQ(env->GetObjectRefType(global), JNIGlobalRefType);
    EXPECT_NE(env->GetStaticMethodID(global, "showBanner", "()V"), nullptr);
    env->DeleteGlobalRef(global);
    std::string text = output.finish();
    EXPECT_EQ(text.find("WARNING"), std::string::npos) << text.substr(0, 2000);
    EXPECT_EQ(helperCalls().substr(0, 21), "showBanner,showBanner");
}

TEST_F(JniHostBridgeTest, WorksFromThreadsTheVmDoesNotKnowAndFromAnEnvironment)
{
    std::unique_ptr<JniHostBridge> fromEnv = JniHostBridge::fromEnv(testEnv(), kHelper);
    ASSERT_NE(fromEnv, nullptr);
    EXPECT_EQ(fromEnv->getHelperClass(), kHelper);

    for (int round = 0; round < 2; ++round) {
        std::optional<std::string> height;
        std::thread worker([&] { height = fromEnv->callStaticString("getBannerHeight", HostBridge::kReturnsString); });
        worker.join();
        EXPECT_EQ(height, "100");
    }
    EXPECT_EQ(helperCalls(), "getBannerHeight,getBannerHeight");

    testsupport::LogCapture log;
    EXPECT_EQ(JniHostBridge::fromEnv(nullptr), nullptr);
    EXPECT_TRUE(log.contains("no Java VM"));
}

} // namespace

#endif
