#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/detail/SdlMixerBackend.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {
AudioEngine* instance = nullptr;
} // namespace

AudioEngine& AudioEngine::getInstance()
{
    if (!instance)
        instance = new AudioEngine();
    return *instance;
}

void AudioEngine::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend)
{
    backend_ = std::move(backend);
    musicVolume_ = 1.0f;
    effectsVolume_ = 1.0f;
}

AudioBackend* AudioEngine::getBackend()
{
    if (!backend_) {
        auto mixer = std::make_unique<SdlMixerBackend>();
        if (mixer->open()) {
            backend_ = std::move(mixer);
        } else {
            log("audio: no sound device, sounds will not be heard");
            backend_ = std::make_unique<RecordingAudioBackend>();
        }
        backend_->setMusicVolume(musicVolume_);
        backend_->setEffectsVolume(effectsVolume_);
    }
    return backend_.get();
}

std::string AudioEngine::resolve(const std::string& file, const char* what) const
{
    const FileUtils& files = FileUtils::getInstance();
    if (file.empty() || !files.isFileExist(file)) {
        log("audio: %s file not found: \"%s\"", what, file.c_str());
        return {};
    }
    return files.fullPathForFilename(file);
}

bool AudioEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    ++playJournal_[file];
    std::string path = resolve(file, "music");
    return !path.empty() && getBackend()->playMusic(path, loop);
}

void AudioEngine::stopBackgroundMusic()
{
    getBackend()->stopMusic();
}

void AudioEngine::pauseBackgroundMusic()
{
    getBackend()->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic()
{
    getBackend()->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying()
{
    return getBackend()->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume)
{
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    getBackend()->setMusicVolume(musicVolume_);
}

bool AudioEngine::preloadBackgroundMusic(const std::string& file)
{
    std::string path = resolve(file, "music");
    return !path.empty() && getBackend()->preloadMusic(path);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    ++playJournal_[file];
    std::string path = resolve(file, "effect");
    if (path.empty())
        return 0;
    return getBackend()->playEffect(path, loop, pitch, std::clamp(pan, -1.0f, 1.0f), std::clamp(gain, 0.0f, 1.0f));
}

void AudioEngine::stopEffect(unsigned id)
{
    if (id != 0)
        getBackend()->stopEffect(id);
}

void AudioEngine::stopAllEffects()
{
    getBackend()->stopAllEffects();
}

void AudioEngine::pauseAllEffects()
{
    getBackend()->pauseAllEffects();
}

void AudioEngine::resumeAllEffects()
{
    getBackend()->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume)
{
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    getBackend()->setEffectsVolume(effectsVolume_);
}

bool AudioEngine::preloadEffect(const std::string& file)
{
    std::string path = resolve(file, "effect");
    return !path.empty() && getBackend()->preloadEffect(path);
}

int AudioEngine::getPlayCount(const std::string& file) const
{
    auto found = playJournal_.find(file);
    return found == playJournal_.end() ? 0 : found->second;
}

void AudioEngine::unloadEffect(const std::string& file)
{
    const FileUtils& files = FileUtils::getInstance();
    if (backend_ && files.isFileExist(file))
        backend_->unloadEffect(files.fullPathForFilename(file));
}

} // namespace engine
