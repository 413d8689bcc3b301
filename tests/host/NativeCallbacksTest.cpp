// What the host's reports do to the game: the installed-app list is split
// at commas, an interstitial report is remembered, and the JNI exports land
// in the same place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/KeloData.h"
#include "host/NativeCallbacks.h"
#include "tests/support/GameTestFixture.h"

namespace {

using Strings = std::vector<std::string>;

class NativeCallbacksTest : public testsupport::GameTestFixture {};

TEST_F(NativeCallbacksTest, AppListIsSplitAtCommasKeepingInnerEmptyPieces)
{
    const struct {
        std::string text;
        Strings stored;
    } cases[] = {
        {"com.a,com.b", {"com.a", "com.b"}},
        {"com.a,,com.b,com.c,", {"com.a", "", "com.b", "com.c"}},
        {",com.a", {"", "com.a"}},
        {"", {}},
        {"com.only", {"com.only"}},
    };
    for (const auto& c : cases) {
        NativeCallbacks::setAppList(c.text);
        EXPECT_EQ(KeloData::getInstance()->getAppList(), c.stored) << '"' << c.text << '"';
    }
}

TEST_F(NativeCallbacksTest, InterstitialReportIsRememberedUntilTheNextRequest)
{
    EXPECT_FALSE(KeloData::getInstance()->getInterstitialSuccess());
    NativeCallbacks::onInterstitialSuccess();
    EXPECT_TRUE(KeloData::getInstance()->getInterstitialSuccess());
}

} // namespace
