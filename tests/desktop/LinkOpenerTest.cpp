/*
 * Checks which links may leave the game and how an accepted one is handed to an outside program.
 * The rule is tested as a plain function on tables of links, refused ones with the reason they
 * must give. The opener is tested with a small shell script in place of the browser starter, which
 * records its arguments in a file. As the script runs in a process of its own, a test has to wait
 * for it before reading that file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "desktop/BrowserLinkOpener.h"
#include "desktop/LinkOpener.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using desktop::BrowserLinkOpener;
using desktop::LinkOpener;
namespace fs = std::filesystem;

namespace {

TEST(LinkOpenerTest, OnlyWholeHttpAndHttpsLinksMayLeaveTheGame)
{
    // The scheme may be in capitals, and a port, a bracketed IPv6 host, a query with "&" and a
    // fragment all pass.
    const char* accepted[] = {
        "http://example.org",
        "https://play.google.com/store/apps/details?id=org.panfeast.game&hl=en",
        "HTTPS://EXAMPLE.ORG/Path#section",
        "https://example.org:8443/a_b-c~d.e%20f(1)*!",
        "https://[2001:db8::1]:8080/",
    };
    for (const char* link : accepted)
        EXPECT_TRUE(LinkOpener::isAllowed(link)) << link;

    struct Refused {
        std::string link;
        const char* reason;
    };
    // Characters are judged before the scheme: the data link with "<" is refused for its
    // metacharacters, the one without for its scheme. The row with a NUL gives its length, 20 + 2
    // = 22, because the string would otherwise end at the NUL. The last link is 20 characters over
    // the limit.
    const Refused refused[] = {
        {"javascript:alert(1)", "only http and https"},
        {"file:///etc/passwd", "only http and https"},
        {"intent://scan/#Intent", "only http and https"},
        {"data:text/html,<b>hi</b>", "shell metacharacters"},
        {"data:text/plain,hello", "only http and https"},
        {"mailto:someone@example.org", "only http and https"},
        {"market://details?id=org.panfeast.game", "only http and https"},
        {"/relative/path", "only http and https"},
        {"example.org/page", "only http and https"},
        {"https:example.org", "only http and https"},
        {"-https://example.org", "only http and https"},
        {"", "empty"},
        {"https://", "no host"},
        {"http:///path", "no host"},
        {"https://:443/", "no host"},
        {"https://user@evil.example/", "user names"},
        {"https://exa mple.org", "spaces"},
        {" https://example.org", "spaces"},
        {"https://example.org/\n", "spaces"},
        {"https://example.org/\r\nX: y", "spaces"},
        {"https://example.org/\t", "spaces"},
        {std::string("https://example.org/\0x", 22), "spaces"},
        {"https://example.org/\x7F", "spaces"},
        {"https://ex\xC3\xA9mple.org", "non-ASCII"},
        {"https://example.org/$(reboot)", "shell"},
        {"https://example.org/`id`", "shell"},
        {"https://example.org/a;rm", "shell"},
        {"https://example.org/a|b", "shell"},
        {"https://example.org/a>b", "shell"},
        {"https://example.org/a\"b", "shell"},
        {"https://example.org/a'b", "shell"},
        {"https://example.org/a\\b", "shell"},
        {"https://example.org/${HOME}", "shell"},
        {"https://example.org/" + std::string(LinkOpener::kMaxLinkLength, 'a'), "too long"},
    };
    for (const Refused& c : refused) {
        std::string whyNot;
        EXPECT_FALSE(LinkOpener::isAllowed(c.link, &whyNot)) << c.link;
        // The reason is looked for as a part of the message, so a table entry can be a single
        // telling word.
        EXPECT_NE(whyNot.find(c.reason), std::string::npos) << c.link << ": " << whyNot;
    }
}

// A stand-in for xdg-open that writes how many arguments it got and the
// first one, each on a line.
class BrowserLinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        output_ = folder_.file("arguments.txt");
        program_ = folder_.write("fake-xdg-open",
                                 "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + output_.string() + "'\n");
        // The script is started as a program, so it needs the execute permission.
        ASSERT_EQ(chmod(program_.c_str(), 0755), 0);
    }

    std::string written() const
    {
        // If the script did not run there is no file, and the result is an empty string.
        std::ifstream in(output_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testsupport::TempFolder folder_{"pf-opener"};
    std::string program_;
    fs::path output_;
};

TEST_F(BrowserLinkOpenerTest, StartsTheProgramWithTheLinkAsItsOnlyArgument)
{
    BrowserLinkOpener opener(program_);
    const std::string link = "https://example.org/a?b=1&c=2#d";
    ASSERT_TRUE(opener.open(link));
    // Waiting comes before reading, or the file might not be written yet. 0 is the result after a
    // successful run.
    EXPECT_EQ(opener.waitForAll(), 0);
    // The count of 1 and the unchanged link show that no shell split it at "&" or cut it at "#".
    EXPECT_EQ(written(), "1\n" + link + "\n");
}

TEST_F(BrowserLinkOpenerTest, RefusedLinksAndDryRunsStartNothing)
{
    testsupport::LogCapture log;
    BrowserLinkOpener opener(program_);
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_TRUE(log.contains("not opening the link (only http and https"));

    // The second argument makes a dry run: open still checks the link and returns true, but just
    // logs it.
    BrowserLinkOpener dryRun(program_, true);
    EXPECT_TRUE(dryRun.open("https://example.org/"));
    EXPECT_TRUE(log.contains("would open https://example.org/"));

    // -1 tells that there was nothing to wait for, unlike the 0 of a finished program.
    EXPECT_EQ(opener.waitForAll(), -1);
    EXPECT_EQ(dryRun.waitForAll(), -1);
    EXPECT_FALSE(fs::exists(output_));
}

TEST_F(BrowserLinkOpenerTest, AProgramThatCannotStartIsReported)
{
    testsupport::LogCapture log;
    // The link itself is acceptable, so the false below can come only from the missing program,
    // and open reports it without a wait.
    BrowserLinkOpener opener(folder_.file("no-such-program"));
    EXPECT_FALSE(opener.open("https://example.org/"));
    EXPECT_TRUE(log.contains("cannot start"));
}

} // namespace
