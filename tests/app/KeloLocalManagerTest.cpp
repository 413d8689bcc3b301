/*
 * Tests how KeloLocalManager carries progress between the settings store and the managers for
 * achievements, language, cards and map markers. Each test seeds the store, the managers or the
 * host's answer, calls onReadLocal() or onWriteLocal(), and then looks at the managers, the store
 * or the file. A read also saves, so several tests check the disk straight after reading.
 * storedOnDisk() parses the file itself, which shows that values really got there and not just
 * into the store's memory. simulateRestart() stands between writing and reading back, so that
 * values have to travel through the file.
 */
#include "app/KeloLocalManager.h"

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/AchievementManager.h"
#include "app/CollectionManager.h"
#include "app/MapManager.h"
#include "engine/settings/SettingsFile.h"
#include "language/LanguageManager.h"
#include "tests/support/GameTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class KeloLocalManagerTest : public testsupport::GameTestFixture {
protected:
    // A host that reports the device language.
    void hostAnswersLanguage(const std::string& answer)
    {
        // Captured by value, since the host calls this long after the parameter is gone.
        host().defineString("getLanguage", [answer] { return answer; });
    }

    // What the settings file on the disk holds, read without the store.
    engine::SettingsFile::Entries storedOnDisk() const
    {
        std::ifstream in(settingsPath(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::SettingsFile::Entries entries;
        std::string error;
        // An expectation, because GoogleTest's fatal assertions cannot be used in a function that
        // returns a value. A bad file is reported with the parser's own error and the test goes
        // on.
        EXPECT_TRUE(engine::SettingsFile::parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                                entries, error))
            << error;
        return entries;
    }

    // Ids count from 1 and the list from 0, so card 7 is element 6. This holds only while the list
    // stays in id order.
    static bool cardOpen(int id) { return CollectionManager::getInstance()->getCollectList().at(id - 1).open; }
};

TEST_F(KeloLocalManagerTest, FirstRunWritesEveryKeyWithTheHostsLanguage)
{
    hostAnswersLanguage("2");

    KeloLocalManager::getInstance()->onReadLocal();

    // Exactly the progress keys, written to the disk.
    engine::SettingsFile::Entries disk = storedOnDisk();
    std::set<std::string> keys;
    for (const auto& [key, value] : disk)
        keys.insert(key);
    // The whole set is compared, so a surplus key fails as surely as a missing one: 2 + 5 markers
    // + 12 cards = 19 keys.
    std::set<std::string> expected = {"achievementNum", "language"};
    for (int id = 1; id <= 5; ++id)
        expected.insert("map" + std::to_string(id) + "_open");
    for (int id = 1; id <= 12; ++id)
        expected.insert("collection" + std::to_string(id) + "_open");
    EXPECT_EQ(keys, expected);

    EXPECT_EQ(disk["achievementNum"], engine::Value(0));
    // The host answered with the text "2"; what is stored is the integer.
    EXPECT_EQ(disk["language"], engine::Value(2));
    for (int id = 1; id <= 5; ++id)
        EXPECT_EQ(disk["map" + std::to_string(id) + "_open"], engine::Value(true)) << "marker " << id;
    for (int id = 1; id <= 12; ++id)
        EXPECT_EQ(disk["collection" + std::to_string(id) + "_open"], engine::Value(false)) << "card " << id;
    EXPECT_EQ(host().callCount("getLanguage"), 1u);
}

TEST_F(KeloLocalManagerTest, FirstRunWithoutAHostWritesNothing)
{
    // No getLanguage method is defined in this test, so there is no language to store, and the
    // other keys stay unwritten along with it.
    KeloLocalManager::getInstance()->onReadLocal();

    EXPECT_FALSE(settings().hasKey("language"));
    EXPECT_FALSE(settings().hasKey("achievementNum"));
    EXPECT_FALSE(settings().hasKey("map1_open"));
    // The records are still loaded for this run.
    for (const MAP_TYPE& marker : MapManager::getInstance()->getMapList())
        EXPECT_TRUE(marker.open) << "marker " << marker.id;
}

// Stored values come back after a restart; map markers come back open
// whatever was stored, and the save that follows the read says so.
TEST_F(KeloLocalManagerTest, StoredProgressLoadsAndIsWrittenBack)
{
    settings().setIntegerForKey("achievementNum", 7);
    settings().setIntegerForKey("language", 2);
    // The opposite of what the read gives each marker, so the true found on disk below can only
    // come from the save.
    settings().setBoolForKey("map3_open", false);
    settings().setBoolForKey("collection7_open", true);
    settings().setBoolForKey("collection12_open", true);
    simulateRestart();

    KeloLocalManager::getInstance()->onReadLocal();

    EXPECT_EQ(AchievementManager::getInstance()->getAchievementNum(), 7);
    // The stored number is the enum's value: 2 is LANGUAGE_YINGYU.
    EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), LANGUAGE_YINGYU);
    for (const MAP_TYPE& marker : MapManager::getInstance()->getMapList())
        EXPECT_TRUE(marker.open) << "marker " << marker.id;
    // Only 7 and 12 were stored as open. The other ten have no key at all and must come back
    // closed.
    for (int id = 1; id <= 12; ++id)
        EXPECT_EQ(cardOpen(id), id == 7 || id == 12) << "card " << id;

    engine::SettingsFile::Entries disk = storedOnDisk();
    EXPECT_EQ(disk["map3_open"], engine::Value(true));
    EXPECT_EQ(disk["collection7_open"], engine::Value(true));
    // Never stored by this test: the save writes out the defaults of missing cards too.
    EXPECT_EQ(disk["collection8_open"], engine::Value(false));
    EXPECT_EQ(disk["achievementNum"], engine::Value(7));
    // With progress stored, the host is not asked, so its language cannot replace the saved one.
    EXPECT_EQ(host().callCount("getLanguage"), 0u);
}

TEST_F(KeloLocalManagerTest, WrittenRecordsSurviveARestart)
{
    LanguageManager::getInstance()->setCurrentLanguage(LANGUAGE_FAYU);
    AchievementManager::getInstance()->setAchievementNum(42);
    // The list comes by reference, so this changes the manager's own record, which the write below
    // saves. Elements 0 and 10 are cards 1 and 11.
    CollectionManager::getInstance()->getCollectList().at(0).open = true;
    CollectionManager::getInstance()->getCollectList().at(10).open = true;
    KeloLocalManager::getInstance()->onWriteLocal();

    simulateRestart();
    KeloLocalManager::getInstance()->onReadLocal();

    EXPECT_EQ(AchievementManager::getInstance()->getAchievementNum(), 42);
    EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), LANGUAGE_FAYU);
    for (int id = 1; id <= 12; ++id)
        EXPECT_EQ(cardOpen(id), id == 1 || id == 11) << "card " << id;
}

// Ids go into the keys in plain decimal: a zero-padded key is someone
// else's and is neither read nor written, and neither are ids out of range.
TEST_F(KeloLocalManagerTest, KeysCarryPlainIds)
{
    // Takes the place of the host's answer, which this test does not define.
    settings().setIntegerForKey("language", 1);
    settings().setBoolForKey("collection07_open", true);
    settings().setBoolForKey("collection13_open", true);
    settings().setBoolForKey("map6_open", false);

    KeloLocalManager::getInstance()->onReadLocal();

    // Would be true if the padded key, stored as true, had been taken for card 7.
    EXPECT_FALSE(cardOpen(7));
    engine::SettingsFile::Entries disk = storedOnDisk();
    EXPECT_EQ(disk["collection7_open"], engine::Value(false));
    // The foreign keys come through the save with their values intact: map6_open is still false
    // although the game's own markers are saved as true.
    EXPECT_EQ(disk["collection07_open"], engine::Value(true));
    EXPECT_EQ(disk["collection13_open"], engine::Value(true));
    EXPECT_EQ(disk["map6_open"], engine::Value(false));
    EXPECT_TRUE(disk.count("map5_open"));
    EXPECT_TRUE(disk.count("collection10_open"));
}

TEST_F(KeloLocalManagerTest, DamagedStoreStartsFromDefaults)
{
    settings().setIntegerForKey("achievementNum", 9);
    settings().setIntegerForKey("language", 12);
    settings().setBoolForKey("collection7_open", true);
    // The store is closed before its file is cut, so that nothing it still holds in memory is
    // written over the damaged copy.
    engine::Settings::destroyInstance();
    // Cut the file in half, as a power loss in the middle of a copy would.
    std::string bytes;
    {
        // The inner block closes this stream before the same file is opened for writing.
        std::ifstream in(settingsPath(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Makes sure there is enough in the file for the cut to do damage.
    ASSERT_GT(bytes.size(), 20u);
    // The temporary stream is flushed and closed at the end of this statement, so the cut file is
    // complete before the restart reads it.
    std::ofstream(settingsPath(), std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);

    // Begins before the restart, so that a complaint made while the file is being loaded is caught
    // as well.
    testsupport::LogCapture logs;
    simulateRestart();
    hostAnswersLanguage("5");
    KeloLocalManager::getInstance()->onReadLocal();

    EXPECT_FALSE(logs.lines().empty());
    // 9 was stored, and card 7 was open. Neither comes back, so nothing is salvaged from the half
    // that remains.
    EXPECT_EQ(AchievementManager::getInstance()->getAchievementNum(), 0);
    EXPECT_FALSE(cardOpen(7));
    // Nothing stored means a first run: the host is asked again.
    EXPECT_EQ(host().callCount("getLanguage"), 1u);
    EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), LANGUAGE_XIBANYAYU);
    EXPECT_EQ(storedOnDisk()["language"], engine::Value(5));

    // The damaged file is kept aside, not overwritten.
    bool keptAside = false;
    // rfind() with position 0 can match only at the start of the name, which makes this a prefix
    // test. Whatever follows "settings.xml.corrupt" is accepted.
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        keptAside |= entry.path().filename().string().rfind("settings.xml.corrupt", 0) == 0;
    EXPECT_TRUE(keptAside);
}

} // namespace
