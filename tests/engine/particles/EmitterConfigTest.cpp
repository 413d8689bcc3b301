#include "engine/particles/EmitterConfig.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

using engine::BlendFunc;
using engine::EmitterConfig;
using engine::Value;
using engine::ValueMap;

namespace {

TEST(EmitterConfigTest, ReadsBothEmitterTypes)
{
    ValueMap gravity = {{"emitterType", Value(0)}, {"maxParticles", Value(50)}, {"particleLifespan", Value(2.0)},
                        {"gravityx", Value(3.0)}, {"gravityy", Value(-9.5)}, {"radialAccelVariance", Value(4.0)},
                        {"tangentialAccelerationVariance", Value(6.0)}, {"startColorVarianceBlue", Value(0.25)},
                        {"finishColorAlpha", Value(0.5)}, {"textureFileName", Value("spark.png")}};
    EmitterConfig g;
    ASSERT_TRUE(g.readFrom(gravity, "gravity"));
    EXPECT_EQ(g.mode, EmitterConfig::Mode::Gravity);
    EXPECT_EQ(g.maxParticles, 50);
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
    const Case cases[] = {
        {770, 771, BlendFunc::NORMAL, false},
        {770, 1, BlendFunc::ADDITIVE, false},
        {1, 771, BlendFunc::PREMULTIPLIED, false},
        {774, 0, BlendFunc{BlendFunc::DST_COLOR, BlendFunc::ZERO}, false},
        {12345, 1, BlendFunc::NORMAL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.src) + "/" + std::to_string(c.dst));
        testsupport::LogCapture logs;
        EmitterConfig config;
        ASSERT_TRUE(config.readFrom({{"blendFuncSource", Value(c.src)}, {"blendFuncDestination", Value(c.dst)}}, "f"));
        EXPECT_EQ(config.blendFunc, c.expected);
        EXPECT_EQ(!logs.lines().empty(), c.logged);
    }
}

TEST(EmitterConfigTest, BadValuesAreFixedWithALogLine)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        ValueMap dict;
        const char* logged;
        bool (*check)(const EmitterConfig&);
    };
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
        ASSERT_TRUE(config.readFrom(c.dict, "bad.plist"));
        EXPECT_TRUE(c.check(config));
        if (c.logged) {
            EXPECT_TRUE(logs.contains(c.logged));
            EXPECT_TRUE(logs.contains("bad.plist")) << "the line names the file";
        }
    }

    testsupport::LogCapture logs;
    EmitterConfig empty;
    EXPECT_FALSE(empty.readFrom({}, "void.plist"));
    EXPECT_TRUE(logs.contains("void.plist"));
}

} // namespace
