/*
 * Turns elapsed time into a frame number and puts that frame on the sprite. Starting the action
 * picks up the sprite, saves its picture if the animation asks for that, and shows the first
 * frame. After that step() feeds in the clock and update() feeds in progress; both go through
 * showAt(), which also records whether the end was reached. stop() reads that record to decide
 * whether the old picture comes back.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation)
{
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation)
{
    if (!animation || animation->getFrames().empty()) {
        log("animate: %s", animation ? "the animation has no frames" : "no animation given");
        return false;
    }
    animation_ = animation;
    // Three frames of 0.2 s played twice give 1.2 s. The length is taken once here, while showAt()
    // reads the frames and delay from the animation each time.
    return initWithDuration(animation->getDuration() * float(animation->getLoops()));
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    originalFrame_.reset();
    currentFrame_ = -1;
    reachedEnd_ = false;
    if (!sprite_) {
        if (target)
            log("animate: the target \"%s\" is not a sprite", target->getName().c_str());
        return;
    }
    // Must come before showAt(0), which replaces the picture being saved.
    if (animation_->getRestoreOriginalFrame())
        originalFrame_ = sprite_->getSpriteFrame();
    showAt(0);
}

void Animate::stop()
{
    // Only a run that reached its end may change the sprite here: stop() is
    // also how a node's destructor takes its actions down.
    if (sprite_ && reachedEnd_ && animation_->getRestoreOriginalFrame() && originalFrame_)
        sprite_->setSpriteFrame(originalFrame_.get());
    sprite_ = nullptr;
    originalFrame_.reset();
    ActionInterval::stop();
}

void Animate::step(float dt)
{
    // Timing comes from the double-precision clock rather than the float
    // progress handed to update(), so long animations keep frame accuracy.
    elapsed_ += dt;
    showAt(std::min(elapsed_, double(duration_)));
}

void Animate::update(float t)
{
    showAt(double(std::clamp(t, 0.0f, 1.0f)) * duration_);
}

void Animate::showAt(double seconds)
{
    if (!sprite_)
        return;
    const auto& frames = animation_->getFrames();
    const int count = int(frames.size());
    const double delay = animation_->getDelayPerUnit();
    const double runLength = delay * count;
    int index = count - 1;
    reachedEnd_ = seconds + kTimeEpsilon >= duration_;
    if (!reachedEnd_ && runLength > 0) {
        // With three frames of 0.2 s played twice, 0.8 s falls in run 1, 0.2 s into it, so index 1
        // is shown. The epsilon keeps a time that rounding left just short of a boundary from
        // showing the previous frame.
        double run = std::floor((seconds + kTimeEpsilon) / runLength);
        double within = std::max(0.0, seconds - run * runLength);
        index = std::clamp(int(std::floor((within + kTimeEpsilon) / delay)), 0, count - 1);
    }
    currentFrame_ = index;
    SpriteFrame* frame = frames[size_t(index)].get();
    if (!sprite_->isFrameDisplayed(frame))
        sprite_->setSpriteFrame(frame);
}

Animate* Animate::clone() const
{
    // The copy gets its own animation, so changing the delay of one leaves the other alone.
    return create(animation_->clone());
}

Animate* Animate::reverse() const
{
    std::vector<SpriteFrame*> frames;
    for (auto it = animation_->getFrames().rbegin(); it != animation_->getFrames().rend(); ++it)
        frames.push_back(it->get());
    Animation* backwards =
        Animation::createWithSpriteFrames(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    if (!backwards)
        return nullptr;
    backwards->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(backwards);
}

} // namespace engine
