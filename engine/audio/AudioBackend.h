#pragma once
// What the audio engine needs from a sound library. Paths are full paths,
// already resolved; volumes and gains are 0..1, pan is -1 (left) .. 1
// (right), pitch 1 is the recorded speed. Effect ids are non-zero and never
// reused within one backend; 0 means the effect could not be played.
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // --- Music: one track at a time ------------------------------------
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True while a track plays and is not paused.
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual bool preloadMusic(const std::string& path) = 0;

    // --- Effects: many at once -----------------------------------------
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    // Stopping an id that has finished or is unknown does nothing.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // Scales every effect, the ones playing and the ones to come.
    virtual void setEffectsVolume(float volume) = 0;
    virtual bool preloadEffect(const std::string& path) = 0;
    // Stops whatever plays from that file and frees its samples.
    virtual void unloadEffect(const std::string& path) = 0;
};

} // namespace engine
