/*
 * Plays sound through SDL_mixer, keeping loaded effects and music in maps by path so that each
 * file is loaded once until it is unloaded or the mixer closes. open must succeed first; until
 * then plays and preloads fail, stops do nothing, and the volume setters only store their value.
 * An effect takes a free mixer channel, and channels_ records its id and gain there, which is how
 * later stop and volume calls find it.
 */
#include "engine/audio/detail/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int SAMPLE_RATE = 44100;
constexpr int OUTPUT_CHANNELS = 2;
constexpr int CHUNK_SIZE = 1024;

// Maps 0..1 onto SDL_mixer's integer scale of 0 to 128, rounding to nearest: 0.5 gives 64.
int mixerVolume(float volume)
{
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Uint8 panLevel(float level)
{
    return static_cast<Uint8>(std::lround(std::clamp(level, 0.0f, 1.0f) * 255.0f));
}

} // namespace

SdlMixerBackend::~SdlMixerBackend()
{
    close();
}

bool SdlMixerBackend::open()
{
    if (opened_)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        log("audio: SDL audio unavailable: %s", SDL_GetError());
        return false;
    }
    // Set before the device is opened, so that close also shuts the subsystem down when
    // Mix_OpenAudio fails below.
    subsystemStarted_ = true;
    int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    int decoders = Mix_Init(wanted);
    // A missing decoder is not fatal: the device still opens, and files in other formats can play.
    if ((decoders & MIX_INIT_MP3) == 0)
        log("audio: no MP3 decoder in SDL_mixer: %s", Mix_GetError());
    if (Mix_OpenAudio(SAMPLE_RATE, MIX_DEFAULT_FORMAT, OUTPUT_CHANNELS, CHUNK_SIZE) < 0) {
        log("audio: cannot open the audio device: %s", Mix_GetError());
        close();
        return false;
    }
    opened_ = true;
    Mix_AllocateChannels(CHANNELS);
    // One entry per mixer channel, so a channel number below CHANNELS is a valid index for as long
    // as opened_ is true.
    channels_.assign(CHANNELS, ChannelState{});
    return true;
}

void SdlMixerBackend::close()
{
    if (opened_) {
        // Playback stops before the chunks and tracks it reads from are freed, and they are freed
        // while the mixer is still open.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, chunk] : chunks_)
            Mix_FreeChunk(chunk);
        for (auto& [path, music] : musics_)
            Mix_FreeMusic(music);
        chunks_.clear();
        musics_.clear();
        channels_.clear();
        Mix_CloseAudio();
        opened_ = false;
    }
    // Tracked apart from opened_ because open can fail between the two steps. Both flags are
    // cleared, so a second close, such as the destructor's, does nothing.
    if (subsystemStarted_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
}

// The map owns the chunk, so callers must not free it. A failed load is not remembered, and the
// next request tries the file again.
Mix_Chunk* SdlMixerBackend::chunkFor(const std::string& path)
{
    auto found = chunks_.find(path);
    if (found != chunks_.end())
        return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        log("audio: cannot load effect %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_.emplace(path, chunk);
    return chunk;
}

Mix_Music* SdlMixerBackend::musicFor(const std::string& path)
{
    auto found = musics_.find(path);
    if (found != musics_.end())
        return found->second;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        log("audio: cannot load music %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    musics_.emplace(path, music);
    return music;
}

bool SdlMixerBackend::playMusic(const std::string& path, bool loop)
{
    if (!opened_)
        return false;
    Mix_Music* music = musicFor(path);
    if (!music)
        return false;
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    // Music counts plays, so 1 means once; Mix_PlayChannel counts extra repeats, so playEffect
    // passes 0 for once. -1 loops forever in both.
    if (Mix_PlayMusic(music, loop ? -1 : 1) < 0) {
        log("audio: cannot play music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void SdlMixerBackend::stopMusic()
{
    if (opened_)
        Mix_HaltMusic();
}

void SdlMixerBackend::pauseMusic()
{
    if (opened_)
        Mix_PauseMusic();
}

void SdlMixerBackend::resumeMusic()
{
    if (opened_)
        Mix_ResumeMusic();
}

bool SdlMixerBackend::isMusicPlaying() const
{
    // Mix_PlayingMusic still reports a paused track as playing, hence the second check.
    return opened_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlMixerBackend::setMusicVolume(float volume)
{
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (opened_)
        Mix_VolumeMusic(mixerVolume(musicVolume_));
}

bool SdlMixerBackend::preloadMusic(const std::string& path)
{
    return opened_ && musicFor(path) != nullptr;
}

void SdlMixerBackend::applyChannelVolume(int channel)
{
    // The overall volume and the effect's own gain multiply: 0.5 and 0.5 give 0.25, which is 32 of
    // 128.
    Mix_Volume(channel, mixerVolume(effectsVolume_ * channels_[static_cast<size_t>(channel)].gain));
}

unsigned SdlMixerBackend::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    (void)pitch;  // SDL_mixer has no speed control
    if (!opened_)
        return 0;
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk)
        return 0;

    // Pick the channel ourselves so its volume and pan are set before the
    // first sample is mixed.
    int channel = -1;
    for (int candidate = 0; candidate < CHANNELS; ++candidate) {
        // A paused channel still counts as playing, so paused effects keep their channels.
        if (Mix_Playing(candidate) == 0) {
            channel = candidate;
            break;
        }
    }
    if (channel < 0) {
        log("audio: all %d channels busy, dropping %s", CHANNELS, path.c_str());
        return 0;
    }
    ChannelState& state = channels_[static_cast<size_t>(channel)];
    state.gain = std::clamp(gain, 0.0f, 1.0f);
    // Clears the id of the effect that last used this channel, so a failed start below leaves no
    // old id behind.
    state.id = 0;
    applyChannelVolume(channel);
    // Panning only lowers the far side: pan 0.5 gives left 0.5, or 128, and right 1.5, clamped to
    // 255. At the centre both sides get 255.
    float side = std::clamp(pan, -1.0f, 1.0f);
    Mix_SetPanning(channel, panLevel(1.0f - side), panLevel(1.0f + side));

    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log("audio: cannot play effect %s: %s", path.c_str(), Mix_GetError());
        return 0;
    }
    state.id = nextId_++;
    // When the counter wraps round, 0 is skipped because it stands for failure.
    if (nextId_ == 0)
        nextId_ = 1;
    return state.id;
}

int SdlMixerBackend::getChannelOf(unsigned id) const
{
    if (!opened_ || id == 0)
        return -1;
    // An effect that ends by itself leaves its id in channels_ until the channel is reused, so the
    // id alone does not prove that it still plays.
    for (int channel = 0; channel < CHANNELS; ++channel)
        if (channels_[static_cast<size_t>(channel)].id == id && Mix_Playing(channel) != 0)
            return channel;
    return -1;
}

int SdlMixerBackend::getChannelVolume(int channel) const
{
    if (!opened_ || channel < 0 || channel >= CHANNELS)
        return -1;
    // A volume of -1 asks SDL_mixer for the current level without changing it.
    return Mix_Volume(channel, -1);
}

void SdlMixerBackend::stopEffect(unsigned id)
{
    int channel = getChannelOf(id);
    if (channel < 0)
        return;
    Mix_HaltChannel(channel);
    channels_[static_cast<size_t>(channel)].id = 0;
}

void SdlMixerBackend::stopAllEffects()
{
    if (!opened_)
        return;
    Mix_HaltChannel(-1);
    for (ChannelState& state : channels_)
        state.id = 0;
}

void SdlMixerBackend::pauseAllEffects()
{
    if (opened_)
        Mix_Pause(-1);
}

void SdlMixerBackend::resumeAllEffects()
{
    if (opened_)
        Mix_Resume(-1);
}

void SdlMixerBackend::setEffectsVolume(float volume)
{
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // channels_ is empty while closed, so the loop below must not run; playEffect applies the
    // stored volume later.
    if (!opened_)
        return;
    for (int channel = 0; channel < CHANNELS; ++channel)
        applyChannelVolume(channel);
}

bool SdlMixerBackend::preloadEffect(const std::string& path)
{
    return opened_ && chunkFor(path) != nullptr;
}

void SdlMixerBackend::unloadEffect(const std::string& path)
{
    auto found = chunks_.find(path);
    if (found == chunks_.end())
        return;
    // Channels still mixing this chunk must stop before its samples are freed. With the mixer
    // closed the map is empty and the function has already returned.
    for (int channel = 0; channel < CHANNELS; ++channel) {
        if (Mix_GetChunk(channel) == found->second && Mix_Playing(channel) != 0) {
            Mix_HaltChannel(channel);
            channels_[static_cast<size_t>(channel)].id = 0;
        }
    }
    Mix_FreeChunk(found->second);
    chunks_.erase(found);
}

} // namespace engine
