#pragma once
// Plays another interval action along an easing curve: progress t of the
// ease becomes curve(t) for the inner action. The named eases (EaseBackOut,
// EaseSineIn, EaseIn with a rate, ...) are this class with a fixed curve; see
// CurveEase.h and ParamEase.h.
//
// Any interval action can be eased, sequences included. Within a sequence
// (or spawn, or repeat) a curve that swings back below an earlier value
// moves the current part back, but never re-enters parts already finished:
// a call-back that has run does not run again.
#include <functional>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    using Curve = std::function<float(float)>;

    // Null when inner or curve is missing (with a log line).
    static ActionEase* create(ActionInterval* inner, Curve curve);
    bool init(ActionInterval* inner, Curve curve);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionEase* clone() const override;
    // The inner action's reverse, eased by the mirrored curve 1 - f(1 - t),
    // so the motion plays back exactly; null when the inner has no reverse.
    ActionEase* reverse() const override;

    ActionInterval* getInnerAction() const { return inner_.get(); }
    const Curve& getCurve() const { return curve_; }

protected:
    RefPtr<ActionInterval> inner_;
    Curve curve_;
};

} // namespace engine
