#pragma once
// The named eases over a fixed curve of Tween.h. Each name is one line: the
// template supplies create() and a clone() of the same kind.
//
//   MoveTo* move = MoveTo::create(0.5f, target);
//   node->runAction(EaseBackOut::create(move));
#include "engine/actions/ActionEase.h"
#include "engine/actions/Tween.h"

namespace engine {

template <tween::Curve TheCurve>
class CurveEase : public ActionEase {
public:
    // Null when inner is null.
    static CurveEase* create(ActionInterval* inner) { return createAutoreleased<CurveEase>(inner); }
    bool init(ActionInterval* inner) { return ActionEase::init(inner, TheCurve); }
    CurveEase* clone() const override { return create(inner_->clone()); }
};

using EaseSineIn = CurveEase<tween::sineIn>;
using EaseSineOut = CurveEase<tween::sineOut>;
using EaseSineInOut = CurveEase<tween::sineInOut>;
using EaseQuadIn = CurveEase<tween::quadIn>;
using EaseQuadOut = CurveEase<tween::quadOut>;
using EaseQuadInOut = CurveEase<tween::quadInOut>;
using EaseCubicIn = CurveEase<tween::cubicIn>;
using EaseCubicOut = CurveEase<tween::cubicOut>;
using EaseCubicInOut = CurveEase<tween::cubicInOut>;
using EaseQuartIn = CurveEase<tween::quartIn>;
using EaseQuartOut = CurveEase<tween::quartOut>;
using EaseQuartInOut = CurveEase<tween::quartInOut>;
using EaseQuintIn = CurveEase<tween::quintIn>;
using EaseQuintOut = CurveEase<tween::quintOut>;
using EaseQuintInOut = CurveEase<tween::quintInOut>;
using EaseExponentialIn = CurveEase<tween::expoIn>;
using EaseExponentialOut = CurveEase<tween::expoOut>;
using EaseExponentialInOut = CurveEase<tween::expoInOut>;
using EaseCircleIn = CurveEase<tween::circIn>;
using EaseCircleOut = CurveEase<tween::circOut>;
using EaseCircleInOut = CurveEase<tween::circInOut>;
using EaseBackIn = CurveEase<tween::backIn>;
using EaseBackOut = CurveEase<tween::backOut>;
using EaseBackInOut = CurveEase<tween::backInOut>;
using EaseBounceIn = CurveEase<tween::bounceIn>;
using EaseBounceOut = CurveEase<tween::bounceOut>;
using EaseBounceInOut = CurveEase<tween::bounceInOut>;

} // namespace engine
