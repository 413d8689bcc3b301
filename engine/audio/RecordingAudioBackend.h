#pragma once
// A backend that plays nothing and remembers every call with its arguments,
// for tests (and for machines without a sound device). It keeps just enough
// state to answer like a real one: play calls get increasing ids from 1,
// and music counts as playing between play/resume and stop/pause.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    // One call. Only the fields that the operation takes are filled in;
    // "id" is the id returned by playEffect or the one passed to stopEffect.
    struct Call {
        std::string operation;  // the method's name, e.g. "playEffect"
        std::string file;
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        unsigned id = 0;
        float volume = 0.0f;
    };

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return musicLoaded_ && !musicPaused_; }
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

    const std::vector<Call>& getCalls() const { return calls_; }
    // The calls of one operation, in order.
    std::vector<Call> getCalls(const std::string& operation) const;
    void clearCalls() { calls_.clear(); }

private:
    Call& record(const char* operation);

    std::vector<Call> calls_;
    unsigned nextId_ = 1;
    bool musicLoaded_ = false;
    bool musicPaused_ = false;
};

} // namespace engine
