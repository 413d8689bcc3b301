/*
 * Plays keyframe tracks on a node tree by moving a fractional playhead and writing the values
 * found there to the nodes. A play or goto places the playhead and startWithTarget resolves the
 * track paths to nodes; the two may come in either order, as whichever is second shows the frame.
 * From then on step adds the elapsed frames and either applies the pose or hands over to reachEnd,
 * which shows the end frame, runs the call-back and wraps or stops. The generation counter tells
 * reachEnd whether the call-back started something else, in which case it leaves the playhead
 * alone.
 */
#include "engine/studio/SceneTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

using Keyframe = TimelineTrackData::Keyframe;
using Property = TimelineTrackData::Property;

// Rounds first, then clamps: 127.6 gives 128 and 260.4 gives 255. The clamp matters because an
// easing curve may overshoot its keys, and converting an out-of-range double to uint8_t is
// undefined.
uint8_t toByte(double value)
{
    return static_cast<uint8_t>(std::clamp(std::round(value), 0.0, 255.0));
}

// The child of that name that was added first (the file's order), whatever
// the drawing order says.
Node* firstChildNamed(const Node* parent, std::string_view name)
{
    Node* found = nullptr;
    for (Node* child : parent->getChildren())
        if (child->getName() == name && (!found || child->getOrderOfArrival() < found->getOrderOfArrival()))
            found = child;
    return found;
}

// "a/b/c" below root; "" is root itself. Null when a segment is missing.
Node* findByPath(Node* root, const std::string& path)
{
    Node* node = root;
    size_t begin = 0;
    // For "a/b" the first pass looks up "a" and moves begin to 2, the second looks up "b" and
    // breaks. A doubled or trailing slash yields an empty segment, which counts as missing and
    // gives null.
    while (node && !path.empty()) {
        size_t slash = path.find('/', begin);
        std::string_view segment(path.data() + begin, (slash == std::string::npos ? path.size() : slash) - begin);
        node = segment.empty() ? nullptr : firstChildNamed(node, segment);
        if (slash == std::string::npos)
            break;
        begin = slash + 1;
    }
    return node;
}

} // namespace

SceneTimeline* SceneTimeline::create(std::shared_ptr<const TimelineData> data, const std::string& fileName)
{
    return createAutoreleased<SceneTimeline>(std::move(data), fileName);
}

SceneTimeline* SceneTimeline::findOn(const Node* node)
{
    // The cast gives null when the action found under the tag is of another type.
    return node ? dynamic_cast<SceneTimeline*>(node->getActionByTag(kActionTag)) : nullptr;
}

bool SceneTimeline::init(std::shared_ptr<const TimelineData> data, const std::string& fileName)
{
    // data_ is never null after this, which the getters and the stepping code rely on: they
    // dereference it unchecked.
    data_ = data ? std::move(data) : std::make_shared<const TimelineData>();
    fileName_ = fileName;
    setTag(kActionTag);
    startFrame_ = 0;
    endFrame_ = data_->duration;
    return true;
}

SceneTimeline* SceneTimeline::clone() const
{
    // The keyframe data is shared, not copied. The playhead, the play range and the last-frame
    // call-back are not carried over.
    return create(data_, fileName_);
}

// --- Playing ---------------------------------------------------------------------

void SceneTimeline::gotoFrameAndPlay(int startFrame, bool loop)
{
    begin(startFrame, data_->duration, loop);
}

void SceneTimeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop)
{
    begin(startFrame, endFrame, loop);
}

bool SceneTimeline::play(const std::string& animationName, bool loop)
{
    // Looked up before any state changes, so an unknown name does not disturb a play under way.
    const TimelineData::Animation* animation = data_->findAnimation(animationName);
    if (!animation) {
        log("timeline %s: no animation named \"%s\"", fileName_.c_str(), animationName.c_str());
        return false;
    }
    begin(animation->start, animation->end, loop);
    return true;
}

void SceneTimeline::gotoFrameAndPause(int frame)
{
    // Bumped so that a goto made inside the last-frame call-back of a loop holds: reachEnd sees
    // the change and skips its wrap. The range and loop flag of the last play stay, and resume
    // goes by them; after a single play of 0..10, pausing at frame 20 leaves resume nothing to do.
    ++generation_;
    playhead_ = clampFrame(frame);
    playing_ = false;
    placed_ = true;
    if (target_)
        apply(playhead_, true);
}

void SceneTimeline::pause()
{
    playing_ = false;
}

void SceneTimeline::resume()
{
    if (!placed_ || playing_)
        return;
    // A loop can go on from any frame unless its range is a single frame. A single play needs the
    // playhead to be short of its end by more than the tolerance.
    bool somethingLeft = loop_ ? endFrame_ > startFrame_ : playhead_ + frameTolerance() < endFrame_;
    if (somethingLeft)
        playing_ = true;
}

int SceneTimeline::getCurrentFrame() const
{
    // The tolerance is added before flooring, so a playhead a hair under 12 reports 12 and not 11.
    return static_cast<int>(std::floor(playhead_ + frameTolerance()));
}

std::optional<std::pair<int, int>> SceneTimeline::getAnimationRange(const std::string& name) const
{
    const TimelineData::Animation* animation = data_->findAnimation(name);
    if (!animation)
        return std::nullopt;
    return std::make_pair(animation->start, animation->end);
}

void SceneTimeline::begin(int startFrame, int endFrame, bool loop)
{
    // Every form of play ends up here. The range is clamped first and checked for order
    // afterwards, so 20 to 5 becomes 20..20, a single frame. The first frame is written at once
    // when there is a target; otherwise startWithTarget does it. The call-back does not run from
    // here, even for a single frame, but from the step that follows.
    ++generation_;
    startFrame_ = clampFrame(startFrame);
    endFrame_ = clampFrame(endFrame);
    if (endFrame_ < startFrame_) {
        log("timeline %s: play from frame %d to %d ends before it starts; playing frame %d only", fileName_.c_str(),
            startFrame, endFrame, startFrame_);
        endFrame_ = startFrame_;
    }
    loop_ = loop;
    playhead_ = startFrame_;
    playing_ = true;
    placed_ = true;
    if (target_)
        apply(playhead_, true);
}

int SceneTimeline::clampFrame(int frame) const
{
    if (frame >= 0 && frame <= data_->duration)
        return frame;
    // With a duration of 30, frame 45 becomes 30 and frame -1 becomes 0.
    int clamped = std::clamp(frame, 0, data_->duration);
    log("timeline %s: frame %d is outside 0..%d; using %d", fileName_.c_str(), frame, data_->duration, clamped);
    return clamped;
}

// --- Stepping ----------------------------------------------------------------------

double SceneTimeline::frameTolerance() const
{
    // The epsilon is in seconds; times the frame rate it becomes a fraction of a frame, the unit
    // of the playhead.
    return ActionInterval::kTimeEpsilon * data_->frameRate;
}

void SceneTimeline::snapPlayhead()
{
    double whole = std::round(playhead_);
    if (std::fabs(playhead_ - whole) <= frameTolerance())
        playhead_ = whole;
}

void SceneTimeline::step(float dt)
{
    // Written as !(dt > 0) so that a NaN step is turned away along with zero and negative ones.
    if (!playing_ || !target_ || !(dt > 0))
        return;
    playhead_ += double(dt) * data_->frameRate;
    // Whole frames are kept exact, so float frame steps never drift
    // however long a loop runs.
    snapPlayhead();
    // The end is tested with the same tolerance as the snapping, so a tiny shortfall does not cost
    // an extra step.
    if (playhead_ + frameTolerance() >= endFrame_)
        reachEnd();
    else
        apply(playhead_, false);
}

void SceneTimeline::reachEnd()
{
    // The part of the step that went past the end, kept for the wrap. In a loop over 0..10 a
    // playhead of 12.5 leaves 2.5 and goes on at 2.5; one of 27 leaves 17, and fmod brings that to
    // 7, with one call-back for the whole step.
    double over = std::max(0.0, playhead_ - endFrame_);
    int length = endFrame_ - startFrame_;
    playhead_ = endFrame_;
    // The end pose is written before the call-back runs, so the call-back finds the nodes in it.
    // playing_ is also cleared beforehand; clearing it later would cancel a play the call-back
    // started.
    apply(playhead_, false);
    // A single frame cannot loop: it is shown and the play ends.
    bool wraps = loop_ && length > 0;
    if (!wraps)
        playing_ = false;

    unsigned generation = generation_;
    if (lastFrameCallback_) {
        // A copy: the call-back may replace itself.
        std::function<void()> callback = lastFrameCallback_;
        callback();
    }
    // Any play, goto or stop made by the call-back has changed the generation, and wrapping now
    // would overwrite its playhead.
    if (!wraps || generation != generation_ || !target_)
        return;
    // End and start share one instant, so a loop over 0..10 lasts ten frames, not eleven.
    playhead_ = startFrame_ + std::fmod(over, double(length));
    snapPlayhead();
    apply(playhead_, true);
}

// --- Tracks --------------------------------------------------------------------------

void SceneTimeline::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    bindTracks(target);
    // Without a play or goto so far, the nodes keep the state they were loaded with.
    if (placed_)
        apply(playhead_, true);
}

void SceneTimeline::stop()
{
    // Tells a reachEnd that is waiting on its call-back not to wrap. The playhead and playing_ are
    // kept, so running the timeline again carries on from there.
    ++generation_;
    // Released after the target is unbound, in case a release ends a node.
    std::vector<Binding> bindings;
    bindings.swap(bindings_);
    Action::stop();
}

void SceneTimeline::bindTracks(Node* root)
{
    bindings_.clear();
    if (!root)
        return;
    bindings_.reserve(data_->tracks.size());
    for (const TimelineTrackData& track : data_->tracks) {
        Node* node = findByPath(root, track.target);
        if (!node) {
            const std::string_view property = scenefile::nameOf(track.property);
            log("timeline %s: track \"%s\" %.*s: no such node; skipped", fileName_.c_str(), track.target.c_str(),
                int(property.size()), property.data());
            continue;
        }
        Binding binding;
        // Points into data_, which is set in init and shared read-only, so the pointer holds for
        // as long as the binding. The image pointers set in applyTrack rely on the same.
        binding.track = &track;
        binding.node = node;
        if (node != root)
            binding.hold = node;
        if (track.property == Property::Image) {
            binding.sprite = dynamic_cast<Sprite*>(node);
            if (!binding.sprite) {
                log("timeline %s: track \"%s\" image: the node is not a sprite; skipped", fileName_.c_str(),
                    track.target.c_str());
                continue;
            }
        }
        bindings_.push_back(std::move(binding));
    }
}

void SceneTimeline::apply(double frame, bool force)
{
    for (Binding& binding : bindings_)
        applyTrack(binding, frame, force);
}

void SceneTimeline::applyTrack(Binding& binding, double frame, bool force)
{
    // With linear keys 100 at frame 0 and 200 at frame 10, frame 2.5 finds the key at 10 as the
    // next one, t is 0.25 and the value 125. At frame 10 exactly, that key itself becomes the
    // current one. Before the first key and after the last, the nearest key's value is held.
    const TimelineTrackData& track = *binding.track;
    const std::vector<Keyframe>& keys = track.keyframes;
    // The last key at or before the frame, and the next one when the value
    // blends towards it.
    auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                  [](double f, const Keyframe& key) { return f < double(key.frame); });
    const Keyframe& from = after == keys.begin() ? keys.front() : *(after - 1);
    const Keyframe* to = nullptr;
    double eased = 0;
    if (after != keys.begin() && after != keys.end() && !track.isStep() && from.ease) {
        to = &*after;
        // Frames increase strictly from key to key, so the divisor is at least 1.
        double t = (frame - from.frame) / double(to->frame - from.frame);
        eased = from.ease(static_cast<float>(t));
    }
    auto value = [&](int i) {
        double a = from.value[i];
        return to ? a + (double(to->value[i]) - a) * eased : a;
    };

    Node* node = binding.node;
    switch (track.property) {
    case Property::Position:
        node->setPosition(static_cast<float>(value(0)), static_cast<float>(value(1)));
        break;
    case Property::Scale:
        node->setScale(static_cast<float>(value(0)), static_cast<float>(value(1)));
        break;
    case Property::Rotation:
        node->setRotation(static_cast<float>(value(0)));
        break;
    case Property::Opacity:
        node->setOpacity(toByte(value(0)));
        break;
    case Property::Color:
        node->setColor({toByte(value(0)), toByte(value(1)), toByte(value(2))});
        break;
    case Property::Visible:
        node->setVisible(from.visible);
        break;
    case Property::Image:
        // Pictures are compared by name, so two keys with the same image set the texture once. A
        // forced pass sets it regardless, which restores the picture if other code changed it
        // meanwhile.
        if (force || !binding.image || *binding.image != from.image) {
            binding.sprite->setTexture(from.image);
            binding.image = &from.image;
        }
        break;
    }
}

} // namespace engine
