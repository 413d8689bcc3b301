// Scene files come from the asset folders: the reader must refuse any bytes
// cleanly, and what it accepts must hang together (limits kept, keyframes in
// order, animations inside the timeline) and survive being built into a tree
// and played, looping, once, by name, with odd frame steps.
//
// Emitters and labels read further files named by the input; their own
// readers have their own fuzzing, so here they are built as plain nodes and
// no input can make this program open an arbitrary path. Sprites stay
// sprites (without a renderer they load no picture), so picture tracks bind.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/studio/SceneFileParser.h"
#include "engine/studio/SceneFileReader.h"
#include "engine/studio/SceneTimeline.h"

namespace {

using engine::SceneFileParser;
using engine::SceneNodeData;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Counts nodes and checks the depth limit; drops the kinds that read files.
size_t walk(SceneNodeData& node, int depth)
{
    check(depth <= SceneFileParser::kMaxDepth);
    check(node.fontSize > 0 && node.wrapWidth >= 0);
    if (node.type != SceneNodeData::Type::Node && node.type != SceneNodeData::Type::Sprite)
        node.type = SceneNodeData::Type::Node;
    size_t count = 1;
    for (SceneNodeData& child : node.children)
        count += walk(child, depth + 1);
    return count;
}

void checkTimeline(const engine::TimelineData& timeline)
{
    check(timeline.frameRate > 0 && timeline.frameRate <= SceneFileParser::kMaxFrameRate);
    check(timeline.duration >= 0 && timeline.duration <= SceneFileParser::kMaxFrame);
    for (const auto& animation : timeline.animations)
        check(animation.start >= 0 && animation.start <= animation.end && animation.end <= timeline.duration);
    size_t keys = 0;
    for (const auto& track : timeline.tracks) {
        check(!track.keyframes.empty());
        for (size_t i = 0; i < track.keyframes.size(); ++i) {
            check(track.keyframes[i].frame >= 0 && track.keyframes[i].frame <= SceneFileParser::kMaxFrame);
            check(i == 0 || track.keyframes[i - 1].frame < track.keyframes[i].frame);
        }
        keys += track.keyframes.size();
    }
    check(keys <= SceneFileParser::kMaxKeyframes);
}

void checkPlayhead(const engine::SceneTimeline& timeline)
{
    int frame = timeline.getCurrentFrame();
    check(frame >= 0 && frame <= timeline.getDuration());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;

    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto file = SceneFileParser::parse(text, "fuzz.csb");
    if (!file)
        return 0;
    check(walk(file->root, 1) <= SceneFileParser::kMaxNodes);
    if (file->timeline)
        checkTimeline(*file->timeline);

    engine::RefPtr<engine::Node> root = engine::SceneFileReader::createNodeFromData(*file, "fuzz.csb");
    check(root.get() != nullptr);
    engine::RefPtr<engine::SceneTimeline> timeline = engine::SceneTimeline::create(file->timeline, "fuzz.csb");
    check(timeline.get() != nullptr);
    timeline->startWithTarget(root.get());

    const float steps[] = {1.0f / 60, 1.0f / 60, 0.37f, 5.0f, 1.0f / 60, 1e-7f, 100.0f};
    int ends = 0;
    timeline->setLastFrameCallFunc([&ends] { ++ends; });
    for (bool loop : {true, false}) {
        timeline->gotoFrameAndPlay(0, loop);
        for (float dt : steps) {
            timeline->step(dt);
            checkPlayhead(*timeline);
        }
    }
    // The single play above ends within the 100 s step for any timeline
    // shorter than that.
    if (timeline->getDuration() / timeline->getFrameRate() < 100)
        check(!timeline->isPlaying());
    if (file->timeline) {
        for (const auto& animation : file->timeline->animations) {
            check(timeline->play(animation.name, false));
            check(timeline->getCurrentFrame() == animation.start);
            timeline->step(0.5f);
            check(timeline->getCurrentFrame() >= animation.start && timeline->getCurrentFrame() <= animation.end);
        }
    }
    timeline->gotoFrameAndPause(timeline->getDuration() / 2);
    check(timeline->getCurrentFrame() == timeline->getDuration() / 2);
    timeline->stop();

    timeline.reset();
    root.reset();
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
