#pragma once
// A test action that records what the action manager does with it: every
// step (with the frame it ran in), every stop, and optionally runs a hook
// inside its step, where tests remove actions or nodes.
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"

namespace testsupport {

class ProbeAction : public engine::ActionInterval {
public:
    // Shared by the probes of one test: "<name>:step@<frame>", "<name>:stop".
    using Journal = std::vector<std::string>;

    static ProbeAction* create(const std::string& name, float duration, Journal* journal)
    {
        return engine::createAutoreleased<ProbeAction>(name, duration, journal);
    }

    bool init(const std::string& name, float duration, Journal* journal)
    {
        name_ = name;
        journal_ = journal;
        return initWithDuration(duration);
    }

    void step(float dt) override
    {
        ++steps;
        if (journal_)
            journal_->push_back(name_ + ":step@" + std::to_string(engine::Director::getInstance().getTotalFrames()));
        engine::ActionInterval::step(dt);
        if (onStep)
            onStep();
    }

    void stop() override
    {
        ++stops;
        if (journal_)
            journal_->push_back(name_ + ":stop");
        engine::ActionInterval::stop();
    }

    ProbeAction* clone() const override { return create(name_, getDuration(), journal_); }

    int steps = 0;
    int stops = 0;
    std::function<void()> onStep;

private:
    std::string name_;
    Journal* journal_ = nullptr;
};

} // namespace testsupport
