#pragma once
// The named eases whose curve takes a parameter: a rate for the power curves
// (EaseIn/EaseOut/EaseInOut), a period for the elastic ones. The parameter
// is given at create() and kept by clone().
//
//   node->runAction(EaseIn::create(MoveBy::create(1.0f, {0, 100}), 3.0f));
#include "engine/actions/ActionEase.h"
#include "engine/actions/Tween.h"

namespace engine {

template <tween::CurveWithParameter TheCurve, const float& DefaultParameter>
class ParamEase : public ActionEase {
public:
    // Null when inner is null.
    static ParamEase* create(ActionInterval* inner, float parameter = DefaultParameter)
    {
        return createAutoreleased<ParamEase>(inner, parameter);
    }
    bool init(ActionInterval* inner, float parameter)
    {
        parameter_ = parameter;
        return ActionEase::init(inner, [parameter](float t) { return TheCurve(t, parameter); });
    }
    ParamEase* clone() const override { return create(inner_->clone(), parameter_); }
    float getParameter() const { return parameter_; }

private:
    float parameter_ = DefaultParameter;
};

using EaseIn = ParamEase<tween::easeIn, tween::kDefaultRate>;
using EaseOut = ParamEase<tween::easeOut, tween::kDefaultRate>;
using EaseInOut = ParamEase<tween::easeInOut, tween::kDefaultRate>;
using EaseElasticIn = ParamEase<tween::elasticIn, tween::kElasticPeriod>;
using EaseElasticOut = ParamEase<tween::elasticOut, tween::kElasticPeriod>;
using EaseElasticInOut = ParamEase<tween::elasticInOut, tween::kElasticInOutPeriod>;

} // namespace engine
