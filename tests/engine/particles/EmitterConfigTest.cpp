/*
 * Feeds dictionaries of emitter settings to readFrom and checks the fields, the derived emission
 * rate and the log lines that result. Hand-written dictionaries cover both emitter types, the
 * blend pairs and values that have to be repaired or refused. The last test builds its dictionary
 * instead: visitSettings walks the settings with DistinctValues to fill it, readFrom loads it, and
 * a second walk with ExpectWritten compares each field with what was stored under its key. That
 * walk must come after readFrom, and both visitors must offer the same set of methods.
 */
#include "engine/particles/EmitterConfig.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/particles/ParticleFileFormat.h"
#include "tests/support/LogCapture.h"

using engine::BlendFunc;
using engine::EmitterConfig;
using engine::Value;
using engine::ValueMap;

namespace {

TEST(EmitterConfigTest, ReadsBothEmitterTypes)
{
    // The long spelling tangentialAccelerationVariance is used here and tangentialAccelVariance in
    // the last test; both have to reach tangentialAccelVar.
    ValueMap gravity = {{"emitterType", Value(0)}, {"maxParticles", Value(50)}, {"particleLifespan", Value(2.0)},
                        {"gravityx", Value(3.0)}, {"gravityy", Value(-9.5)}, {"radialAccelVariance", Value(4.0)},
                        {"tangentialAccelerationVariance", Value(6.0)}, {"startColorVarianceBlue", Value(0.25)},
                        {"finishColorAlpha", Value(0.5)}, {"textureFileName", Value("spark.png")}};
    EmitterConfig g;
    ASSERT_TRUE(g.readFrom(gravity, "gravity"));
    EXPECT_EQ(g.mode, EmitterConfig::Mode::Gravity);
    EXPECT_EQ(g.maxParticles, 50);
    // The rate is maxParticles over the lifespan: 50 / 2.0 = 25 a second here, and 12 / 0.5 = 24
    // for the radius emitter below.
    EXPECT_FLOAT_EQ(g.emissionRate(), 25.0f);
    EXPECT_EQ(g.duration, EmitterConfig::kEndless) << "no duration: endless";
    EXPECT_FLOAT_EQ(g.gravity.x, 3.0f);
    EXPECT_FLOAT_EQ(g.gravity.y, -9.5f);
    EXPECT_FLOAT_EQ(g.radialAccelVar, 4.0f);
    EXPECT_FLOAT_EQ(g.tangentialAccelVar, 6.0f);
    EXPECT_FLOAT_EQ(g.startColorVar.b, 0.25f);
    EXPECT_FLOAT_EQ(g.endColor.a, 0.5f);
    EXPECT_EQ(g.endSize, EmitterConfig::kSameAsStart) << "no finish size: keep the start size";
    EXPECT_EQ(g.textureFileName, "spark.png");

    // Design tools write numbers as text or reals; both read.
    ValueMap radius = {{"emitterType", Value("1")}, {"maxParticles", Value(12.0)}, {"particleLifespan", Value("0.5")},
                       {"maxRadius", Value(80.0)}, {"maxRadiusVariance", Value(5.0)}, {"minRadius", Value(10.0)},
                       {"rotatePerSecond", Value(-30.0)}, {"duration", Value(1.5)}};
    EmitterConfig r;
    ASSERT_TRUE(r.readFrom(radius, "radius"));
    EXPECT_EQ(r.mode, EmitterConfig::Mode::Radius);
    EXPECT_EQ(r.maxParticles, 12);
    EXPECT_FLOAT_EQ(r.emissionRate(), 24.0f);
    EXPECT_FLOAT_EQ(r.duration, 1.5f);
    EXPECT_FLOAT_EQ(r.startRadius, 80.0f);
    EXPECT_FLOAT_EQ(r.startRadiusVar, 5.0f);
    EXPECT_FLOAT_EQ(r.endRadius, 10.0f);
    EXPECT_FLOAT_EQ(r.rotatePerSecond, -30.0f);
}

TEST(EmitterConfigTest, BlendNumbersMapToBlendModes)
{
    struct Case {
        int src, dst;
        BlendFunc expected;
        bool logged;
    };
    // The last row shows that one unknown number discards the whole pair: 1 is a valid destination
    // in the second row, yet 12345 with 1 gives NORMAL.
    const Case cases[] = {
        {770, 771, BlendFunc::NORMAL, false},
        {770, 1, BlendFunc::ADDITIVE, false},
        {1, 771, BlendFunc::PREMULTIPLIED, false},
        {774, 0, BlendFunc{BlendFunc::DST_COLOR, BlendFunc::ZERO}, false},
        {12345, 1, BlendFunc::NORMAL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.src) + "/" + std::to_string(c.dst));
        // A fresh capture for each row, so a line logged for one pair cannot count for the next.
        testsupport::LogCapture logs;
        EmitterConfig config;
        // With no maxParticles or lifespan given, the read must still succeed, and the first four
        // rows also require that it logs nothing.
        ASSERT_TRUE(config.readFrom({{"blendFuncSource", Value(c.src)}, {"blendFuncDestination", Value(c.dst)}}, "f"));
        EXPECT_EQ(config.blendFunc, c.expected);
        EXPECT_EQ(!logs.lines().empty(), c.logged);
    }
}

TEST(EmitterConfigTest, BadValuesAreFixedWithALogLine)
{
    // NaN makes every ordered comparison false, so a plain below-minimum or above-maximum test
    // would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        ValueMap dict;
        const char* logged;
        bool (*check)(const EmitterConfig&);
    };
    // Repairs differ by setting. Counts are clamped, -5 to 0 and 5e6 to the cap, while a speed of
    // 1e30 becomes 0. A NaN lifespan becomes 1, so the rate is 5 / 1 = 5, but a lifespan of 0
    // gives rate 0 instead of a division by zero.
    const Case cases[] = {
        {"unknown type", {{"emitterType", Value(7)}}, "emitterType",
         [](const EmitterConfig& c) { return c.mode == EmitterConfig::Mode::Gravity; }},
        {"negative count", {{"maxParticles", Value(-5)}}, "maxParticles",
         [](const EmitterConfig& c) { return c.maxParticles == 0; }},
        {"huge count", {{"maxParticles", Value(5e6)}}, "maxParticles",
         [](const EmitterConfig& c) { return c.maxParticles == EmitterConfig::kMaxParticlesCap; }},
        {"lifespan not a number", {{"maxParticles", Value(5)}, {"particleLifespan", Value(nan)}}, "particleLifespan",
         [](const EmitterConfig& c) { return c.life == 1.0f && c.emissionRate() == 5.0f; }},
        {"no lifespan", {{"maxParticles", Value(5)}, {"particleLifespan", Value(0)}}, "nothing will be emitted",
         [](const EmitterConfig& c) { return c.emissionRate() == 0.0f; }},
        {"absurd speed", {{"speed", Value(1e30)}}, "speed", [](const EmitterConfig& c) { return c.speed == 0.0f; }},
        {"negative duration", {{"duration", Value(-3.0)}, {"maxParticles", Value(1)}}, nullptr,
         [](const EmitterConfig& c) { return c.duration == EmitterConfig::kEndless; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture logs;
        EmitterConfig config;
        // Bad values are replaced, not refused, so the read still returns true.
        ASSERT_TRUE(config.readFrom(c.dict, "bad.plist"));
        EXPECT_TRUE(c.check(config));
        // A null entry leaves the log unchecked; the negative duration row passes whether or not a
        // line is written.
        if (c.logged) {
            EXPECT_TRUE(logs.contains(c.logged));
            EXPECT_TRUE(logs.contains("bad.plist")) << "the line names the file";
        }
    }

    // An empty dictionary is the one input here that makes readFrom fail, and the log must still
    // name the file.
    testsupport::LogCapture logs;
    EmitterConfig empty;
    EXPECT_FALSE(empty.readFrom({}, "void.plist"));
    EXPECT_TRUE(logs.contains("void.plist"));
}

// The generator writes files from the same key list the reader reads them
// by; two keys wired to one setting, or a setting read from the wrong key,
// would pass unseen through both. Every key gets a value of its own, and
// each must come back from its own setting.
class DistinctValues {
public:
    // Ignores the field and hands out 2, 3, 4 and so on in visiting order. Small whole numbers are
    // exact in a float, so they can be compared with EXPECT_EQ later.
    void number(const char* key, float) { dict[key] = Value(next_++); }
    // Only the first of the two names is stored; storing both would add an entry and upset the
    // count of 50.
    void number(const char* key, const char*, float field) { number(key, field); }
    void count(const char* key, int) { dict[key] = Value(7); }
    // 1 reads as Radius, which differs from the Gravity that an unknown type falls back to.
    void mode(const char* key, EmitterConfig::Mode) { dict[key] = Value(1); }
    // The two factors differ, so a swapped source and destination would show.
    void blend(const char* source, const char* destination, const BlendFunc&)
    {
        dict[source] = Value(int(BlendFunc::DST_COLOR));
        dict[destination] = Value(int(BlendFunc::ONE_MINUS_SRC_COLOR));
    }
    void text(const char* key, const std::string&) { dict[key] = Value("own.png"); }

    ValueMap dict;

private:
    double next_ = 2;
};

class ExpectWritten {
public:
    explicit ExpectWritten(const ValueMap& dict) : dict_(dict) {}
    // The stored number is narrowed to float as well, so both sides have the same precision.
    void number(const char* key, float field) { EXPECT_EQ(field, dict_.at(key).asFloat()) << key; }
    void number(const char* key, const char*, float field) { number(key, field); }
    void count(const char* key, int field) { EXPECT_EQ(field, dict_.at(key).asInt()) << key; }
    void mode(const char* key, EmitterConfig::Mode field) { EXPECT_EQ(int(field), dict_.at(key).asInt()) << key; }
    void blend(const char* source, const char* destination, const BlendFunc& field)
    {
        EXPECT_EQ(int(field.src), dict_.at(source).asInt());
        EXPECT_EQ(int(field.dst), dict_.at(destination).asInt());
    }
    void text(const char* key, const std::string& field) { EXPECT_EQ(field, dict_.at(key).asString()) << key; }

private:
    // Held by reference, so the dictionary must outlive this visitor.
    const ValueMap& dict_;
};

TEST(EmitterConfigTest, EveryKeyOfTheFormatReachesASettingOfItsOwn)
{
    const EmitterConfig defaults;
    DistinctValues values;
    // Only the keys matter in this walk, not the default values. Two settings sharing a key would
    // overwrite one entry and leave 49.
    engine::particlefile::visitSettings(defaults, values);
    // The keys of the format's table (docs/scene-format.md, section 9) that
    // the engine reads.
    ASSERT_EQ(values.dict.size(), 50u);

    testsupport::LogCapture logs;
    EmitterConfig config;
    ASSERT_TRUE(config.readFrom(values.dict, "all.plist"));
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
    ExpectWritten expect(values.dict);
    // If two keys fed one field, it could match only one of their numbers, say 3 but not 2, and
    // the other comparison would fail.
    engine::particlefile::visitSettings(config, expect);
    // These checks name field and key directly, because a pair crossed in visitSettings itself
    // would agree with itself in both walks.
    EXPECT_EQ(config.mode, EmitterConfig::Mode::Radius);
    EXPECT_EQ(config.startColorVar.a, values.dict.at("startColorVarianceAlpha").asFloat());
    EXPECT_EQ(config.tangentialAccelVar, values.dict.at("tangentialAccelVariance").asFloat());
}

} // namespace
