/*
 * Runs particle systems in a scene and checks how many particles live, where they are, how they
 * look and what gets drawn. Each test describes an effect with EmitterFile, writes it out, loads
 * it through ParticleSystem::create and lets frames() run at 60 a second before asking for counts
 * or a ParticleView. Expected values are worked out from the birth rate, maxParticles divided by
 * the lifespan, so a change to the frame step or to EmitterFile's defaults shifts many of them.
 */
#include "engine/particles/ParticleSystem.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/particles/EmitterFile.h"
#include "tests/support/SceneRenderFixture.h"

using effecttest::EmitterFile;
using engine::Color4B;
using engine::Color4F;
using engine::Node;
using engine::ParticleSystem;
using engine::RefPtr;
using engine::Vec2;

namespace {

// Frames run without a renderer until a test attaches one: a texture
// cannot load before.
class ParticleSystemTest : public testsupport::SceneRenderFixture {
protected:
    // Chosen in the constructor because googletest runs SetUp after it, so the choice is already
    // in place by then.
    ParticleSystemTest() { rendererUse = RendererUse::Later; }

    // Creates the system from a file written now and adds it to the scene.
    ParticleSystem* add(const EmitterFile& file, Node* parent = nullptr)
    {
        write("effect.plist", file.xml());
        ParticleSystem* system = ParticleSystem::create("effect.plist");
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot
        // stand in a function that returns one. Callers get the null and stop with their own
        // ASSERT_TRUE.
        EXPECT_TRUE(system);
        if (system)
            (parent ? parent : scene())->addChild(system);
        return system;
    }
};

TEST_F(ParticleSystemTest, EmitsMaxParticlesOverOneLifespan)
{
    // 60 particles over a 2 s life is 30 a second: one every other frame,
    // and none dies before 2 s.
    ParticleSystem* system = add(EmitterFile().set("maxParticles", 60).set("particleLifespan", 2));
    ASSERT_TRUE(system);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 30.0f);
    struct Case {
        int frame;
        size_t count;
    };
    // Frames already run. Cases give absolute frame numbers, so the step from 3 to 30 runs 27
    // more.
    int done = 0;
    // Births fall on the even frames, so the count is half the frame number rounded down: 59 at
    // frame 119.
    for (Case c : {Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{30, 15}, Case{60, 30}, Case{119, 59}}) {
        frames(c.frame - done);
        done = c.frame;
        EXPECT_EQ(system->getParticleCount(), c.count) << "after frame " << c.frame;
    }
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleSystemTest, EndlessSystemKeepsItsPopulation)
{
    // 30 particles over 0.5 s is 60 a second, one a frame, and each lives 30 frames. Ten seconds
    // ask for some 600 births out of room for 30, so the places of dead particles must be used
    // again.
    ParticleSystem* system = add(EmitterFile().set("maxParticles", 30).set("particleLifespan", 0.5));
    ASSERT_TRUE(system);
    for (int second = 0; second < 10; ++second) {
        frames(60);
        EXPECT_TRUE(system->isActive());
        // Births and deaths balance: full, or one short between the two.
        EXPECT_GE(system->getParticleCount(), 29u) << "second " << second;
        EXPECT_LE(system->getParticleCount(), 30u);
    }
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
}

TEST_F(ParticleSystemTest, FinishedSystemLeavesItsParentOnlyWhenAskedTo)
{
    // 80 a second for 0.5 s; each particle lives 0.25 s. The last ones are
    // born on frame 30 and die on frame 45.
    struct Case {
        const char* name;
        bool autoRemove;
        bool endlessThenStopped;
        size_t childrenAtEnd;
    };
    const Case cases[] = {
        {"finite, auto-remove", true, false, 0},
        {"finite, kept", false, false, 1},
        {"endless, stopped, auto-remove", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes out the system of the case before; the one that is kept would otherwise make the
        // counts of children one too high.
        scene()->removeAllChildren();
        EmitterFile file;
        file.set("maxParticles", 20).set("particleLifespan", 0.25).set("duration", c.endlessThenStopped ? -1 : 0.5);
        ParticleSystem* system = add(file);
        ASSERT_TRUE(system);
        // Auto-remove makes the parent let go of the system, yet its particle count is read after
        // that. This reference keeps the object alive for those reads.
        RefPtr<ParticleSystem> keep(system);
        system->setAutoRemoveOnFinish(c.autoRemove);

        frames(29);
        EXPECT_TRUE(system->isActive());
        frames(1);
        if (c.endlessThenStopped) {
            EXPECT_TRUE(system->isActive());
            system->stopSystem();
        }
        EXPECT_FALSE(system->isActive());
        EXPECT_GT(system->getParticleCount(), 0u) << "live particles play out their lives";
        // Frame 44, one before the last death: the system is inactive but still a child, since
        // removal has to wait for the live particles.
        frames(14);
        EXPECT_EQ(scene()->getChildrenCount(), 1u);
        EXPECT_GT(system->getParticleCount(), 0u);
        frames(1);
        EXPECT_EQ(system->getParticleCount(), 0u);
        EXPECT_EQ(scene()->getChildrenCount(), c.childrenAtEnd);
        frames(60);
        EXPECT_EQ(system->getParticleCount(), 0u) << "a finished system emits no more";
    }
}

TEST_F(ParticleSystemTest, ResetStartsAFinishedSystemAgain)
{
    ParticleSystem* system = add(EmitterFile().set("maxParticles", 20).set("particleLifespan", 0.25).set("duration", 0.5));
    ASSERT_TRUE(system);
    // Emission takes 30 frames and the last particle 15 more, so everything is over by frame 45,
    // well before 90.
    frames(90);
    ASSERT_FALSE(system->isActive());
    ASSERT_EQ(system->getParticleCount(), 0u);
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    // 30 frames after the reset are again the full 0.5 s. Particles born in the last 0.25 s are
    // still alive then.
    frames(30);
    EXPECT_FALSE(system->isActive()) << "the duration counts again from the reset";
    EXPECT_GT(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, ColourSizeAndSpinGoFromStartToEndOverLife)
{
    // 10 a second: the first particle is born on frame 6 and lives 1 s.
    struct Case {
        const char* name;
        double finishSize;
        float sizeAtHalf;
    };
    // Halfway from 10 to 30 is 20. A finish size of -1 is a marker and not a size to shrink
    // towards: mixing it in would give 4.5 at half life instead of 10.
    for (Case c : {Case{"growing", 30, 20}, Case{"finish -1 keeps the start size", -1, 10}}) {
        SCOPED_TRACE(c.name);
        scene()->removeAllChildren();
        EmitterFile file;
        file.set("startParticleSize", 10).set("finishParticleSize", c.finishSize);
        file.set("startColorRed", 1).set("startColorGreen", 0).set("startColorBlue", 0).set("startColorAlpha", 1);
        file.set("finishColorRed", 0).set("finishColorGreen", 0).set("finishColorBlue", 1).set("finishColorAlpha", 0);
        file.set("rotationStart", 0).set("rotationEnd", 90);
        ParticleSystem* system = add(file);
        ASSERT_TRUE(system);

        frames(6);
        ASSERT_EQ(system->getParticleCount(), 1u);
        ParticleSystem::ParticleView born = system->getParticle(0);
        EXPECT_FLOAT_EQ(born.size, 10);
        EXPECT_EQ(born.colour, Color4F(1, 0, 0, 1));
        EXPECT_FLOAT_EQ(born.spin, 0);

        // Half of the 1 s life. Five more particles have been born meanwhile, but none has died,
        // so index 0 still means the first one.
        frames(30);
        ParticleSystem::ParticleView half = system->getParticle(0);
        EXPECT_NEAR(half.age, 0.5f, 1e-4f);
        EXPECT_NEAR(half.size, c.sizeAtHalf, 1e-3f);
        EXPECT_NEAR(half.colour.r, 0.5f, 1e-3f);
        EXPECT_NEAR(half.colour.g, 0.0f, 1e-3f);
        EXPECT_NEAR(half.colour.b, 0.5f, 1e-3f);
        EXPECT_NEAR(half.colour.a, 0.5f, 1e-3f);
        EXPECT_NEAR(half.spin, 45.0f, 1e-2f);

        frames(15);
        ParticleSystem::ParticleView late = system->getParticle(0);
        EXPECT_NEAR(late.colour.a, 0.25f, 1e-3f);
        EXPECT_NEAR(late.colour.b, 0.75f, 1e-3f);
    }
}

TEST_F(ParticleSystemTest, GravityModeMovesWithSpeedAndGravity)
{
    // Thrown up at 60 points/s against a gravity of 120 points/s^2; the
    // particle that is half a second old is back near its start height.
    ParticleSystem* system =
        add(EmitterFile().set("angle", 90).set("speed", 60).set("gravityy", -120).set("maxParticles", 1));
    ASSERT_TRUE(system);
    // One particle over a 1 s life is one birth a second, so the first birth comes on frame 60 and
    // the loop starts at age 0.
    frames(60);
    ASSERT_EQ(system->getParticleCount(), 1u);
    // Ages 0, 1/6 and 1/3 s. At 1/6 s the curve gives 10 - 1.67 = 8.33 points; the drift at 1/3 s
    // is about 120 / 3 / 60 / 2 = 0.33, inside the tolerance of 1.
    for (int step = 0; step < 3; ++step) {
        ParticleSystem::ParticleView p = system->getParticle(0);
        float t = p.age;
        EXPECT_NEAR(p.position.x, 0.0f, 1e-3f);
        // Stepping in frames strays from the exact curve by about g*t*dt/2.
        EXPECT_NEAR(p.position.y, 60 * t - 60 * t * t, 1.0f) << "age " << t;
        frames(10);
    }
}

TEST_F(ParticleSystemTest, RadiusModeCirclesWhileTheRadiusShrinks)
{
    // From radius 40 to 0 over a 1 s life, turning 90 degrees a second.
    EmitterFile file;
    file.set("emitterType", 1).set("maxRadius", 40).set("minRadius", 0).set("rotatePerSecond", 90);
    // Speed and gravity this large would throw the distances below far off if radius mode used
    // them.
    file.set("angle", 90).set("maxParticles", 1).set("speed", 500).set("gravityy", -1000);
    ParticleSystem* system = add(file);
    ASSERT_TRUE(system);
    frames(60);
    ASSERT_EQ(system->getParticleCount(), 1u);
    ParticleSystem::ParticleView born = system->getParticle(0);
    EXPECT_NEAR(born.position.length(), 40.0f, 1e-3f) << "speed and gravity have no say in radius mode";

    frames(30);
    ParticleSystem::ParticleView half = system->getParticle(0);
    EXPECT_NEAR(half.position.length(), 20.0f, 0.1f);
    // Radians to degrees. Half a second at 90 degrees a second is 45. The difference is not
    // wrapped to one turn.
    float turned = (half.position.angle() - born.position.angle()) * 180.0f / std::numbers::pi_v<float>;
    EXPECT_NEAR(turned, 45.0f, 0.1f) << "positive turns counter-clockwise";
}

TEST_F(ParticleSystemTest, SameSeedSameParticles)
{
    EmitterFile file;
    file.set("maxParticles", 50).set("particleLifespanVariance", 0.5).set("startParticleSizeVariance", 5);
    file.set("speed", 40).set("speedVariance", 20).set("angleVariance", 180);
    file.set("startColorVarianceGreen", 0.5).set("sourcePositionVariancex", 10);
    // Seeding comes before anything that may draw a random number; a draw between the seed and the
    // births would shift the sequence for the run. The views are copied out because the next run
    // removes the system.
    auto run = [&](uint64_t seed) {
        engine::Random::getInstance().seed(seed);
        scene()->removeAllChildren();
        ParticleSystem* system = add(file);
        // About 25 births, 50 a second for half a second, and with a shortest life of 0.5 s hardly
        // any can die before the read.
        frames(30);
        std::vector<ParticleSystem::ParticleView> views;
        for (size_t i = 0; i < system->getParticleCount(); ++i)
            views.push_back(system->getParticle(i));
        return views;
    };
    auto same = [](const std::vector<ParticleSystem::ParticleView>& a,
                   const std::vector<ParticleSystem::ParticleView>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].position != b[i].position || a[i].size != b[i].size || !(a[i].colour == b[i].colour) ||
                a[i].life != b[i].life)
                return false;
        return true;
    };
    std::vector<ParticleSystem::ParticleView> first = run(7);
    ASSERT_GE(first.size(), 10u);
    EXPECT_TRUE(same(first, run(7)));
    EXPECT_FALSE(same(first, run(8)));

    // The ranges below would also hold if the variance were ignored and each size were 4, so one
    // size must differ from the first.
    bool sizesDiffer = false;
    for (const auto& p : first) {
        EXPECT_GE(p.size, 4 - 5.0f);
        EXPECT_LE(p.size, 4 + 5.0f);
        EXPECT_GE(p.life, 0.5f);
        EXPECT_LE(p.life, 1.5f);
        EXPECT_GE(p.colour.g, 0.5f) << "variance around 1, clamped to 1";
        sizesDiffer |= p.size != first[0].size;
    }
    EXPECT_TRUE(sizesDiffer);
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhatParticlesFollow)
{
    struct Case {
        const char* name;
        ParticleSystem::PositionType type;
        Vec2 shift; // of a born particle's world position
    };
    // Free particles stay put in the world, relative ones go along with the parent but not with
    // the emitter, grouped ones with both.
    const Case cases[] = {
        {"free", ParticleSystem::PositionType::Free, {0, 0}},
        {"relative", ParticleSystem::PositionType::Relative, {0, 7}},
        {"grouped", ParticleSystem::PositionType::Grouped, {5, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene()->removeAllChildren();
        // The scale of 2 makes a move inside the holder count double in the world, so mixing up
        // the two spaces shows: 100 + 2 * 10 = 120.
        Node* holder = Node::create();
        holder->setPosition(100, 100);
        holder->setScale(2);
        scene()->addChild(holder);
        ParticleSystem* system = add(EmitterFile().set("maxParticles", 1), holder);
        ASSERT_TRUE(system);
        system->setPositionType(c.type);
        system->setPosition(10, 0);
        frames(60);
        ASSERT_EQ(system->getParticleCount(), 1u);
        // Particle positions are in the system's own space. Since the node itself moves between
        // the two readings, only world positions can be compared. No frame runs in between, so the
        // shift comes from the nodes alone.
        Vec2 before = system->convertToWorldSpace(system->getParticle(0).position);
        EXPECT_NEAR(before.x, 120, 1e-3f);
        EXPECT_NEAR(before.y, 100, 1e-3f);

        // The emitter moves 2.5 in its parent (5 in the world), the parent 7.
        system->setPosition(12.5f, 0);
        holder->setPosition(100, 107);
        Vec2 after = system->convertToWorldSpace(system->getParticle(0).position);
        EXPECT_NEAR(after.x - before.x, c.shift.x, 1e-3f);
        EXPECT_NEAR(after.y - before.y, c.shift.y, 1e-3f);
    }
}

TEST_F(ParticleSystemTest, MissingFileGivesNoSystem)
{
    EXPECT_EQ(ParticleSystem::create("nowhere.plist"), nullptr);
    EXPECT_TRUE(logs.contains("nowhere.plist"));
    write("empty.plist", "<plist><dict></dict></plist>");
    EXPECT_EQ(ParticleSystem::create("empty.plist"), nullptr);
    write("broken.plist", "<plist><dict><key>maxParticles</key>");
    EXPECT_EQ(ParticleSystem::create("broken.plist"), nullptr);
    // Nor is there a picture to ask for ahead.
    for (const char* file : {"nowhere.plist", "empty.plist", "broken.plist"})
        EXPECT_EQ(ParticleSystem::getPictureFile(file), "") << file;
}

TEST_F(ParticleSystemTest, TextureIsTakenFromBesideTheFileFirst)
{
    attachRenderer();
    engine::FileUtils::getInstance().addSearchPath("common");
    // dot.png exists twice, blue on the search path and red beside the effect, and only.png just
    // on the search path. The colour read back tells which file was used.
    writePicture("common/dot.png", 2, 2, Color4B(0, 0, 255, 255));
    writePicture("fx/dot.png", 2, 2, Color4B(255, 0, 0, 255));
    writePicture("common/only.png", 2, 2, Color4B(0, 255, 0, 255));
    struct Case {
        const char* texture;
        Color4B expected;
    };
    for (Case c : {Case{"dot.png", Color4B(255, 0, 0, 255)}, Case{"only.png", Color4B(0, 255, 0, 255)}}) {
        SCOPED_TRACE(c.texture);
        write("fx/spark.plist", EmitterFile().set("textureFileName", std::string(c.texture)).xml());
        // Asked for ahead by the name the file gives, the emitter finds the
        // very picture decoded instead of loading it in the frame.
        engine::TextureCache& cache = renderer->getTextureCache();
        cache.removeAllTextures();
        cache.prefetch({ParticleSystem::getPictureFile("fx/spark.plist")});
        EXPECT_EQ(cache.finishPrefetch(), 1u);
        // The count is taken after the prefetch has finished; if create then looked the picture up
        // under another name, it would decode again and the count would rise.
        const uint64_t decodes = cache.getDecodeCount();
        RefPtr<ParticleSystem> system = ParticleSystem::create("fx/spark.plist");
        ASSERT_TRUE(system);
        ASSERT_TRUE(system->getTexture());
        EXPECT_EQ(cache.getDecodeCount(), decodes);
        RefPtr<engine::Image> pixels = renderer->readTexture(*system->getTexture());
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->getPixel(0, 0), c.expected);
    }

    logs.clear();
    write("fx/lost.plist", EmitterFile().set("textureFileName", std::string("lost.png")).xml());
    EXPECT_EQ(ParticleSystem::getPictureFile("fx/lost.plist"), "lost.png") << "the name, for the cache to report";
    write("fx/out.plist", EmitterFile().set("textureFileName", std::string("../../etc/passwd")).xml());
    EXPECT_EQ(ParticleSystem::getPictureFile("fx/out.plist"), "");
    RefPtr<ParticleSystem> system = ParticleSystem::create("fx/lost.plist");
    ASSERT_TRUE(system) << "a missing picture does not cost the effect";
    EXPECT_FALSE(system->getTexture());
    EXPECT_TRUE(logs.contains("lost.png"));
}

TEST_F(ParticleSystemTest, DrawsEveryParticleInOneCallWhereItIs)
{
    attachRenderer();
    // Eight particles standing still, 6 points wide, half-transparent green
    // with additive blending (770 / 1), at (20, 30) of the picture.
    EmitterFile file;
    // 8 over 2 s is one birth every 15 frames. The eighth comes on frame 120 and the first would
    // die on 135, so all eight are alive when drawn.
    file.set("maxParticles", 8).set("particleLifespan", 2).set("startParticleSize", 6);
    file.set("startColorRed", 0).set("startColorBlue", 0).set("startColorAlpha", 0.5);
    file.set("finishColorRed", 0).set("finishColorBlue", 0).set("finishColorAlpha", 0.5);
    file.set("blendFuncDestination", 1);
    ParticleSystem* system = add(file);
    ASSERT_TRUE(system);
    EXPECT_EQ(system->getBlendFunc(), engine::BlendFunc::ADDITIVE);
    system->setPosition(20, 30);
    frames(120);
    ASSERT_EQ(system->getParticleCount(), 8u);

    // Into a target whose background the particles add up on.
    RefPtr<engine::Texture> target = engine::Texture::createRenderTarget(*renderer, 64, 64);
    ASSERT_TRUE(target);
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    ASSERT_TRUE(renderer->beginTarget(target.get(), Color4B(0, 0, 0, 255)));
    int callsBefore = renderer->getFrameStats().drawCalls;
    int trianglesBefore = renderer->getFrameStats().triangles;
    // Visited directly instead of through the scene, which leaves this system as the only thing
    // drawn between the two readings of the counters.
    system->visit(*renderer, scene()->getNodeToWorldTransform());
    renderer->endTarget();
    EXPECT_EQ(renderer->getFrameStats().drawCalls - callsBefore, 1);
    EXPECT_EQ(renderer->getFrameStats().triangles - trianglesBefore, 16);
    renderer->endFrame();

    RefPtr<engine::Image> image = target->readToImage();
    ASSERT_TRUE(image);
    // Rows of an image run from the top: engine y 30 is row 33.
    EXPECT_EQ(image->getPixel(20, 33), Color4B(0, 255, 0, 255)) << "eight halves add up to full green";
    // A square of 6 around (20, 30) covers columns 17 to 22 and rows 31 to 36, so column 25 and
    // row 40 lie outside.
    EXPECT_EQ(image->getPixel(25, 33), Color4B(0, 0, 0, 255));
    EXPECT_EQ(image->getPixel(20, 40), Color4B(0, 0, 0, 255));
}

} // namespace
