/*
 * Checks that BlendFunc::fromGL turns pairs of OpenGL factor numbers into the engine's blend
 * pairs, and that an unknown number on either side gives NORMAL, a false flag and a log line.
 */
#include "engine/render/BlendFunc.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

using engine::BlendFunc;

TEST(BlendFuncTest, EmitterNumbersMapToTheirPairs)
{
    struct Case {
        int src, dst;
        BlendFunc expected;
        bool ok;
    };
    const Case cases[] = {
        {770, 771, BlendFunc::NORMAL, true},
        {1, 771, BlendFunc::PREMULTIPLIED, true},
        {770, 1, BlendFunc::ADDITIVE, true},
        {1, 0, BlendFunc::DISABLE, true},
        {774, 0, {BlendFunc::DST_COLOR, BlendFunc::ZERO}, true},
        {775, 1, {BlendFunc::ONE_MINUS_DST_COLOR, BlendFunc::ONE}, true},
        {12345, 1, BlendFunc::NORMAL, false},
        {770, -1, BlendFunc::NORMAL, false},
        {2, 771, BlendFunc::NORMAL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.src) + "," + std::to_string(c.dst));
        testsupport::LogCapture logs;
        // Starts as the opposite of what is expected, so the check fails if fromGL leaves the flag
        // unwritten.
        bool ok = !c.ok;
        EXPECT_EQ(BlendFunc::fromGL(c.src, c.dst, &ok), c.expected);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(logs.contains("unknown factor pair"), !c.ok);
    }
}
