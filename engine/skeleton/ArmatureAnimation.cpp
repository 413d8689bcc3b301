/*
 * Turns elapsed seconds into a frame position and has the armature posed there. play() and
 * gotoAndStopByFrame() pick the animation and reset the clock; after that advanceTime() moves the
 * clock on, and each of the three ends in pose(). A name that is not found leaves the running
 * animation and its clock untouched, because the lookup comes before any state changes.
 */
#include "engine/skeleton/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Frame steps are sums of fractions like 24/60; this pulls a position that
// is a rounding error away from a whole frame onto it, so a key that starts
// on frame n is reached on the tick that lands on n, not one tick late.
double snapToFrame(double position)
{
    double whole = std::round(position);
    // At 24 frames a second and 60 ticks a second each tick adds 0.4, so five ticks may sum to
    // 1.9999999, which becomes 2. Beyond frame 1 the tolerance grows with the position, as
    // rounding errors do.
    return std::fabs(position - whole) < 1e-6 * std::max(1.0, whole) ? whole : position;
}

} // namespace

ArmatureAnimation::ArmatureAnimation(Armature& armature) : armature_(armature)
{
    for (const AnimationData& animation : armature.getData().animations)
        names_.push_back(animation.name);
}

bool ArmatureAnimation::hasAnimation(const std::string& name) const
{
    return armature_.getData().findAnimation(name) != nullptr;
}

const AnimationData* ArmatureAnimation::find(const std::string& name) const
{
    const ArmatureData& data = armature_.getData();
    const AnimationData* animation =
        name.empty() ? (data.animations.empty() ? nullptr : &data.animations.front()) : data.findAnimation(name);
    if (!animation)
        log("armature '%s': no animation '%s'", data.name.c_str(), name.c_str());
    return animation;
}

bool ArmatureAnimation::play(const std::string& name, int playTimes)
{
    const AnimationData* animation = find(name);
    if (!animation)
        return false;
    current_ = animation;
    lastName_ = animation->name;
    playTimes_ = std::max(playTimes, 0);
    elapsed_ = 0;
    frame_ = 0;
    playing_ = true;
    completed_ = false;
    pose();
    return true;
}

bool ArmatureAnimation::gotoAndStopByFrame(const std::string& name, int frame)
{
    const AnimationData* animation = find(name);
    if (!animation)
        return false;
    current_ = animation;
    lastName_ = animation->name;
    frame_ = double(std::clamp<int64_t>(frame, 0, animation->duration));
    elapsed_ = frame_;
    playTimes_ = 1;
    playing_ = false;
    completed_ = false;
    pose();
    return true;
}

void ArmatureAnimation::stop()
{
    playing_ = false;
}

void ArmatureAnimation::advanceTime(float dt)
{
    // Written as !(dt > 0) so that a NaN step is refused along with zero and negative ones.
    if (!playing_ || !current_ || !(dt > 0))
        return;
    const double duration = double(current_->duration);
    elapsed_ = snapToFrame(elapsed_ + double(dt) * armature_.getData().frameRate);
    // Tested before the wrap below: two plays of 30 frames end at 60, where fmod would give 0 and
    // show the first frame instead of the last.
    if (playTimes_ > 0 && elapsed_ >= duration * playTimes_) {
        elapsed_ = duration * playTimes_;
        frame_ = duration;
        playing_ = false;
        completed_ = true;
    } else if (duration <= 0) {
        // A looping animation of no length stays on frame 0; fmod by zero would give NaN.
        frame_ = 0;
        elapsed_ = 0;
    } else {
        // Only endless loops drop the finished rounds, which keeps the number small; a counted
        // play needs the full total for its end test.
        if (playTimes_ == 0)
            elapsed_ = std::fmod(elapsed_, duration);
        frame_ = std::fmod(elapsed_, duration);
    }
    pose();
}

void ArmatureAnimation::pose()
{
    armature_.applyAnimation(*current_, frame_);
}

} // namespace engine
