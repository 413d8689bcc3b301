#include "engine/singletons/EngineSingletons.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/host/HostBridge.h"
#include "engine/http/HttpClient.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/FontCache.h"
#include "engine/settings/Settings.h"

namespace engine {

void EngineSingletons::destroyAll()
{
    // The director first: its scene's nodes hold fonts, textures and sounds,
    // and their destructors may still look up files and settings.
    Director::destroyInstance();
    AutoreleasePool::getInstance().clear();
    BitmapFont::purgeCache();
    FontCache::destroyInstance();
    AudioEngine::destroyInstance();
    HttpClient::destroyInstance();
    Settings::destroyInstance();
    FileUtils::destroyInstance();
    HostBridge::setCurrent(nullptr);
    Random::getInstance() = Random();
    // Whatever the destructors above autoreleased.
    AutoreleasePool::getInstance().clear();
}

} // namespace engine
