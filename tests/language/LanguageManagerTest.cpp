#include "language/LanguageManager.h"

#include <string>

#include <gtest/gtest.h>

#include "app/KeloLocalManager.h"
#include "engine/files/FileUtils.h"
#include "tests/support/GameTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class LanguageManagerTest : public testsupport::GameTestFixture {
protected:
    static LanguageManager* language() { return LanguageManager::getInstance(); }

    // The table a language's file holds, read directly.
    static engine::ValueVector fileTable(const std::string& word)
    {
        return engine::FileUtils::getInstance().getValueVectorFromFile("language/language_" + word + ".xml");
    }
};

TEST_F(LanguageManagerTest, FirstRunTakesTheHostsLanguage)
{
    host().defineString("getLanguage", [] { return "5"; });
    ASSERT_FALSE(fileTable("xibanyayu").empty());

    KeloLocalManager::getInstance()->onReadLocal();

    EXPECT_EQ(language()->getCurrentLanguage(), LANGUAGE_XIBANYAYU);
    EXPECT_EQ(language()->getTextTable(), fileTable("xibanyayu"));
    EXPECT_NE(language()->getTextTable(), fileTable("zhongwen"));
    EXPECT_EQ(settings().getIntegerForKey("language"), 5);
}

TEST_F(LanguageManagerTest, WithoutAHostNothingChanges)
{
    language()->setCurrentLanguage(LANGUAGE_NONE);

    EXPECT_EQ(host().callCount("getLanguage"), 1u);
    EXPECT_EQ(language()->getCurrentLanguage(), LANGUAGE_ZHONGWEN);
    EXPECT_TRUE(language()->getTextTable().empty());
    EXPECT_FALSE(settings().hasKey("language"));
}

TEST_F(LanguageManagerTest, StoredLanguageLoadsWithoutAskingTheHost)
{
    host().defineString("getLanguage", [] { return "2"; });
    settings().setIntegerForKey("language", 12);
    simulateRestart();

    KeloLocalManager::getInstance()->onReadLocal();

    EXPECT_EQ(host().callCount("getLanguage"), 0u);
    EXPECT_EQ(language()->getCurrentLanguage(), LANGUAGE_TAIYU);
    ASSERT_FALSE(language()->getTextTable().empty());
    EXPECT_EQ(language()->getTextTable(), fileTable("taiyu"));
}

// An answer that is no language number must not send the manager back to
// the host for ever: the language stays, nothing is saved, a line is logged.
class LanguageAnswerTest : public LanguageManagerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LanguageAnswerTest, NoLanguageNumberKeepsTheLanguage)
{
    std::string answer = GetParam();
    host().defineString("getLanguage", [answer] { return answer; });
    testsupport::LogCapture logs;

    language()->setCurrentLanguage(LANGUAGE_NONE);

    EXPECT_EQ(host().callCount("getLanguage"), 1u);
    EXPECT_EQ(language()->getCurrentLanguage(), LANGUAGE_ZHONGWEN);
    EXPECT_TRUE(language()->getTextTable().empty());
    EXPECT_FALSE(settings().hasKey("language"));
    EXPECT_TRUE(logs.contains("language"));
}

INSTANTIATE_TEST_SUITE_P(Answers, LanguageAnswerTest, ::testing::Values("0", "abc", ""));

// Every language number names a file the game ships; numbers outside the
// twelve have no word and so no file.
TEST_F(LanguageManagerTest, EveryLanguageHasItsFile)
{
    const char* words[] = {"zhongwen", "yingyu", "alaboyu", "putaoyayu", "xibanyayu", "yuenanyu",
                           "yinniyu",  "eyu",    "fayu",    "hanyu",     "riyu",      "taiyu"};
    for (int number = 1; number <= 12; ++number) {
        auto type = static_cast<LANGUAGE_TYPE>(number);
        std::string expected = std::string("language/language_") + words[number - 1] + ".xml";
        EXPECT_EQ(LanguageManager::getLanguageFile(type), expected);
        EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(expected)) << expected;
    }
    EXPECT_EQ(LanguageManager::getLanguageFile(static_cast<LANGUAGE_TYPE>(13)), "language/language_.xml");
    EXPECT_EQ(LanguageManager::getLanguageFile(static_cast<LANGUAGE_TYPE>(-1)), "language/language_.xml");
}

// A number outside the twelve (an old or tampered store, a host's odd
// answer) has no text file: the game falls back to its first language and
// saves that, rather than running with no texts and saving the bad number.
TEST_F(LanguageManagerTest, ANumberOutsideTheTwelveFallsBackToTheFirstLanguage)
{
    for (int stored : {13, 99, -1}) {
        SCOPED_TRACE(stored);
        settings().setIntegerForKey("language", stored);
        simulateRestart();
        testsupport::LogCapture logs;

        KeloLocalManager::getInstance()->onReadLocal();

        EXPECT_EQ(language()->getCurrentLanguage(), LANGUAGE_ZHONGWEN);
        EXPECT_EQ(language()->getTextTable(), fileTable("zhongwen"));
        EXPECT_EQ(settings().getIntegerForKey("language"), 1);
        EXPECT_TRUE(logs.contains("language: " + std::to_string(stored)));
    }

    host().defineString("getLanguage", [] { return "99"; });
    language()->setCurrentLanguage(LANGUAGE_NONE);
    EXPECT_EQ(language()->getCurrentLanguage(), LANGUAGE_ZHONGWEN);
    EXPECT_EQ(settings().getIntegerForKey("language"), 1);
}

} // namespace
