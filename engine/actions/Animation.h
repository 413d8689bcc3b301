#pragma once
// A frame-by-frame animation: the pictures a sprite shows in turn, how long
// each one stays up (the delay per unit; every frame is one unit), how many
// times the whole run plays, and whether the sprite goes back to the
// picture it had before once the run is over. Played by Animate; one
// animation can be shared by many Animate actions.
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Texture;

class Animation : public Ref {
public:
    static Animation* create();
    // Null frames in the list are left out.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);

    Animation() = default;
    bool init() { return true; }
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);

    // Null is ignored with a log line.
    void addSpriteFrame(SpriteFrame* frame);
    // The whole picture of a file; a file that cannot be loaded is left out
    // (logged), so the other frames still play.
    void addSpriteFrameWithFile(const std::string& file);
    void addSpriteFrameWithTexture(Texture* texture, const Rect& rect);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    // Seconds each frame is shown; negative values count as 0.
    void setDelayPerUnit(float seconds);
    float getDelayPerUnit() const { return delayPerUnit_; }
    // Plays of the whole run; 0 counts as 1 (play for ever with RepeatForever).
    void setLoops(unsigned loops) { loops_ = loops == 0 ? 1 : loops; }
    unsigned getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    // One run through the frames, in seconds.
    float getDuration() const { return delayPerUnit_ * float(frames_.size()); }

    Animation* clone() const;

protected:
    ~Animation() override = default;

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

} // namespace engine
