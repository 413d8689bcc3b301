/*
 * Feeds argument lists to the command-line parser and looks at the two things it returns: an error
 * text, empty on success, and the options. The first tests pin the values read and the defaults,
 * the others the input that must be refused. Refusal is judged by a non-empty error alone, so the
 * wording of a message can change without touching these tests.
 */
#include <gtest/gtest.h>

#include "desktop/CommandLine.h"

using desktop::parseCommandLine;

TEST(CommandLineTest, ParsesEveryOption)
{
    // The options are not independent: --draw-every 8 is taken here because --headless is given
    // too, and is refused without it.
    auto result = parseCommandLine({"--headless", "--size", "1080x1920", "--notch", "90", "--frames", "120",
                                    "--shot", "f.png", "--seed", "7", "--data-dir", "/tmp/d", "--script",
                                    "s.txt", "--autoplay", "--shots", "out", "--app-list", "a,b",
                                    "--frame-stats", "frames.csv", "--display-stats", "--draw-every", "8"});
    ASSERT_EQ(result.error, "");
    const auto& o = result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
    EXPECT_EQ(o.notch, 90);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.shotFile, "f.png");
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.shotsDir, "out");
    EXPECT_EQ(o.appList, "a,b");
    EXPECT_EQ(o.frameStatsFile, "frames.csv");
    EXPECT_TRUE(o.displayStats);
    EXPECT_EQ(o.drawEvery, 8);
}

TEST(CommandLineTest, DefaultsWithoutArguments)
{
    auto result = parseCommandLine({});
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.options.width, 540);
    EXPECT_EQ(result.options.height, 960);
    EXPECT_FALSE(result.options.headless);
    // No seed is kept apart from a seed of 0, which is why the field is an optional.
    EXPECT_FALSE(result.options.seed.has_value());
    EXPECT_EQ(result.options.drawEvery, 1);
}

TEST(CommandLineTest, RejectsBadInput)
{
    // Beside malformed numbers and missing values, some rows hold limits. "0x100" has a width of
    // 0, and a notch of 100 would fill the whole height of a 100x100 window.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "1080"},      {"--size", "0x100"},   {"--size", "12x-3"}, {"--size", "99999x10"},
        {"--frames", "ten"},     {"--frames", "0"},     {"--seed", "-1"},    {"--notch"},
        {"--bogus"},             {"--size", "100x100", "--notch", "100"}, {"--frame-stats"},
        {"--frame-stats", ""},
        // Skipped draws would leave a window showing stale frames.
        {"--draw-every", "4"},   {"--headless", "--draw-every", "0"},
    };
    for (const auto& arguments : bad) {
        auto result = parseCommandLine(arguments);
        EXPECT_NE(result.error, "") << arguments[0];
    }
}

TEST(CommandLineTest, PromotionServerOptions)
{
    auto given = parseCommandLine({"--promo-url", "http://127.0.0.1:8080/"});
    EXPECT_EQ(given.error, "");
    EXPECT_EQ(given.options.promoUrl, "http://127.0.0.1:8080/");
    EXPECT_FALSE(given.options.offline);
    auto offline = parseCommandLine({"--offline"});
    EXPECT_EQ(offline.error, "");
    EXPECT_TRUE(offline.options.offline);
    EXPECT_EQ(offline.options.promoUrl, "");

    // An address needs the http scheme and a host, and may carry no space, query or user name. The
    // last row has a well-formed address and is refused for standing beside --offline.
    const std::vector<std::vector<std::string>> bad = {
        {"--promo-url"},
        {"--promo-url", ""},
        {"--promo-url", "127.0.0.1:8080"},
        {"--promo-url", "file:///etc/passwd"},
        {"--promo-url", "ftp://example.org"},
        {"--promo-url", "http://"},
        {"--promo-url", "http://host/a b"},
        {"--promo-url", "http://host/?type=1"},
        {"--promo-url", "http://user@host"},
        {"--offline", "--promo-url", "http://127.0.0.1:1"},
    };
    for (const auto& arguments : bad)
        EXPECT_NE(parseCommandLine(arguments).error, "") << testing::PrintToString(arguments);
}
