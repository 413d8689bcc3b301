/*
 * Takes the game's shared objects down in one fixed sequence: the root layers, then the managers
 * and stores, and the engine's own singletons at the end. No state is kept here; the order of the
 * calls is what has to be preserved.
 */
#include "app/GameSingletons.h"

#include "app/AchievementManager.h"
#include "app/CollectionManager.h"
#include "app/KeloData.h"
#include "app/KeloLocalManager.h"
#include "app/KeloScreenManager.h"
#include "app/MapManager.h"
#include "engine/singletons/EngineSingletons.h"
#include "extras/PingFenManager.h"
#include "extras/PrintScreenManager.h"
#include "framework/KeloBgLayer.h"
#include "framework/KeloButtonLayer.h"
#include "framework/KeloEffectLayer.h"
#include "framework/KeloEffectManager.h"
#include "framework/KeloHeadManager.h"
#include "framework/KeloMainLayer.h"
#include "framework/KeloMiniGameLayer.h"
#include "framework/KeloSoundManager.h"
#include "framework/KeloUiLayer.h"
#include "language/LanguageManager.h"

void GameSingletons::destroyAll()
{
    // The layers first: they are nodes, and their subtrees may still point
    // at the managers below.
    KeloEffectLayer::destroyInstance();
    KeloButtonLayer::destroyInstance();
    KeloMiniGameLayer::destroyInstance();
    KeloUiLayer::destroyInstance();
    KeloMainLayer::destroyInstance();
    KeloBgLayer::destroyInstance();
    // The factory is set on the class, not on a layer object; KeloMain::onRun installs it again on
    // the next start.
    KeloBgLayer::setExitDialogFactory(nullptr);
    KeloHeadManager::destroyInstance();
    PrintScreenManager::destroyInstance();
    PingFenManager::destroyInstance();
    KeloEffectManager::destroyInstance();
    KeloSoundManager::destroyInstance();
    KeloScreenManager::destroyInstance();
    LanguageManager::destroyInstance();
    KeloLocalManager::destroyInstance();
    CollectionManager::destroyInstance();
    MapManager::destroyInstance();
    AchievementManager::destroyInstance();
    // Deleting the store releases the plate snapshot, an engine object, so this has to run before
    // the engine's singletons go.
    KeloData::destroyInstance();
    engine::EngineSingletons::destroyAll();
}
