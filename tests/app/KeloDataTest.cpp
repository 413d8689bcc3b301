#include "app/KeloData.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
    EXPECT_EQ(data->getSaveFace(), nullptr);
    EXPECT_TRUE(data->getAppList().empty());
}

TEST_F(KeloDataTest, DestroyingStartsAFreshDish)
{
    KeloData::getInstance()->setSelectNoodle(5);
    KeloData::getInstance()->setBannerClose(true);
    KeloData::getInstance()->setAppList({"com.a"});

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

    data->setAppList({"com.z"});
    EXPECT_EQ(data->getAppList(), Pieces{"com.z"});
}

// The snapshot field stands for one reference taken by the code that makes
// the snapshot: storing does not count, destroying the store gives it back.
TEST_F(KeloDataTest, SnapshotIsStoredWithoutRetainAndReleasedWithTheStore)
{
    ASSERT_TRUE(attachRenderer());
    engine::RenderTexture* texture = engine::RenderTexture::create(8, 8);
    ASSERT_NE(texture, nullptr);
    texture->retain();  // the reference the store will hold
    texture->retain();  // ours, to watch the count
    engine::AutoreleasePool::getInstance().clear();
    ASSERT_EQ(texture->getReferenceCount(), 2u);

    KeloData::getInstance()->setSaveFace(texture);
    EXPECT_EQ(texture->getReferenceCount(), 2u);
    EXPECT_EQ(KeloData::getInstance()->getSaveFace(), texture);

    KeloData::destroyInstance();
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    texture->release();
}

struct SplitCase {
    const char* text;
    const char* delimiter;
    Pieces expected;
};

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
