#include "app/KeloLocalManager.h"

#include "app/AchievementManager.h"
#include "app/CollectionManager.h"
#include "app/MapManager.h"
#include "engine/settings/Settings.h"
#include "language/LanguageManager.h"

namespace {

constexpr const char* kAchievementKey = "achievementNum";
constexpr const char* kLanguageKey = "language";

} // namespace

KeloLocalManager* KeloLocalManager::instance_ = nullptr;

KeloLocalManager* KeloLocalManager::getInstance()
{
    if (!instance_)
        instance_ = new KeloLocalManager();
    return instance_;
}

void KeloLocalManager::destroyInstance()
{
    delete instance_;
    instance_ = nullptr;
}

std::string KeloLocalManager::getMapKey(int id)
{
    return "map" + std::to_string(id) + "_open";
}

std::string KeloLocalManager::getCollectionKey(int id)
{
    return "collection" + std::to_string(id) + "_open";
}

void KeloLocalManager::onReadLocal()
{
    engine::Settings& store = engine::Settings::getInstance();
    AchievementManager::getInstance()->setAchievementNum(store.getIntegerForKey(kAchievementKey));
    // Every part of the map is always reachable, whatever an older save says.
    for (MAP_TYPE& marker : MapManager::getInstance()->getMapList())
        marker.open = true;
    for (COLLECTION_TYPE& card : CollectionManager::getInstance()->getCollectList())
        card.open = store.getBoolForKey(getCollectionKey(card.id));
    // Last: applying the language saves, and must save what was just read.
    // A first run reads 0 here, which asks the host for the device language.
    LanguageManager::getInstance()->setCurrentLanguage(
        static_cast<LANGUAGE_TYPE>(store.getIntegerForKey(kLanguageKey)));
}

void KeloLocalManager::onWriteLocal()
{
    engine::Settings& store = engine::Settings::getInstance();
    // A first run sets every key: one write, not one per key.
    engine::Settings::Batch batch(store);
    store.setIntegerForKey(kAchievementKey, AchievementManager::getInstance()->getAchievementNum());
    store.setIntegerForKey(kLanguageKey, LanguageManager::getInstance()->getCurrentLanguage());
    for (const MAP_TYPE& marker : MapManager::getInstance()->getMapList())
        store.setBoolForKey(getMapKey(marker.id), marker.open);
    for (const COLLECTION_TYPE& card : CollectionManager::getInstance()->getCollectList())
        store.setBoolForKey(getCollectionKey(card.id), card.open);
}
