#pragma once
// Drives actions by hand, without the director: start on a detached node,
// then step whole frames of 1/60 s, the way the action manager does. Frame 1
// is the first step after the start.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/CallFunc.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace actiontest {

inline constexpr float kFrame = 1.0f / 60.0f;

// Which call-back ran on which frame, in order: "A@18".
class CallLog {
public:
    // A call-back that notes name with the current frame.
    engine::CallFunc* call(const std::string& name)
    {
        return engine::CallFunc::create([this, name] { entries_.push_back(name + "@" + std::to_string(frame_)); });
    }
    void setFrame(int frame) { frame_ = frame; }
    const std::vector<std::string>& entries() const { return entries_; }

private:
    int frame_ = 0;
    std::vector<std::string> entries_;
};

class ActionTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }

    engine::Node* makeNode()
    {
        nodes_.emplace_back(engine::Node::create());
        return nodes_.back().get();
    }

    // Starts action on target; step() then advances it.
    void start(engine::Action* action, engine::Node* target)
    {
        action_ = action;
        frame_ = 0;
        log_.setFrame(0);
        action->startWithTarget(target);
    }
    // One frame; false once the action is done (it is not stepped then).
    bool step()
    {
        if (action_->isDone())
            return false;
        log_.setFrame(++frame_);
        action_->step(kFrame);
        return true;
    }
    void steps(int frames)
    {
        for (int i = 0; i < frames; ++i)
            step();
    }
    // Steps until done (or the limit); the frame it finished on.
    int runToEnd(int limit = 100000)
    {
        while (!action_->isDone() && frame_ < limit)
            step();
        return frame_;
    }
    int frame() const { return frame_; }

    CallLog log_;

private:
    std::vector<engine::RefPtr<engine::Node>> nodes_;
    engine::RefPtr<engine::Action> action_;
    int frame_ = 0;
};

} // namespace actiontest
