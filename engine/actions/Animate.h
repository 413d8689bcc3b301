#pragma once
// Plays an Animation on a sprite: the first frame goes up when the action
// starts, and frame k of a run goes up exactly k delays later (measured on
// the game clock, so with a 0.3 s delay at 60 frames a second the second
// picture shows on frame 18). The action lasts frames x delay x loops; at
// its end the sprite keeps the last frame, or gets its earlier picture back
// when the animation asks for that.
//
// The earlier picture is put back only when the animation ran to its end.
// An action stopped early (by stopAction, or because its node is being
// destroyed) leaves the sprite alone.
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
public:
    // Null (with a log line) without an animation or without frames.
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    // The target must be a Sprite; any other node is left alone (logged).
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    Animate* clone() const override;
    // The frames in the opposite order.
    Animate* reverse() const override;

    Animation* getAnimation() const { return animation_.get(); }
    // The frame put up last, counted within a run; -1 before the start.
    int getCurrentFrameIndex() const { return currentFrame_; }

protected:
    ~Animate() override = default;

private:
    // Puts up the frame due at that time since the start.
    void showAt(double seconds);

    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    // The target as a sprite; null once it has gone.
    WeakPtr<Sprite> sprite_;
    int currentFrame_ = -1;
    bool reachedEnd_ = false;
};

} // namespace engine
