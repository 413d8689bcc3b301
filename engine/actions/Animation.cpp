/*
 * Builds and edits the list of frames that an animation plays, holding a reference to each one.
 * The factories and the add methods keep null frames out, so code that walks the list can use an
 * entry without a check.
 */
#include "engine/actions/Animation.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Animation* Animation::create()
{
    return createAutoreleased<Animation>();
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops)
{
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops)
{
    for (SpriteFrame* frame : frames)
        if (frame)
            frames_.emplace_back(frame);
    // Going through the setters turns a negative delay into 0 and a loop count of 0 into 1.
    setDelayPerUnit(delayPerUnit);
    setLoops(loops);
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        log("animation: no sprite frame given");
        return;
    }
    frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& file)
{
    SpriteFrame* frame = SpriteFrame::create(file);
    if (!frame) {
        log("animation: frame %s left out", file.c_str());
        return;
    }
    frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithTexture(Texture* texture, const Rect& rect)
{
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

void Animation::setDelayPerUnit(float seconds)
{
    delayPerUnit_ = std::max(seconds, 0.0f);
}

Animation* Animation::clone() const
{
    Animation* copy = create();
    if (!copy)
        return nullptr;
    // Copies the list but not the pictures: both animations refer to the same SpriteFrame objects,
    // yet adding a frame to one leaves the other's list unchanged.
    copy->frames_ = frames_;
    copy->delayPerUnit_ = delayPerUnit_;
    copy->loops_ = loops_;
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

} // namespace engine
