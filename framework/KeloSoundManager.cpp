/*
 * Passes music and effect requests to the audio engine, filtered by one sound switch. Effects
 * asked for while the switch is off are dropped, whereas music is started anyway and held at
 * volume 0. Running loops are listed by name with the engine's id, since stopping one needs the
 * id.
 */
#include "framework/KeloSoundManager.h"

#include "engine/audio/AudioEngine.h"

namespace {

KeloSoundManager*& instanceSlot()
{
    static KeloSoundManager* instance = nullptr;
    return instance;
}

engine::AudioEngine& audio()
{
    return engine::AudioEngine::getInstance();
}

} // namespace

KeloSoundManager* KeloSoundManager::getInstance()
{
    KeloSoundManager*& instance = instanceSlot();
    if (!instance)
        instance = new KeloSoundManager();
    return instance;
}

void KeloSoundManager::destroyInstance()
{
    KeloSoundManager*& instance = instanceSlot();
    delete instance;
    instance = nullptr;
}

void KeloSoundManager::onPlayBgSound(const std::string& file)
{
    audio().playBackgroundMusic(file, true);
    // Music started while sound is off keeps running unheard, so onPlaySound only has to raise the
    // volume.
    if (!isSoundOn_)
        audio().setBackgroundMusicVolume(0);
}

void KeloSoundManager::onPreloaderBgSound(const std::string& file)
{
    audio().preloadBackgroundMusic(file);
}

void KeloSoundManager::onPreloadEffect(const std::string& file)
{
    audio().preloadEffect(file);
}

void KeloSoundManager::onPlayEffect(const std::string& file)
{
    if (isSoundOn_)
        audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void KeloSoundManager::onPlayLoopEffect(const std::string& name)
{
    if (!isSoundOn_)
        return;
    unsigned id = audio().playEffect(name, true, 1.0f, 0.0f, 1.0f);
    // The same name may be listed twice; each onStopLoopEffect then ends one of them.
    loopEffects_.push_back({name, id});
}

void KeloSoundManager::onStopLoopEffect(const std::string& name)
{
    for (auto it = loopEffects_.begin(); it != loopEffects_.end(); ++it) {
        if (it->name == name) {
            // The id is copied first because erase destroys the entry that it points to.
            unsigned id = it->soundId;
            loopEffects_.erase(it);
            audio().stopEffect(id);
            return;
        }
    }
}

void KeloSoundManager::onStopAllLoopEffect()
{
    std::vector<LOOPEFFECT> loops;
    // The member list is emptied before the engine is called.
    loops.swap(loopEffects_);
    for (const LOOPEFFECT& loop : loops)
        audio().stopEffect(loop.soundId);
}

void KeloSoundManager::onStopAllEffect()
{
    onStopAllLoopEffect();
    audio().stopAllEffects();
}

void KeloSoundManager::onStopSound()
{
    isSoundOn_ = false;
    audio().stopAllEffects();
    loopEffects_.clear();
    audio().setBackgroundMusicVolume(0);
}

void KeloSoundManager::onPlaySound()
{
    isSoundOn_ = true;
    audio().setBackgroundMusicVolume(1);
}

void KeloSoundManager::onStopBgSoundAD()
{
    if (isSoundOn_)
        audio().setBackgroundMusicVolume(0);
}

void KeloSoundManager::onPlayBgSoundAD()
{
    // With the switch off the music must stay muted after the advert, hence the check.
    if (isSoundOn_)
        audio().setBackgroundMusicVolume(1);
}
