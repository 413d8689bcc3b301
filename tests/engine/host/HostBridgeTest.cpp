/*
 * Checks the one shared slot for the current bridge: the static calls on HostBridge go to the
 * registry installed last, and answer NotFound or nullopt when the slot is empty.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/host/HostBridge.h"
#include "engine/host/HostMethodRegistry.h"

using engine::HostBridge;
using engine::HostCallStatus;
using engine::HostMethodRegistry;

namespace {

class HostBridgeTest : public ::testing::Test {
protected:
    // The slot outlives a test, so a registry left in it would break the next test that expects no
    // bridge.
    void TearDown() override { HostBridge::setCurrent(nullptr); }
};

TEST_F(HostBridgeTest, WithoutABridgeEveryCallIsNotFound)
{
    ASSERT_EQ(HostBridge::current(), nullptr);
    EXPECT_EQ(HostBridge::callVoid("showBanner", HostBridge::kVoid), HostCallStatus::NotFound);
    EXPECT_EQ(HostBridge::callString("getBannerHeight", HostBridge::kReturnsString), std::nullopt);
}

TEST_F(HostBridgeTest, CallsGoToTheCurrentBridge)
{
    auto first = std::make_shared<HostMethodRegistry>();
    first->defineString("getLanguage", [] { return "5"; });
    HostBridge::setCurrent(first);
    EXPECT_EQ(HostBridge::current(), first.get());
    EXPECT_EQ(HostBridge::callString("getLanguage", HostBridge::kReturnsString), "5");

    auto second = std::make_shared<HostMethodRegistry>();
    HostBridge::setCurrent(second);
    EXPECT_EQ(HostBridge::callString("getLanguage", HostBridge::kReturnsString), std::nullopt);
    // The second registry defines nothing, yet its failed lookup is recorded too, so each registry
    // counts exactly the one call it received.
    EXPECT_EQ(first->callCount("getLanguage"), 1u);
    EXPECT_EQ(second->callCount("getLanguage"), 1u);

    HostBridge::setCurrent(nullptr);
    EXPECT_EQ(HostBridge::callVoid("showBanner", HostBridge::kVoid), HostCallStatus::NotFound);
}

TEST_F(HostBridgeTest, ABridgeReplacedByItsOwnMethodLivesUntilTheCallReturns)
{
    auto replaced = std::make_shared<HostMethodRegistry>();
    auto* raw = replaced.get();
    replaced->defineString("getSDPictures", [raw] {
        // This drops the slot's reference to the registry whose method is running, so the call in
        // progress must hold one of its own.
        HostBridge::setCurrent(std::make_shared<HostMethodRegistry>());
        // Still alive: this records into the old bridge (AddressSanitizer
        // catches the use after free otherwise).
        raw->callStaticVoid("savePrintScreen", HostBridge::kVoid);
        return std::string("kept");
    });
    // Moved rather than copied: a reference kept by the test would keep the old bridge alive and
    // hide a premature release.
    HostBridge::setCurrent(std::move(replaced));

    EXPECT_EQ(HostBridge::callString("getSDPictures", HostBridge::kReturnsString), "kept");
    EXPECT_NE(HostBridge::current(), nullptr);
    EXPECT_EQ(HostBridge::callString("getSDPictures", HostBridge::kReturnsString), std::nullopt);
}

} // namespace
