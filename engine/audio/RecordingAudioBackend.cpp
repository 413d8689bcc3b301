/*
 * Appends each operation to a call list and returns success for plays and preloads without
 * checking that the file exists. The modifying operations go through record, which stores the
 * name, and then fill in the arguments they take. Two flags beside the list answer isMusicPlaying,
 * which is itself not recorded.
 */
#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

// The reference points into calls_ and may dangle once another call is recorded or the list is
// cleared, so callers fill it in at once.
RecordingAudioBackend::Call& RecordingAudioBackend::record(const char* operation)
{
    calls_.emplace_back();
    calls_.back().operation = operation;
    return calls_.back();
}

// Returns copies, so the result stays valid after later calls or clearCalls.
std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::getCalls(const std::string& operation) const
{
    std::vector<Call> matching;
    for (const Call& call : calls_)
        if (call.operation == operation)
            matching.push_back(call);
    return matching;
}

bool RecordingAudioBackend::playMusic(const std::string& path, bool loop)
{
    Call& call = record("playMusic");
    call.file = path;
    call.loop = loop;
    musicLoaded_ = true;
    musicPaused_ = false;
    return true;
}

void RecordingAudioBackend::stopMusic()
{
    record("stopMusic");
    musicLoaded_ = false;
    musicPaused_ = false;
}

void RecordingAudioBackend::pauseMusic()
{
    record("pauseMusic");
    // Set even with no track loaded; isMusicPlaying also requires musicLoaded_, and playMusic
    // clears the flag again.
    musicPaused_ = true;
}

void RecordingAudioBackend::resumeMusic()
{
    record("resumeMusic");
    musicPaused_ = false;
}

void RecordingAudioBackend::setMusicVolume(float volume)
{
    record("setMusicVolume").volume = volume;
}

bool RecordingAudioBackend::preloadMusic(const std::string& path)
{
    record("preloadMusic").file = path;
    return true;
}

unsigned RecordingAudioBackend::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    Call& call = record("playEffect");
    call.file = path;
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    call.id = nextId_++;
    return call.id;
}

void RecordingAudioBackend::stopEffect(unsigned id)
{
    record("stopEffect").id = id;
}

void RecordingAudioBackend::stopAllEffects()
{
    record("stopAllEffects");
}

void RecordingAudioBackend::pauseAllEffects()
{
    record("pauseAllEffects");
}

void RecordingAudioBackend::resumeAllEffects()
{
    record("resumeAllEffects");
}

void RecordingAudioBackend::setEffectsVolume(float volume)
{
    record("setEffectsVolume").volume = volume;
}

bool RecordingAudioBackend::preloadEffect(const std::string& path)
{
    record("preloadEffect").file = path;
    return true;
}

void RecordingAudioBackend::unloadEffect(const std::string& path)
{
    record("unloadEffect").file = path;
}

} // namespace engine
