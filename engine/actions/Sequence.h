#pragma once
// Runs its parts one after another. Time is handed on exactly: when a part
// ends partway through a frame, the next part starts with the rest of that
// frame, so a chain of parts never drifts from the clock. Instant parts run
// in the frame their time is reached, several in a row all in that frame.
//
// At 1/60 s frames, Sequence{Delay 0.3, Call A, Delay 0.3, Call B} calls A on
// the 18th frame after starting and B on the 36th.
//
// A part starts when its turn comes (a MoveBy picks up the node's position
// then, not when the sequence was built). If a part stops the sequence (a
// call-back that cleans up the node), nothing after it runs.
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    // Null parts are skipped with a log line; an empty sequence is done on
    // its first step.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> parts);
    static Sequence* create(const std::vector<FiniteTimeAction*>& parts);
    static Sequence* create(FiniteTimeAction* first, FiniteTimeAction* second);
    bool init(const std::vector<FiniteTimeAction*>& parts);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Eased playback: brings the parts to progress t of the whole. Moving
    // back stays within the current part.
    void update(float t) override;
    bool isDone() const override;
    double getOvershoot() const override;
    Sequence* clone() const override;
    // The reversed parts in reverse order; null if a part has no reverse.
    Sequence* reverse() const override;

    std::size_t getPartCount() const { return parts_.size(); }

private:
    void finishCurrentPart();

    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<double> starts_; // each part's start within the sequence
    double total_ = 0;
    std::size_t current_ = 0;
    bool partStarted_ = false;
    double leftover_ = 0;
    double carried_ = 0; // time owed to the next part after an interruption
    // Changes on every start and stop, so a loop over the parts notices
    // when a part stopped (or restarted) the sequence under it.
    unsigned generation_ = 0;
};

} // namespace engine
