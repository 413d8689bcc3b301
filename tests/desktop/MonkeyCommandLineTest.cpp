/*
 * Checks how the monkey flags become options and which combinations come back with an error text
 * instead. An empty error means the options can be used.
 */
#include <gtest/gtest.h>

#include "desktop/CommandLine.h"

using desktop::parseCommandLine;

TEST(MonkeyCommandLineTest, TakesAnEventCountAndRefusesBadOnesAndScripts)
{
    auto result = parseCommandLine({"--monkey", "3000", "--seed", "9", "--jobs", "4"});
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.options.monkeyEvents, 3000);
    EXPECT_EQ(result.options.monkeyJobs, 4);
    EXPECT_EQ(parseCommandLine({}).options.monkeyEvents, 0);
    EXPECT_EQ(parseCommandLine({"--monkey", "5"}).options.monkeyJobs, 1);
    // The list below refuses a typed -1, so this default can only mean that no life was given.
    EXPECT_EQ(parseCommandLine({"--monkey", "5"}).options.monkeyLife, -1);
    auto alone = parseCommandLine({"--monkey", "61234", "--seed", "5", "--monkey-life", "44"});
    ASSERT_EQ(alone.error, "");
    EXPECT_EQ(alone.options.monkeyLife, 44);

    // Beyond bad numbers, some flags depend on others: --jobs and --monkey-life need --monkey, and
    // 4 jobs for 3 events are refused.
    const std::vector<std::vector<std::string>> bad = {
        {"--monkey", "0"},  {"--monkey", "-5"}, {"--monkey", "lots"}, {"--monkey"},
        {"--monkey", "10", "--script", "s.txt"}, {"--autoplay", "--monkey", "10"},
        {"--jobs", "2"}, {"--monkey", "10", "--jobs", "0"}, {"--monkey", "10", "--jobs", "65"},
        {"--monkey", "3", "--jobs", "4"},
        {"--monkey-life", "3"}, {"--monkey", "10", "--monkey-life", "-1"}, {"--monkey", "10", "--monkey-life", "x"},
        {"--monkey", "10", "--jobs", "2", "--monkey-life", "1"},
    };
    for (const auto& arguments : bad)
        EXPECT_NE(parseCommandLine(arguments).error, "") << arguments.size() << " " << arguments.back();
}
