/*
 * Checks that log formats its arguments printf-style and drops the trailing newline before the
 * sink sees it.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "tests/support/LogCapture.h"

TEST(LogTest, FormatsAndStripsTrailingNewlineIntoSink)
{
    testsupport::LogCapture capture;
    engine::log("http fail: %s (%d)\n", "refused", 7);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "http fail: refused (7)");
}
