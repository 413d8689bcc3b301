#include "app/GameSingletons.h"

#include "app/AchievementManager.h"
#include "app/CollectionManager.h"
#include "app/KeloData.h"
#include "app/KeloLocalManager.h"
#include "app/MapManager.h"
#include "language/LanguageManager.h"

void GameSingletons::destroyAll()
{
    LanguageManager::destroyInstance();
    KeloLocalManager::destroyInstance();
    CollectionManager::destroyInstance();
    MapManager::destroyInstance();
    AchievementManager::destroyInstance();
    KeloData::destroyInstance();
}
