#pragma once
// The game's sound: one background track, one-shot effects, looping effects
// stopped by name (pouring, machines), and the sound switch of the button
// bar. The switch mutes the music rather than stopping it, so switching
// back resumes the track where it is; effects are stopped and the loops
// forgotten, so loops do not come back with the sound.
#include <cstdint>
#include <string>
#include <vector>

// One looping effect that is playing.
struct LOOPEFFECT {
    std::string name;      // the file it was started with
    uint32_t soundId = 0;  // the audio engine's id of the playing effect
};

class KeloSoundManager {
public:
    static KeloSoundManager* getInstance();
    static void destroyInstance();

    KeloSoundManager(const KeloSoundManager&) = delete;
    KeloSoundManager& operator=(const KeloSoundManager&) = delete;

    // Starts file as the looping music; silent while sound is off.
    void onPlayBgSound(const std::string& file);
    void onPreloaderBgSound(const std::string& file);
    void onPreloadEffect(const std::string& file);
    // Once, only while sound is on.
    void onPlayEffect(const std::string& file);
    // Looping, only while sound is on; remembered under its name.
    void onPlayLoopEffect(const std::string& name);
    // Stops the earliest loop of that name; nothing if none plays.
    void onStopLoopEffect(const std::string& name);
    void onStopAllLoopEffect();
    // Every loop, then every effect.
    void onStopAllEffect();
    // The sound switch: off stops effects, forgets loops, mutes the music.
    void onStopSound();
    void onPlaySound();
    // Mute and unmute the music round a full-screen advert (sound on only).
    void onStopBgSoundAD();
    void onPlayBgSoundAD();

    bool getIsSoundOn() const { return isSoundOn_; }
    const std::vector<LOOPEFFECT>& getLoopEffects() const { return loopEffects_; }

private:
    KeloSoundManager() = default;
    ~KeloSoundManager() = default;

    bool isSoundOn_ = true;
    std::vector<LOOPEFFECT> loopEffects_;
};
