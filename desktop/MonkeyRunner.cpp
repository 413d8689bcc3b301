/*
 * Plays a life one frame per call of step: it beats, tracks the scene, and sends the current
 * event's next frame of inputs to the router. When an event has been played out, step first asks
 * the dead-end detector about the scene, then checks the event budget, and then draws a new event.
 * Counts and the last event's text go into the caller's tally as they happen, so they are up to
 * date if the life stops in the middle of a frame.
 */
#include "desktop/MonkeyRunner.h"

#include <iostream>

#include "desktop/GameProbe.h"
#include "desktop/InputRouter.h"
#include "desktop/MonkeyTally.h"
#include "desktop/MonkeyTargetFinder.h"
#include "desktop/MonkeyTrace.h"
#include "desktop/SceneDump.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace desktop {

MonkeyRunner::MonkeyRunner(Config config, MonkeyTally& tally, std::function<void()> beat)
    : config_(std::move(config)), tally_(tally), beat_(std::move(beat)), source_(config_.seed, config_.window),
      deadEnd_(config_.deadEnd, config_.finalScenes)
{
}

std::ostream& MonkeyRunner::out() const
{
    return config_.out ? *config_.out : std::cout;
}

// Gives text such as "layer > play quit; hud": top nodes are parted by semicolons, with their
// visible children after the arrow. Children of a hidden top node are left out with it.
std::string MonkeyRunner::shownTopNodes(engine::Node* root)
{
    if (!root)
        return "no running scene";
    auto label = [](engine::Node* node) {
        return node->getName().empty() ? SceneDump::typeName(*node) : node->getName();
    };
    std::string text;
    for (engine::Node* top : root->getChildren()) {
        if (!top->isVisible())
            continue;
        std::string shown;
        for (engine::Node* child : top->getChildren())
            if (child->isVisible())
                shown += (shown.empty() ? "" : " ") + label(child);
        text += (text.empty() ? "" : "; ") + label(top) + (shown.empty() ? "" : " > " + shown);
    }
    return text.empty() ? "nothing shown" : text;
}

void MonkeyRunner::trackScene()
{
    const auto& probe = GameProbe::current();
    if (!probe.currentScene)
        return;
    const int scene = probe.currentScene();
    tally_.sceneTracked = true;
    tally_.currentScene = scene;
    // An arrival is counted on a change, so 500 frames in one scene count once, while coming back
    // to it later counts again.
    if (!scene_ || *scene_ != scene) {
        scene_ = scene;
        tally_.countArrival(scene);
    }
}

void MonkeyRunner::dispatch(const std::vector<MonkeyEvent::Input>& inputs)
{
    // Through the router, so the host's stand-ins get their share of taps.
    InputRouter& router = InputRouter::current();
    using Type = MonkeyEvent::Input::Type;
    for (const auto& input : inputs) {
        switch (input.type) {
        case Type::Down:
            router.touchBegan(input.id, input.at);
            break;
        case Type::Move:
            router.touchMoved(input.id, input.at);
            break;
        case Type::Up:
            router.touchEnded(input.id, input.at);
            break;
        case Type::BackPressed:
            router.backPressed();
            break;
        case Type::BackReleased:
            router.backReleased();
            break;
        }
    }
}

void MonkeyRunner::startNextEvent()
{
    auto& director = engine::Director::getInstance();
    engine::Node* root = director.getRunningScene();
    const auto targets = MonkeyTargetFinder::find(root, config_.window);
    if (config_.purposeful)
        event_ = source_.next(targets, gestures_.find(root, config_.window));
    else
        event_ = source_.next(targets);
    nextFrame_ = 0;
    ++eventsStarted_;
    // The kind serves as the index into the tally's counters.
    ++tally_.events[static_cast<int>(event_->kind)];
    if (event_->purposeful)
        ++tally_.purposeful;
    else if (event_->aimed)
        ++tally_.aimed;
    tally_.setLastEvent(event_->describe());
    if (config_.trace) {
        config_.trace->record("event " + std::to_string(eventsStarted_) + " frame " + std::to_string(tally_.frames) +
                              " scene " + std::to_string(scene_.value_or(-1)) + ": " + event_->describe());
        config_.trace->setWhere("scene " + std::to_string(scene_.value_or(-1)) + "; shown: " + shownTopNodes(root));
    }
    if (config_.printEvents)
        out() << "monkey: event " << eventsStarted_ << " scene " << scene_.value_or(-1) << ": " << event_->describe()
              << std::endl;
}

bool MonkeyRunner::step(int& exitCode)
{
    if (beat_)
        beat_();
    // Once the budget is spent, further calls keep ending the life with code 0 and play nothing
    // more.
    if (finished_) {
        exitCode = 0;
        return false;
    }
    trackScene();
    if (config_.purposeful)
        gestures_.observe(engine::Director::getInstance().getRunningScene(), scene_.value_or(-1));

    // Scene and budget are judged between events, so a gesture is never cut off halfway. On the
    // first call there is no event yet, and the dead-end check is skipped.
    if (!event_ || nextFrame_ >= event_->frames.size()) {
        if (event_ && scene_) {
            // Game time is reckoned at 60 frames a second, so 900 frames are 15 s however long
            // they really took.
            const double gameSeconds = static_cast<double>(tally_.frames) / 60.0;
            if (auto finding = deadEnd_.observe(*scene_, eventsStarted_, gameSeconds)) {
                tally_.setFinding(*finding);
                out() << "monkey: FINDING " << *finding << std::endl;
                exitCode = kFindingExit;
                return false;
            }
        }
        // This comes after the dead-end check, so the last event of the budget can still lead to a
        // finding.
        if (eventsStarted_ >= config_.events) {
            finished_ = true;
            tally_.finished = true;
            exitCode = 0;
            return false;
        }
        startNextEvent();
    }
    // A fresh event starts at index 0, so it must hold at least one frame.
    dispatch(event_->frames[nextFrame_++]);
    // With 16, frames 0, 16, 32 and so on are drawn. With 1 or less the director's setting is left
    // as it was.
    if (config_.drawEvery > 1)
        engine::Director::getInstance().setDrawsFrames(tally_.frames % static_cast<uint64_t>(config_.drawEvery) == 0);
    ++tally_.frames;
    return true;
}

} // namespace desktop
