#include "host/KeloSDKManager.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "language/LanguageManager.h"
#include "tests/support/GameTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class KeloSDKManagerTest : public testsupport::GameTestFixture {};

// Pairs a host method name with the operation expected to reach it, so one loop can check them
// all.
struct VoidCall {
    const char* method;
    std::function<void()> call;
};

// Each plain operation reaches its own host method with "()V".
TEST_F(KeloSDKManagerTest, VoidOperationsCallTheirHostMethod)
{
    const std::vector<VoidCall> calls = {
        {"showSplash", [] { KeloSDKManager::showSplash(); }}, {"onAllInit", [] { KeloSDKManager::onAllInit(); }},
        {"onExit", [] { KeloSDKManager::onExit(); }},         {"showCommon", [] { KeloSDKManager::showCommon(); }},
        {"onCommon", [] { KeloSDKManager::onCommon(); }},
    };
    std::vector<std::string> ran;
    for (const VoidCall& c : calls) {
        // The lambda is kept by the host beyond this iteration, so it captures its own copy of the
        // name. It refers to ran, which must therefore be declared outside the loop.
        std::string name = c.method;
        host().defineVoid(name, [&ran, name] { ran.push_back(name); });
    }

    for (const VoidCall& c : calls) {
        // Both records are emptied per case, so an operation that also reached a second host
        // method would show up as an extra entry.
        ran.clear();
        host().clearCalls();
        c.call();
        EXPECT_EQ(ran, std::vector<std::string>{c.method});
        ASSERT_EQ(host().getCalls().size(), 1u) << c.method;
        EXPECT_EQ(host().getCalls()[0].signature, "()V") << c.method;
    }
}

// A host without the methods: every operation is looked up once, does
// nothing and logs nothing; lookups are not cached.
TEST_F(KeloSDKManagerTest, MissingMethodsAreSkippedSilently)
{
    testsupport::LogCapture logs;

    KeloSDKManager::showSplash();
    KeloSDKManager::onAllInit();
    KeloSDKManager::onExit();
    KeloSDKManager::showCommon();
    KeloSDKManager::onCommon();
    KeloSDKManager::onApp("market://details?id=com.a");
    KeloSDKManager::getLanguage();
    EXPECT_FLOAT_EQ(KeloSDKManager::getBannerHeight(), 15.0f);

    // gtest evaluates the streamed message just when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
    // Five plain operations plus onApp, getLanguage and getBannerHeight make eight: a failed
    // lookup is recorded too.
    EXPECT_EQ(host().getCalls().size(), 8u);
    for (const engine::HostCall& call : host().getCalls())
        EXPECT_EQ(call.status, engine::HostCallStatus::NotFound) << call.name;
    EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), LANGUAGE_ZHONGWEN);

    // A method the host gains later is found at the next call.
    int exits = 0;
    host().defineVoid("onExit", [&exits] { ++exits; });
    KeloSDKManager::onExit();
    EXPECT_EQ(exits, 1);
}

TEST_F(KeloSDKManagerTest, LinkReachesTheHostAsItIs)
{
    std::vector<std::string> opened;
    host().defineTakingString("onApp", [&opened](const std::string& link) { opened.push_back(link); });
    const std::string link = "https://example.org/app?id=com.kelo.noodle&ref=面条";

    KeloSDKManager::onApp(link);
    KeloSDKManager::onApp("");

    // The query string and the non-ASCII text arrive unchanged, and an empty link is passed on
    // instead of being dropped.
    EXPECT_EQ(opened, (std::vector<std::string>{link, ""}));
    ASSERT_EQ(host().getCalls().size(), 2u);
    EXPECT_EQ(host().getCalls()[0].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(host().getCalls()[0].arguments, std::vector<std::string>{link});
}

TEST_F(KeloSDKManagerTest, LanguageAnswerIsApplied)
{
    host().defineString("getLanguage", [] { return "12"; });

    KeloSDKManager::getLanguage();

    ASSERT_EQ(host().getCalls().size(), 1u);
    EXPECT_EQ(host().getCalls()[0].signature, "()Ljava/lang/String;");
    // The text "12" is read as the number 12, which selects this language and is also saved under
    // "language".
    EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), LANGUAGE_TAIYU);
    EXPECT_EQ(settings().getIntegerForKey("language"), 12);
}

struct HeightCase {
    const char* answer;
    float height;
};

// gtest finds this function by argument-dependent lookup, so it must stay in the namespace of
// HeightCase. A failing case then prints as "12abc" -> 27 instead of raw bytes.
void PrintTo(const HeightCase& c, std::ostream* out)
{
    *out << '"' << c.answer << "\" -> " << c.height;
}

class BannerHeightTest : public KeloSDKManagerTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(BannerHeightTest, HostTextPlusMargin)
{
    std::string answer = GetParam().answer;
    host().defineString("getBannerHeight", [answer] { return answer; });

    EXPECT_FLOAT_EQ(KeloSDKManager::getBannerHeight(), GetParam().height) << "host answered \"" << answer << "\"";
    ASSERT_EQ(host().getCalls().size(), 1u);
    EXPECT_EQ(host().getCalls()[0].signature, "()Ljava/lang/String;");
}

// The leading integer counts and 15 is added: "12abc" gives 12 + 15 = 27, "7.9" gives 7 + 15 = 22,
// " 50" skips the space, and "-5" gives 10. Text without a leading number counts as 0. The last
// answer does not fit an int and is held at the largest one; floats of that size lie 256 apart, so
// the added 15 rounds away.
INSTANTIATE_TEST_SUITE_P(Answers, BannerHeightTest,
                         ::testing::Values(HeightCase{"120", 135}, HeightCase{"12abc", 27}, HeightCase{"abc", 15},
                                           HeightCase{"", 15}, HeightCase{"0", 15}, HeightCase{" 50", 65},
                                           HeightCase{"7.9", 22}, HeightCase{"-5", 10},
                                           HeightCase{"99999999999", 2147483647.0f + 15}));

} // namespace
