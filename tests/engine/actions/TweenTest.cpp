/*
 * Checks the easing curves by fixed sample values, by their exact end points and by the symmetry
 * between the in, out and in-out forms. One shared table pairs curves with names; the end-point
 * test and the name-lookup test both walk it, so a curve added there is covered by both. The
 * family test builds its names from a stem and fetches its curves through byName, so it depends on
 * the lookup as well. Log output is captured where a lookup must stay silent or must complain.
 */
#include "engine/actions/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/LogCapture.h"

namespace {

using namespace engine;

// The name is both the failure label and the key given to byName, so it must be spelled exactly as
// byName knows it. Names with a parenthesis are labels only.
struct Named {
    const char* name;
    tween::Curve curve;
};

// Every curve under its timeline name; the elastic ones with default periods.
const std::vector<Named>& allCurves()
{
    // Built on the first call and shared by reference after that. The lambdas fix the second
    // argument, because a Curve is called with the time alone.
    static const std::vector<Named> curves = {
        {"linear", tween::linear},
        {"sineIn", tween::sineIn}, {"sineOut", tween::sineOut}, {"sineInOut", tween::sineInOut},
        {"quadIn", tween::quadIn}, {"quadOut", tween::quadOut}, {"quadInOut", tween::quadInOut},
        {"cubicIn", tween::cubicIn}, {"cubicOut", tween::cubicOut}, {"cubicInOut", tween::cubicInOut},
        {"quartIn", tween::quartIn}, {"quartOut", tween::quartOut}, {"quartInOut", tween::quartInOut},
        {"quintIn", tween::quintIn}, {"quintOut", tween::quintOut}, {"quintInOut", tween::quintInOut},
        {"expoIn", tween::expoIn}, {"expoOut", tween::expoOut}, {"expoInOut", tween::expoInOut},
        {"circIn", tween::circIn}, {"circOut", tween::circOut}, {"circInOut", tween::circInOut},
        {"backIn", tween::backIn}, {"backOut", tween::backOut}, {"backInOut", tween::backInOut},
        {"bounceIn", tween::bounceIn}, {"bounceOut", tween::bounceOut}, {"bounceInOut", tween::bounceInOut},
        {"elasticIn", [](float t) { return tween::elasticIn(t, tween::kElasticPeriod); }},
        {"elasticOut", [](float t) { return tween::elasticOut(t, tween::kElasticPeriod); }},
        {"elasticInOut", [](float t) { return tween::elasticInOut(t, tween::kElasticInOutPeriod); }},
        {"easeIn(3)", [](float t) { return tween::easeIn(t, 3); }},
        {"easeOut(3)", [](float t) { return tween::easeOut(t, 3); }},
        {"easeInOut(3)", [](float t) { return tween::easeInOut(t, 3); }},
    };
    return curves;
}

TEST(TweenTest, CurvesHaveTheirTextbookValues)
{
    // Worked out by hand from the classic easing equations.
    struct Case {
        const char* name;
        // Already the curve's result: the curve runs while the table is being filled, not in the
        // loop below.
        float value;
        float expected;
    };
    // Two rows traced: quadInOut(0.75) is 1 - 2 * 0.25 * 0.25 = 0.875, and bounceOut(0.2) is
    // 7.5625 * 0.04 = 0.3025. For easeOut the rate acts as a root, so 0.25 at rate 2 gives 0.5.
    const Case cases[] = {
        {"linear", tween::linear(0.3f), 0.3f},
        {"sineIn", tween::sineIn(0.5f), 0.29289322f},
        {"sineOut", tween::sineOut(0.5f), 0.70710678f},
        {"sineInOut", tween::sineInOut(0.25f), 0.14644661f},
        {"quadIn", tween::quadIn(0.5f), 0.25f},
        {"quadOut", tween::quadOut(0.5f), 0.75f},
        {"quadInOut", tween::quadInOut(0.25f), 0.125f},
        {"quadInOut", tween::quadInOut(0.75f), 0.875f},
        {"cubicIn", tween::cubicIn(0.5f), 0.125f},
        {"cubicOut", tween::cubicOut(0.5f), 0.875f},
        {"cubicInOut", tween::cubicInOut(0.25f), 0.0625f},
        {"quartIn", tween::quartIn(0.5f), 0.0625f},
        {"quartInOut", tween::quartInOut(0.25f), 0.03125f},
        {"quintOut", tween::quintOut(0.5f), 0.96875f},
        {"quintInOut", tween::quintInOut(0.25f), 0.015625f},
        {"expoIn", tween::expoIn(0.5f), 0.03125f},
        {"expoOut", tween::expoOut(0.5f), 0.96875f},
        {"expoInOut", tween::expoInOut(0.25f), 0.015625f},
        {"circIn", tween::circIn(0.5f), 0.13397460f},
        {"circOut", tween::circOut(0.5f), 0.86602540f},
        {"backIn", tween::backIn(0.5f), -0.0876975f},
        {"backOut", tween::backOut(0.5f), 1.0876975f},
        {"backInOut", tween::backInOut(0.25f), -0.0996818f},
        {"bounceOut", tween::bounceOut(0.5f), 0.765625f},
        {"bounceOut", tween::bounceOut(0.2f), 0.3025f},
        {"bounceIn", tween::bounceIn(0.5f), 0.234375f},
        {"elasticOut", tween::elasticOut(0.5f, 0.3f), 1.015625f},
        {"elasticIn", tween::elasticIn(0.5f, 0.3f), -0.015625f},
        {"easeIn", tween::easeIn(0.5f, 3), 0.125f},
        {"easeOut", tween::easeOut(0.25f, 2), 0.5f},
        {"easeInOut", tween::easeInOut(0.25f, 2), 0.125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.value, c.expected, 1e-6f) << c.name;
}

TEST(TweenTest, EveryCurveStartsAtZeroAndEndsExactlyAtOne)
{
    // Exact, so eased actions land on their end values.
    for (const Named& n : allCurves()) {
        // No tolerance here: the plain exponential 2^(10(t - 1)) is about 0.001 at zero, so a
        // curve built on it has to treat its ends apart to pass.
        EXPECT_EQ(n.curve(0.0f), 0.0f) << n.name;
        EXPECT_EQ(n.curve(1.0f), 1.0f) << n.name;
    }
}

TEST(TweenTest, OutCurvesMirrorInCurvesAndInOutCurvesJoinBothHalves)
{
    struct Family {
        std::string name;
        // Whether the in-out curve is the in curve itself, squeezed into the
        // first half (back and elastic use a wider swing for in-out).
        bool inOutReusesIn;
    };
    // Stems only; the suffixes In, Out and InOut are added below to form the lookup names.
    const Family families[] = {{"sine", true}, {"quad", true},  {"cubic", true},   {"quart", true},
                               {"quint", true}, {"expo", true}, {"circ", true},    {"bounce", true},
                               {"back", false}, {"elastic", false}};
    for (const Family& family : families) {
        // An unknown name comes back as linear, which satisfies all the relations below, so a new
        // stem must be a real one for its row to test anything.
        tween::Curve in = tween::byName(family.name + "In");
        tween::Curve out = tween::byName(family.name + "Out");
        tween::Curve inOut = tween::byName(family.name + "InOut");
        // Two samples lie below the middle and two above it, so both halves of an in-out curve are
        // evaluated.
        for (float t : {0.1f, 0.3f, 0.62f, 0.9f}) {
            // The out curve is the in curve turned by half a turn: for quad at 0.3, both sides are
            // 1 - 0.7 * 0.7 = 0.51.
            EXPECT_NEAR(out(t), 1.0f - in(1.0f - t), 1e-5f) << family.name << " at " << t;
            EXPECT_NEAR(inOut(t), 1.0f - inOut(1.0f - t), 1e-5f) << family.name << " in-out at " << t;
        }
        EXPECT_NEAR(inOut(0.5f), 0.5f, 1e-6f) << family.name;
        if (family.inOutReusesIn) {
            // Half the time range and half the height: for quad, in(0.4) / 2 = 0.16 / 2 = 0.08,
            // which is also inOut(0.2).
            EXPECT_NEAR(inOut(0.2f), in(0.4f) / 2, 1e-6f) << family.name;
        }
    }
}

TEST(TweenTest, TimelineNamesFindTheirCurves)
{
    testsupport::LogCapture capture;
    for (const Named& n : allCurves()) {
        if (std::string(n.name).find('(') != std::string::npos)
            continue; // the rate curves have no timeline name
        // Compared by sampled results rather than as curves, since the elastic entries of the
        // table are lambdas of their own.
        tween::Curve found = tween::byName(n.name);
        for (float t : {0.2f, 0.5f, 0.7f})
            EXPECT_EQ(found(t), n.curve(t)) << n.name;
    }
    // Asserted before the empty name is tried, so a failure here can only come from the listed
    // names.
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(tween::byName(""), tween::linear);
    EXPECT_TRUE(capture.lines().empty()) << "an empty name is plain linear";
}

TEST(TweenTest, AnUnknownNameGivesLinearAndSaysSo)
{
    testsupport::LogCapture capture;
    EXPECT_EQ(tween::byName("wobbleOut"), tween::linear);
    // The warning must carry the name that was asked for, so a typo in a timeline can be traced.
    EXPECT_TRUE(capture.contains("wobbleOut"));
    // Names are exact: the wrong case is unknown too.
    EXPECT_EQ(tween::byName("BackOut"), tween::linear);
    EXPECT_TRUE(capture.contains("BackOut"));
}

} // namespace
