#pragma once
// Easing curves: each maps progress t in [0, 1] to eased progress, with
// f(0) = 0 and f(1) = 1 exactly so eased actions land on their end values.
// Some curves leave [0, 1] on the way (back, elastic), which is the point of
// them. The ease actions (ActionEase and its family) and the scene-file
// timelines both draw on these.
//
// "In" curves start slowly, "Out" curves end slowly, "InOut" do both and pass
// 0.5 at t = 0.5. For the named families out(t) = 1 - in(1 - t); the power
// curves at the end (easeIn/Out with a rate) are the older t^rate kind.
//
// Names understood by byName(), exactly as written (scene files name the
// subset their format lists, engine/studio/SceneFileFormat.h):
//   linear
//   sineIn  sineOut  sineInOut       quadIn  quadOut  quadInOut
//   cubicIn cubicOut cubicInOut      quartIn quartOut quartInOut
//   quintIn quintOut quintInOut      expoIn  expoOut  expoInOut
//   circIn  circOut  circInOut       backIn  backOut  backInOut
//   bounceIn bounceOut bounceInOut   elasticIn elasticOut elasticInOut
// The elastic names use the default periods below. An empty name means
// linear; any other unknown name also gives linear, with a log line.
#include <string_view>

namespace engine::tween {

using Curve = float (*)(float);
using CurveWithParameter = float (*)(float, float);

// Defaults for the curves that take a parameter.
inline constexpr float kElasticPeriod = 0.3f;
inline constexpr float kElasticInOutPeriod = 0.45f;
inline constexpr float kDefaultRate = 2.0f;

float linear(float t);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);

float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);

float quartIn(float t);
float quartOut(float t);
float quartInOut(float t);

float quintIn(float t);
float quintOut(float t);
float quintInOut(float t);

float expoIn(float t);
float expoOut(float t);
float expoInOut(float t);

float circIn(float t);
float circOut(float t);
float circInOut(float t);

// Overshoots by the classic 1.70158 (about 10 %).
float backIn(float t);
float backOut(float t);
float backInOut(float t);

float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

// A decaying spring; period is the length of one swing in units of t.
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

// Power curves: t^rate, its mirror, and the two joined at 0.5.
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);

// The curve a timeline names (see the list above); linear when unknown.
Curve byName(std::string_view name);

} // namespace engine::tween
