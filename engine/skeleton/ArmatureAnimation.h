#pragma once
// Plays an armature's animations: one at a time, by name, with a play count,
// timed in the armature's frame rate whatever the game's frame time is. It
// can also pose one frame of an animation and hold it there, which lets a
// scene drive an animation by the player's progress instead of by time.
//
// Frames of an animation run from 0 to its duration. Played once, it ends
// standing on its last frame, completed; looping, it wraps from its duration
// back to 0.
#include <string>
#include <vector>

#include "engine/skeleton/Armature.h"

namespace engine {

class ArmatureAnimation {
public:
    // Poses the armature it is given; keeps a reference, so it must not
    // outlive it.
    explicit ArmatureAnimation(Armature& armature);

    // In the order the skeleton file lists them.
    const std::vector<std::string>& getAnimationNames() const { return names_; }
    bool hasAnimation(const std::string& name) const;

    // Starts the animation from frame 0 and poses it. playTimes 0 or below
    // loops for ever, n plays it n times. "" means the first animation. An
    // unknown name logs and changes nothing: false.
    bool play(const std::string& name, int playTimes = -1);
    // Poses exactly that frame (clamped to 0..duration) and holds it. An
    // unknown name logs and changes nothing: false.
    bool gotoAndStopByFrame(const std::string& name, int frame);
    // Holds the current pose.
    void stop();

    // Playing and not yet at its end.
    bool isPlaying() const { return playing_; }
    // Played its count of times to the end (never for a looping one).
    bool isCompleted() const { return completed_; }
    // The animation last played or posed; "" before any.
    const std::string& getLastAnimationName() const { return lastName_; }
    // Frame position within the current loop.
    double getCurrentFrame() const { return frame_; }

    // Moves a playing animation on by dt seconds and poses the armature.
    void advanceTime(float dt);

private:
    const AnimationData* find(const std::string& name) const;
    void pose();

    Armature& armature_;
    std::vector<std::string> names_;
    const AnimationData* current_ = nullptr;
    std::string lastName_;
    // Frames since the animation started, over all loops (looping for ever
    // keeps only the current loop's).
    double elapsed_ = 0;
    double frame_ = 0;
    int playTimes_ = 0;
    bool playing_ = false;
    bool completed_ = false;
};

} // namespace engine
