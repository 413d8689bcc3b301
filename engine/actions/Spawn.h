#pragma once
// Runs its parts together, all starting at once. It lasts as long as its
// longest part; shorter parts finish at their own end and leave the node
// alone from then on. The time past the end goes on to whatever follows, as
// in a Sequence.
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    // Null parts are skipped with a log line; an empty spawn is done on its
    // first step.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> parts);
    static Spawn* create(const std::vector<FiniteTimeAction*>& parts);
    static Spawn* create(FiniteTimeAction* first, FiniteTimeAction* second);
    bool init(const std::vector<FiniteTimeAction*>& parts);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;
    double getOvershoot() const override;
    Spawn* clone() const override;
    // Every part reversed, shorter ones delayed so that each ends with the
    // whole (the exact playback in reverse); null if a part has no reverse.
    Spawn* reverse() const override;

    std::size_t getPartCount() const { return parts_.size(); }

private:
    void finishPart(std::size_t index);

    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<bool> finished_;
    std::vector<double> owed_; // time a part missed while the node was away
    std::size_t running_ = 0;
    double leftover_ = 0;
    unsigned generation_ = 0;
};

} // namespace engine
