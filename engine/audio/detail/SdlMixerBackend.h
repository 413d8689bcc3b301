#pragma once
// Plays sound through SDL_mixer: the music track as a streamed Mix_Music,
// effects as decoded Mix_Chunks on mixing channels. Gain and the effects
// volume become the channel's volume, pan becomes the channel's left/right
// levels. SDL_mixer cannot change playback speed, so pitch is ignored (the
// game plays everything at pitch 1).
//
// Decoded effects stay cached by path until unloadEffect(); preloaded music
// stays cached too, so the home screen's track starts without a file scan.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerBackend : public AudioBackend {
public:
    static constexpr int CHANNELS = 32;

    SdlMixerBackend() = default;
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // Opens the audio device; false (with a log line) when there is none.
    // Nothing else may be called before a successful open().
    bool open();

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    bool preloadMusic(const std::string& path) override;

    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;

    // The channel an effect id is playing on, or -1 once it has stopped.
    int getChannelOf(unsigned id) const;
    // Mixer volume (0..128) of a channel, for checking gain handling.
    int getChannelVolume(int channel) const;

private:
    struct ChannelState {
        unsigned id = 0;
        float gain = 1.0f;
    };

    Mix_Chunk* chunkFor(const std::string& path);
    Mix_Music* musicFor(const std::string& path);
    void applyChannelVolume(int channel);
    void close();

    bool opened_ = false;
    bool subsystemStarted_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> musics_;
    std::vector<ChannelState> channels_;
    unsigned nextId_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

} // namespace engine
