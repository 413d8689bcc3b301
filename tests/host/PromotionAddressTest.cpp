// The promotion server's base address: only plain http and https addresses
// are taken, and every request is built on what was taken.
#include <gtest/gtest.h>

#include "host/PromotionAddress.h"

namespace {

// The address is static state shared between tests. Clearing it afterwards keeps one test's server
// out of the next.
class PromotionAddressTest : public testing::Test {
protected:
    void TearDown() override { PromotionAddress::set(""); }
};

TEST_F(PromotionAddressTest, TakesHttpAndHttpsAddressesAndDropsATrailingSlash)
{
    const struct {
        const char* given;
        const char* kept;
    } cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
        {"https://promo.example.org/panfeast//", "https://promo.example.org/panfeast"},
        {"http://[::1]:9000", "http://[::1]:9000"},
        {"", ""},
    };
    // Each accepted address replaces the one before. The "//" case shows that every slash at the
    // end goes, and the empty text is accepted as having no server.
    for (const auto& c : cases) {
        EXPECT_TRUE(PromotionAddress::set(c.given)) << c.given;
        EXPECT_EQ(PromotionAddress::get(), c.kept);
    }
    PromotionAddress::set("http://127.0.0.1:1/");
    // Request paths start with a slash, so dropping the one at the end of the base keeps the
    // joined address from having two.
    EXPECT_EQ(PromotionAddress::url("/port/api/protocal?p_type=1"), "http://127.0.0.1:1/port/api/protocal?p_type=1");
}

TEST_F(PromotionAddressTest, RefusesAnythingElseAndKeepsWhatItHad)
{
    PromotionAddress::set("http://127.0.0.1:1");
    for (const char* bad : {"127.0.0.1:8080", "file:///etc/passwd", "ftp://example.org", "javascript:alert(1)",
                            "http://", "https:///path", "http://:80", "http://user:pw@example.org",
                            "http://example.org/a b", "http://example.org/?type=1", "http://example.org/#x",
                            "http://example.org/\n", "HTTP://EXAMPLE.ORG", "http://example.org\\evil"}) {
        // The check and the setter must agree. Reading the address back after each refusal shows
        // that a bad value changes nothing, not even in part.
        EXPECT_FALSE(PromotionAddress::isValid(bad)) << bad;
        EXPECT_FALSE(PromotionAddress::set(bad)) << bad;
        EXPECT_EQ(PromotionAddress::get(), "http://127.0.0.1:1");
    }
}

TEST_F(PromotionAddressTest, WithoutAServerEveryRequestAddressIsEmpty)
{
    PromotionAddress::set("");
    // The result is empty rather than the bare path, so a caller can tell that there is nowhere to
    // send the request.
    EXPECT_EQ(PromotionAddress::url("/port/api/appList?type=1&source_id=4"), "");
}

} // namespace
