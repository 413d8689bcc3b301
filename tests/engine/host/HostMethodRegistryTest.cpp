/*
 * Drives a HostMethodRegistry directly, without installing it as the current bridge. Methods are
 * registered under a name and a signature, called through the callStatic functions, and leave a
 * record of each call with its arguments and status. The tests cover lookup, that record, refusals
 * with their log lines, and methods that alter the registry while they run. Each test builds its
 * own registry, so no methods or records carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/HostMethodRegistry.h"
#include "tests/support/LogCapture.h"

using engine::HostBridge;
using engine::HostCall;
using engine::HostCallStatus;
using engine::HostMethodRegistry;

namespace {

TEST(HostMethodRegistryTest, MethodsCanBeAddedReplacedRemovedAndCleared)
{
    HostMethodRegistry registry;
    EXPECT_EQ(registry.callStaticString("getBannerHeight", HostBridge::kReturnsString), std::nullopt);

    ASSERT_TRUE(registry.defineString("getBannerHeight", [] { return "100"; }));
    EXPECT_EQ(registry.callStaticString("getBannerHeight", HostBridge::kReturnsString), "100");

    ASSERT_TRUE(registry.defineString("getBannerHeight", [] { return "80"; }));
    // Defining the same name and signature again replaces the entry instead of adding a second
    // one.
    EXPECT_EQ(registry.getMethodCount(), 1u);
    EXPECT_EQ(registry.callStaticString("getBannerHeight", HostBridge::kReturnsString), "80");

    EXPECT_TRUE(registry.remove("getBannerHeight", HostBridge::kReturnsString));
    // The first removal took the entry, so there is nothing left to remove and the answer is
    // false.
    EXPECT_FALSE(registry.remove("getBannerHeight", HostBridge::kReturnsString));
    EXPECT_EQ(registry.callStaticString("getBannerHeight", HostBridge::kReturnsString), std::nullopt);

    int shown = 0;
    registry.defineVoid("showBanner", [&] { ++shown; });
    registry.defineVoid("hideBanner", [] {});
    registry.clear();
    EXPECT_EQ(registry.getMethodCount(), 0u);
    EXPECT_EQ(registry.callStaticVoid("showBanner", HostBridge::kVoid), HostCallStatus::NotFound);
    EXPECT_EQ(shown, 0);
}

TEST(HostMethodRegistryTest, AMethodIsFoundOnlyUnderItsOwnSignature)
{
    HostMethodRegistry registry;
    registry.defineString("getLanguage", [] { return "5"; });
    // Same name but another signature: this sits beside the string method and does not overwrite
    // it.
    registry.defineVoid("getLanguage", [] {});

    EXPECT_EQ(registry.callStaticString("getLanguage", HostBridge::kReturnsString), "5");
    EXPECT_EQ(registry.callStaticVoid("getLanguage", HostBridge::kVoid), HostCallStatus::Called);
    EXPECT_EQ(registry.callStaticVoid("getLanguage", HostBridge::kTakesString, {"x"}), HostCallStatus::NotFound);
    // A void method's answer is not handed out as text.
    EXPECT_EQ(registry.callStatic("getLanguage", HostBridge::kVoid, {}).text, "");
}

TEST(HostMethodRegistryTest, RecordsEveryCallInOrderWithArgumentsAndOutcome)
{
    HostMethodRegistry registry;
    std::vector<std::string> opened;
    registry.defineTakingString("onApp", [&](const std::string& link) { opened.push_back(link); });
    registry.defineVoid("showBanner", [] {});

    // Has to exist before the calls below, since the mismatch message checked later is logged
    // while they run.
    testsupport::LogCapture log;
    registry.callStaticVoid("showBanner", HostBridge::kVoid);
    registry.callStaticVoid("onApp", HostBridge::kTakesString, {"https://example.org/a"});
    registry.callStaticVoid("onExit", HostBridge::kVoid);
    // Arguments that do not match the signature: the method does not run.
    registry.callStaticVoid("onApp", HostBridge::kTakesString, {});
    registry.callStaticVoid("showBanner", HostBridge::kVoid);

    const std::vector<HostCall>& calls = registry.getCalls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].name, "showBanner");
    EXPECT_EQ(calls[0].status, HostCallStatus::Called);
    EXPECT_EQ(calls[1].name, "onApp");
    EXPECT_EQ(calls[1].signature, HostBridge::kTakesString);
    EXPECT_EQ(calls[1].arguments, std::vector<std::string>{"https://example.org/a"});
    EXPECT_EQ(calls[2].name, "onExit");
    EXPECT_EQ(calls[2].status, HostCallStatus::NotFound);
    // Failed, not NotFound: name and signature matched, but zero arguments were given where one is
    // needed. That the body did not run shows in opened, which holds only the link from the
    // earlier call.
    EXPECT_EQ(calls[3].status, HostCallStatus::Failed);
    EXPECT_TRUE(log.contains("takes 1 arguments, not 0"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a"});

    EXPECT_EQ(registry.callCount("showBanner"), 2u);
    // Counts go by attempts, not successes: onApp counts its failed call, and onExit counts
    // although it was never registered.
    EXPECT_EQ(registry.callCount("onApp"), 2u);
    EXPECT_EQ(registry.callCount("onExit"), 1u);
    EXPECT_EQ(registry.callCount("hideBanner"), 0u);

    registry.clearCalls();
    EXPECT_TRUE(registry.getCalls().empty());
    // Clearing the record leaves the registered methods alone: onApp and showBanner are both still
    // there.
    EXPECT_EQ(registry.getMethodCount(), 2u);
}

TEST(HostMethodRegistryTest, RefusesSignaturesAndCallsABridgeCannotMake)
{
    HostMethodRegistry registry;
    testsupport::LogCapture log;
    // Three refusals: a signature that returns an integer, an empty name and an empty function.
    // None of them may leave an entry behind, hence the count of zero.
    EXPECT_FALSE(registry.define("getCount", "()I", [](const std::vector<std::string>&) { return "1"; }));
    EXPECT_FALSE(registry.defineVoid("", [] {}));
    EXPECT_FALSE(registry.defineVoid("showBanner", nullptr));
    EXPECT_EQ(registry.getMethodCount(), 0u);
    EXPECT_TRUE(log.contains("cannot register"));

    // Asking for a string from a void method is the caller's mistake.
    registry.defineVoid("showBanner", [] {});
    EXPECT_EQ(registry.callStaticString("showBanner", HostBridge::kVoid), std::nullopt);
    EXPECT_TRUE(log.contains("does not return a string"));
    // Failed although no such method is registered: a signature that returns a string does not fit
    // a void call, whatever the registry holds. The "(I)V" call fails likewise, even though a
    // showBanner exists under another signature.
    EXPECT_EQ(registry.callStaticVoid("getBannerHeight", HostBridge::kReturnsString), HostCallStatus::Failed);
    EXPECT_EQ(registry.callStaticVoid("showBanner", "(I)V"), HostCallStatus::Failed);
}

TEST(HostMethodRegistryTest, AMethodMayChangeTheRegistryWhileItRuns)
{
    HostMethodRegistry registry;
    std::string trail;
    // Removes itself, calls a neighbour, then finishes with its own answer.
    registry.defineString("getSDPictures", [&] {
        // Removes the entry of the method that is running. The lambda still uses its captures
        // afterwards, so the registry must run a function that stays alive without its entry.
        registry.remove("getSDPictures", HostBridge::kReturnsString);
        registry.callStaticVoid("savePrintScreen", HostBridge::kVoid);
        trail += "outer;";
        return std::string("/tmp/picture.png");
    });
    registry.defineVoid("savePrintScreen", [&] {
        trail += "inner;";
        // Replaces the running method. The new body does not run as part of this call; it first
        // adds to trail on the next call to savePrintScreen.
        registry.defineVoid("savePrintScreen", [&] { trail += "replaced;"; });
    });

    EXPECT_EQ(registry.callStaticString("getSDPictures", HostBridge::kReturnsString), "/tmp/picture.png");
    EXPECT_EQ(trail, "inner;outer;");
    // The outer call comes first although it finishes last, so a call is entered in the record
    // before its method runs. The nested call then appends to the same vector, which may move its
    // elements; the outer status must therefore not be written through a reference taken before
    // the call.
    ASSERT_EQ(registry.getCalls().size(), 2u);
    EXPECT_EQ(registry.getCalls()[0].name, "getSDPictures");
    EXPECT_EQ(registry.getCalls()[0].status, HostCallStatus::Called);
    EXPECT_EQ(registry.getCalls()[1].name, "savePrintScreen");

    EXPECT_EQ(registry.callStaticString("getSDPictures", HostBridge::kReturnsString), std::nullopt);
    registry.callStaticVoid("savePrintScreen", HostBridge::kVoid);
    EXPECT_EQ(trail, "inner;outer;replaced;");

    // Emptying the record from inside a call leaves a consistent record.
    registry.defineVoid("onExit", [&] { registry.clearCalls(); });
    // When the method returns, the record of this very call is already gone, so storing its
    // outcome must cope with a missing entry and must not add it back.
    registry.callStaticVoid("onExit", HostBridge::kVoid);
    EXPECT_TRUE(registry.getCalls().empty());
}

} // namespace
