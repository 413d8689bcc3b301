/*
 * Resolves sound names to full paths and forwards the work to one backend, created on first use or
 * opened ahead of time by a worker thread. The worker never touches backend_; it leaves its result
 * in opened_, and finishOpening joins the thread before taking it. Most playback calls reach the
 * backend through getBackend, which does that join, so they may block while a device opens. The
 * volumes live here and are pushed into a default backend when it is installed.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include <SDL2/SDL.h>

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

AudioEngine::~AudioEngine()
{
    // Destroying a joinable std::thread terminates the program, and the worker uses this object's
    // members, so it must end first.
    if (opener_.joinable())
        opener_.join();
}

void AudioEngine::openInBackground()
{
    if (backend_ || opener_.joinable())
        return;
    // Reset before the thread starts, so the worker's later write cannot be overwritten; no lock
    // is needed yet.
    openDone_ = false;
    opener_ = std::thread([this] {
        std::unique_ptr<AudioBackend> backend;
        auto mixer = std::make_unique<SdlMixerBackend>();
        if (mixer->open())
            backend = std::move(mixer);
        for (;;) {
            std::pair<std::string, bool> next;
            {
                std::lock_guard<std::mutex> lock(openMutex_);
                // The empty check and the setting of openDone_ share one lock with queuePreload. A
                // preload is therefore either seen by this loop or refused there and done by the
                // caller, never left behind in the queue.
                if (preloadQueue_.empty()) {
                    opened_ = std::move(backend);
                    openDone_ = true;
                    break;
                }
                next = std::move(preloadQueue_.front());
                preloadQueue_.erase(preloadQueue_.begin());
            }
            // Loading runs outside the lock so that queuePreload need not wait for a file. If the
            // device did not open, the queue is still drained but its entries are dropped.
            if (backend) {
                if (next.second)
                    backend->preloadMusic(next.first);
                else
                    backend->preloadEffect(next.first);
            }
        }
        // SDL keeps per-thread state (its error text) for threads it did
        // not start until told they are done.
        SDL_TLSCleanup();
    });
}

void AudioEngine::finishOpening()
{
    if (!opener_.joinable())
        return;
    // After the join the worker's writes are visible, so opened_ is read without the mutex.
    // opener_ is no longer joinable, which also makes isOpening false.
    opener_.join();
    std::unique_ptr<AudioBackend> opened = std::move(opened_);
    if (opened) {
        backend_ = std::move(opened);
    } else {
        log("audio: no sound device, sounds will not be heard");
        backend_ = std::make_unique<RecordingAudioBackend>();
    }
    // Passes on volumes that were set while the open was running and so were only stored.
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

bool AudioEngine::queuePreload(const std::string& path, bool music)
{
    if (!opener_.joinable())
        return false;
    std::lock_guard<std::mutex> lock(openMutex_);
    // The worker may have finished without being taken over yet; the caller then goes through
    // getBackend, which takes it over.
    if (openDone_)
        return false;
    preloadQueue_.emplace_back(path, music);
    return true;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend)
{
    // An open still under way must be taken over first, or a later finishOpening would replace the
    // backend installed here.
    finishOpening();
    backend_ = std::move(backend);
    musicVolume_ = 1.0f;
    effectsVolume_ = 1.0f;
}

AudioBackend* AudioEngine::getBackend()
{
    finishOpening();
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
    // A missing file stops at the empty path, so it neither opens a device nor waits for one.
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
    // An open under way takes the volume over when it finishes.
    if (!isOpening())
        getBackend()->setMusicVolume(musicVolume_);
}

bool AudioEngine::preloadBackgroundMusic(const std::string& file)
{
    std::string path = resolve(file, "music");
    if (path.empty())
        return false;
    // True from the queue means only that the preload was accepted; a load that fails later on the
    // worker is not reported here.
    return queuePreload(path, true) || getBackend()->preloadMusic(path);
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
    // 0 is what playEffect returns on failure, so it is dropped before getBackend could open a
    // device for it.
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
    // With no open under way, this call itself opens the default backend if none is set.
    if (!isOpening())
        getBackend()->setEffectsVolume(effectsVolume_);
}

bool AudioEngine::preloadEffect(const std::string& file)
{
    std::string path = resolve(file, "effect");
    if (path.empty())
        return false;
    return queuePreload(path, false) || getBackend()->preloadEffect(path);
}

int AudioEngine::getPlayCount(const std::string& file) const
{
    auto found = playJournal_.find(file);
    return found == playJournal_.end() ? 0 : found->second;
}

void AudioEngine::unloadEffect(const std::string& file)
{
    // Uses finishOpening rather than getBackend, so unloading never opens a device. The wait is
    // still needed because the worker may be loading this very effect.
    finishOpening();
    const FileUtils& files = FileUtils::getInstance();
    if (backend_ && files.isFileExist(file))
        backend_->unloadEffect(files.fullPathForFilename(file));
}

} // namespace engine
