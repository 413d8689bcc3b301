#pragma once
// The game's single entry point for sound: one background track and any
// number of effects. It resolves file names through the search paths, keeps
// the volumes the game set, and hands the work to a backend: SDL_mixer
// normally, or a recording backend when there is no sound device (and in
// tests, which install their own). A file that cannot be found logs a line
// and plays nothing; an effect that cannot be played returns id 0.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioEngine {
public:
    static AudioEngine& getInstance();
    // Stops everything and closes the device; for test teardown.
    static void destroyInstance();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Takes over the backend (null returns to the default one on next use).
    // The volumes start again at 1, as a fresh backend does.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // The backend in use, opening the default one if none is set yet (and
    // waiting for an open started in the background).
    AudioBackend* getBackend();
    // Starts opening the default backend on a worker thread, so start-up
    // does not wait for a sound device. Preloads asked for meanwhile are
    // done on that thread too; anything else waits for the open to finish.
    // Nothing when a backend is set or an open is already under way.
    void openInBackground();
    // Whether a background open is under way and not yet taken over.
    bool isOpening() const { return opener_.joinable(); }

    // --- Music -----------------------------------------------------------
    // Replaces whatever track was playing. False when the file is missing
    // or cannot be played.
    bool playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();
    // Clamped to 0..1; applies to the playing track and the next ones.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    bool preloadBackgroundMusic(const std::string& file);

    // --- Effects ---------------------------------------------------------
    // Returns the playing effect's id, 0 on failure. pan -1..1, gain 0..1.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    // Clamped to 0..1; scales every effect.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    bool preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);

    // --- Play journal ------------------------------------------------------
    // Every playBackgroundMusic and playEffect call since the engine started,
    // counted by the file name the game passed, whether or not the backend
    // could play it: automation scripts check what the game asked to hear.
    int getPlayCount(const std::string& file) const;
    const std::map<std::string, int>& getPlayJournal() const { return playJournal_; }
    void clearPlayJournal() { playJournal_.clear(); }

private:
    AudioEngine() = default;
    ~AudioEngine();

    // Full path of a sound, "" (with a log line naming what) when missing.
    std::string resolve(const std::string& file, const char* what) const;

    // Waits for the background open and takes its backend over.
    void finishOpening();
    // While the background open runs: queues the preload for its thread and
    // returns true; false when the open has finished (do it here).
    bool queuePreload(const std::string& path, bool music);

    std::unique_ptr<AudioBackend> backend_;
    // The background open. The worker owns opened_ and the queue's
    // contents until it sets openDone_; the mutex guards the hand-over.
    std::thread opener_;
    std::mutex openMutex_;
    std::unique_ptr<AudioBackend> opened_;
    std::vector<std::pair<std::string, bool>> preloadQueue_;
    bool openDone_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::map<std::string, int> playJournal_;
};

} // namespace engine
