#pragma once
// Plays the frame animation of a scene file on the tree loaded from it.
//
// It is an action: run it on the loaded root (root->runAction(timeline))
// and it finds the nodes its tracks animate by their paths below that root.
// It always carries the tag kActionTag, so code that only holds the node
// finds it again with getActionByTag(SceneTimeline::kActionTag) to play a
// named animation or to stop it.
//
// The playhead is a frame number: start + elapsed time x frame rate. Every
// step sets each tracked property to its value at the playhead, eased
// between keyframes; properties without a track are left alone. A frame
// counts as reached within the same tolerance as interval actions, so a
// 60 fps timeline stepped at 1/60 s moves exactly one frame per step. A
// looping play wraps from its end frame to its start frame, keeping the
// time left over; a single play stops on its end frame. Either way the
// timeline stays on its node afterwards (it is never "done"), so it can be
// played again; it goes when the node is cleaned up or the action stopped.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/studio/TimelineData.h"

namespace engine {

class Node;
class Sprite;

class SceneTimeline : public Action {
public:
    // The tag every scene-file timeline carries.
    static constexpr int kActionTag = 0x5CE7E;

    // Autoreleased; a null data gives an empty timeline (no frames, no
    // tracks). fileName is used in log lines.
    static SceneTimeline* create(std::shared_ptr<const TimelineData> data, const std::string& fileName);
    // The timeline running on node (the first, if several); null when none.
    static SceneTimeline* findOn(const Node* node);
    bool init(std::shared_ptr<const TimelineData> data, const std::string& fileName);

    // --- Playing -------------------------------------------------------------
    // Plays from startFrame to the last frame of the timeline.
    void gotoFrameAndPlay(int startFrame, bool loop);
    // Plays the frames startFrame..endFrame (clamped into the timeline). A
    // range of a single frame shows it and ends, even when looping.
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    // Plays a named animation's range; false (and a log line) for an
    // unknown name, which leaves the timeline as it was.
    bool play(const std::string& animationName, bool loop);
    // Shows one frame and holds it.
    void gotoFrameAndPause(int frame);
    // Holds the current frame / goes on from it. Resuming a single play that
    // has reached its end does nothing.
    void pause();
    void resume();

    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    // The frame on show: the whole part of the playhead.
    int getCurrentFrame() const;
    // The range of the current (or last) play.
    int getStartFrame() const { return startFrame_; }
    int getEndFrame() const { return endFrame_; }
    // The number of the last frame of the whole timeline.
    int getDuration() const { return data_->duration; }
    float getFrameRate() const { return data_->frameRate; }

    bool hasAnimation(const std::string& name) const { return data_->findAnimation(name) != nullptr; }
    // First and last frame of a named animation.
    std::optional<std::pair<int, int>> getAnimationRange(const std::string& name) const;

    // Called each time the playhead reaches the end frame of a play: once
    // at the end of a single play, at every wrap of a looping one. It may
    // remove the node, stop the timeline or start another play.
    void setLastFrameCallFunc(std::function<void()> callback) { lastFrameCallback_ = std::move(callback); }
    void clearLastFrameCallFunc() { lastFrameCallback_ = nullptr; }

    // --- Action --------------------------------------------------------------
    // Finds the tracked nodes below target and shows the current frame if a
    // play was asked for before the timeline ran.
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    // A fresh timeline over the same data, not playing.
    SceneTimeline* clone() const override;

    SceneTimeline() = default;

private:
    // A track with the node it drives.
    struct Binding {
        const TimelineTrackData* track = nullptr;
        Node* node = nullptr;
        // Held for nodes below the root, so a child the game removes while
        // the timeline runs is never left dangling. The root itself is the
        // action's target and is not held (it owns us, in effect).
        RefPtr<Node> hold;
        Sprite* sprite = nullptr;
        // The picture last set, so a picture is changed only on a new key.
        const std::string* image = nullptr;
    };

    void bindTracks(Node* root);
    // Sets every tracked property to its value at the frame; force re-sets
    // pictures that have not changed (start of a play, a wrap).
    void apply(double frame, bool force);
    void applyTrack(Binding& binding, double frame, bool force);
    double frameTolerance() const;
    // Snaps the playhead onto a whole frame it lies within tolerance of.
    void snapPlayhead();
    int clampFrame(int frame) const;
    void begin(int startFrame, int endFrame, bool loop);
    // The end was reached: stop, or wrap round. Runs the call-back.
    void reachEnd();

    std::shared_ptr<const TimelineData> data_;
    std::string fileName_;
    std::vector<Binding> bindings_;

    double playhead_ = 0;
    int startFrame_ = 0;
    int endFrame_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    // Set once a play or goto has placed the playhead: only then does the
    // timeline touch its nodes.
    bool placed_ = false;
    // Bumped by every play, goto and stop, so code after a call-back can
    // tell that the call-back took over.
    unsigned generation_ = 0;
    std::function<void()> lastFrameCallback_;
};

} // namespace engine
