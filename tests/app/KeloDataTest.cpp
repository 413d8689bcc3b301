/*
 * Checks KeloData as the one store of the dish and the app's flags: its starting values, the reset
 * when it is destroyed, the app list it hands out and its hold on the snapshot texture. That state
 * sits in a single shared instance, so a test of starting values needs one nobody has written to.
 * The splitting of text by getStringVector() is static, needs no instance and runs from a table
 * with one test per row.
 */
#include "app/KeloData.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/WeakPtr.h"
#include "engine/scene/RenderTexture.h"
#include "tests/support/GameTestFixture.h"

namespace {

using Pieces = std::vector<std::string>;

class KeloDataTest : public testsupport::GameTestFixture {};

TEST_F(KeloDataTest, FreshInstanceHoldsTheStartingDish)
{
    KeloData* data = KeloData::getInstance();
    EXPECT_EQ(data, KeloData::getInstance());

    EXPECT_EQ(data->getDressZhuoZi(), 1);
    EXPECT_EQ(data->getDressDaoCha(), 1);
    EXPECT_EQ(data->getDressPanZi(), 1);
    EXPECT_EQ(data->getSelectNoodle(), 1);
    EXPECT_EQ(data->getNoodleKouWei(), 1);

    EXPECT_EQ(data->getDressXiGuan(), 0);
    EXPECT_EQ(data->getDressShuiGuo(), 0);
    EXPECT_EQ(data->getDressBeiZi(), 0);
    EXPECT_EQ(data->getDressGuoZhi(), 0);
    EXPECT_EQ(data->getDressBingJiLing(), 0);
    EXPECT_EQ(data->getNoodleTiaoLiao(), 0);
    EXPECT_EQ(data->getNoodleCai(), 0);

    EXPECT_FALSE(data->getBannerClose());
    EXPECT_FALSE(data->getBannerSuccess());
    EXPECT_FALSE(data->getISAPPQUEST());
    EXPECT_FALSE(data->getFirstHome());
    EXPECT_FALSE(data->getBannerVisible());
    EXPECT_FALSE(data->getInterstitialSuccess());
    // Null until a snapshot is stored, so whoever reads it must be ready for that.
    EXPECT_EQ(data->getSaveFace(), nullptr);
    EXPECT_TRUE(data->getAppList().empty());
}

TEST_F(KeloDataTest, DestroyingStartsAFreshDish)
{
    KeloData::getInstance()->setSelectNoodle(5);
    KeloData::getInstance()->setBannerClose(true);
    KeloData::getInstance()->setAppList({"com.a"});

    // The instance is fetched anew on each line of this test, because a pointer kept from before
    // this call would refer to the destroyed one.
    KeloData::destroyInstance();

    EXPECT_EQ(KeloData::getInstance()->getSelectNoodle(), 1);
    EXPECT_FALSE(KeloData::getInstance()->getBannerClose());
    EXPECT_TRUE(KeloData::getInstance()->getAppList().empty());
}

TEST_F(KeloDataTest, AppListIsACopy)
{
    KeloData* data = KeloData::getInstance();
    data->setAppList({"com.a", "com.b"});
    std::vector<std::string> copy = data->getAppList();
    copy.push_back("com.c");
    EXPECT_EQ(data->getAppList(), (Pieces{"com.a", "com.b"}));

    // Setting replaces the whole list and does not append, so com.a and com.b are gone.
    data->setAppList({"com.z"});
    EXPECT_EQ(data->getAppList(), Pieces{"com.z"});
}

// The store keeps the snapshot alive on its own: nobody else need hold
// it, and it goes when it is replaced or the store is destroyed.
TEST_F(KeloDataTest, SnapshotIsHeldByTheStoreUntilReplacedOrDestroyed)
{
    // A render texture can only be created with a renderer attached.
    ASSERT_TRUE(attachRenderer());
    for (bool replace : {true, false}) {
        SCOPED_TRACE(replace ? "replaced" : "store destroyed");
        // The weak pointer watches the texture without keeping it alive. Until the pool is
        // cleared, the pool's reference holds it.
        engine::WeakPtr<engine::RenderTexture> photo(engine::RenderTexture::create(8, 8));
        ASSERT_TRUE(photo.get());
        KeloData::getInstance()->setSaveFace(photo.get());
        // Drops the pool's reference, which leaves the store as the only owner.
        engine::AutoreleasePool::getInstance().clear();
        ASSERT_TRUE(photo.get()) << "the store holds its snapshot";
        EXPECT_EQ(KeloData::getInstance()->getSaveFace(), photo.get());

        // Storing the same one again must not let it go.
        KeloData::getInstance()->setSaveFace(photo.get());
        // The store has the sole reference here, so a setter that released the old texture before
        // retaining the new one would have destroyed it.
        ASSERT_TRUE(photo.get());

        if (replace)
            KeloData::getInstance()->setSaveFace(nullptr);
        else
            KeloData::destroyInstance();
        // No pool is cleared in between, so the store has to release the texture at once and not
        // leave it to the pool.
        EXPECT_EQ(photo.get(), nullptr);
    }
}

struct SplitCase {
    const char* text;
    const char* delimiter;
    Pieces expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SplitCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << '"' << c.text << "\" at \"" << c.delimiter << '"';
}

class StringVectorTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(StringVectorTest, Splits)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(KeloData::getStringVector(c.text, c.delimiter), c.expected)
        << "text \"" << c.text << "\" at \"" << c.delimiter << "\"";
}

// The rows fix one rule: each delimiter ends a piece, which is kept even when empty, while what
// follows the last delimiter counts only if there is something there. So "a,," gives two pieces,
// "a" and an empty one, and not three, while ",a" keeps its empty first piece. In "a:::b" the
// leftmost "::" is taken, and the third colon stays with the b.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringVectorTest,
    ::testing::Values(
        SplitCase{"com.a,com.b,com.c", ",", {"com.a", "com.b", "com.c"}},
        SplitCase{"a,,b", ",", {"a", "", "b"}},
        SplitCase{",a", ",", {"", "a"}},
        SplitCase{"a,", ",", {"a"}},
        // The host's list with a doubled and a final comma: four entries.
        SplitCase{"a,,b,c,", ",", {"a", "", "b", "c"}},
        SplitCase{"a,,", ",", {"a", ""}},
        SplitCase{",", ",", {""}},
        SplitCase{",,", ",", {"", ""}},
        SplitCase{"abc", ",", {"abc"}},
        SplitCase{"", ",", {}},
        // Longer delimiters split only at whole occurrences, leftmost first.
        SplitCase{"a::b:c::", "::", {"a", "b:c"}},
        SplitCase{"a:::b", "::", {"a", ":b"}},
        SplitCase{"a:b", "::", {"a:b"}},
        SplitCase{"::", "::", {""}},
        // No delimiter to split at: the text is one piece.
        SplitCase{"a,b", "", {"a,b"}},
        SplitCase{"", "", {}}));

} // namespace
