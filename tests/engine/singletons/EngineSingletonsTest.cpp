/*
 * Fills the engine's singletons with state that differs from their defaults, tears them down with
 * EngineSingletons::destroyAll(), then checks that the instances handed out next carry none of it.
 * A node in the running scene records the resource root from its destructor, which shows whether
 * scenes are destroyed before the file finder. The second test calls destroyAll() with nothing set
 * up beforehand, and twice in a row. Because the singletons outlive a single test, the fixture
 * also calls it after each one.
 */
#include "engine/singletons/EngineSingletons.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/files/FileUtils.h"
#include "engine/host/HostBridge.h"
#include "engine/host/HostMethodRegistry.h"
#include "engine/http/HttpClient.h"
#include "engine/scene/BitmapFont.h"
#include "engine/scene/FontCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/settings/Settings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::EngineSingletons;

// A node that notes, as it goes, that it went and what the file finder's
// resource root was at that moment.
class Witness : public engine::Node {
public:
    // Kept outside the node so that the test can still read it once the node is deleted.
    struct Notes {
        bool gone = false;
        std::string rootWhenGone;
    };
    // The notes are not owned and must outlive the node, because the destructor writes through
    // this pointer.
    static Witness* create(Notes* notes)
    {
        Witness* witness = engine::createAutoreleased<Witness>();
        witness->notes_ = notes;
        return witness;
    }
    ~Witness() override
    {
        notes_->gone = true;
        // Had the file finder been reset before the scene, this would give a root other than the
        // test's folder, and the comparison in the test would fail.
        notes_->rootWhenGone = engine::FileUtils::getInstance().getResourceRoot();
    }

private:
    Notes* notes_ = nullptr;
};

// One glyph on one page; the line height tells one parse from the next.
std::string fontText(int lineHeight)
{
    return "info face=\"T\" size=8\n"
           "common lineHeight=" +
           std::to_string(lineHeight) +
           " base=8 scaleW=16 scaleH=16 pages=1\n"
           "page id=0 file=\"t.png\"\n"
           "chars count=1\n"
           "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0\n";
}

class EngineSingletonsTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has left the test body early, and before the folder and the log
    // capture are destroyed.
    void TearDown() override { EngineSingletons::destroyAll(); }

    testsupport::LogCapture logs;
    testsupport::TempFolder folder{"pf-singletons"};
};

// The ASSERTs before destroyAll() prove that the state was really there, so that an empty or
// default answer afterwards means something.
TEST_F(EngineSingletonsTest, EverySingletonStartsAfreshAfterwards)
{
    // Every engine singleton, away from its defaults.
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(folder.path().string());
    // With this path, the bare name "t.fnt" is found as fonts/t.fnt under the root.
    files.addSearchPath("fonts");
    folder.write("fonts/t.fnt", fontText(10));
    engine::BitmapFont* font = engine::BitmapFont::getOrLoad("t.fnt");
    ASSERT_NE(font, nullptr) << (logs.lines().empty() ? "no log" : logs.lines().back());
    ASSERT_EQ(font->getLineHeight(), 10);

    const std::vector<TTF_Font*>& chain =
        engine::FontCache::getInstance().getChain(engine::FontCache::kDefaultFontFile, 12);
    ASSERT_FALSE(chain.empty());
    // After destroyAll() this pointer serves only as a lookup key and must not be dereferenced.
    const TTF_Font* opened = chain.front();
    ASSERT_FALSE(engine::FontCache::getInstance().getFontFile(opened).empty());

    engine::Settings::getInstance().setIntegerForKey("achievementNum", 3);
    engine::AudioEngine::getInstance().setBackend(std::make_unique<engine::RecordingAudioBackend>());
    engine::AudioEngine::getInstance().setEffectsVolume(0.25f);
    engine::AudioEngine::getInstance().playEffect("missing.mp3");
    engine::HttpClient::getInstance().setTimeouts(std::chrono::milliseconds(5), std::chrono::milliseconds(6));
    engine::HostBridge::setCurrent(std::make_shared<engine::HostMethodRegistry>());
    engine::Random::getInstance().seed(99);
    // Drawing a number as well as seeding moves the generator on, so both the seed and the
    // position in the sequence have to be reset.
    engine::Random::getInstance().randomInt(0, 1000);

    Witness::Notes notes;
    engine::Director& director = engine::Director::getInstance();
    director.setOpenGLView(engine::GLView::createWithFrameSize("test", {100, 200}));
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(Witness::create(&notes));
    director.runWithScene(scene);
    director.advance(0.1);
    engine::Node::create(); // still in the pool
    // Without something in the pool here, the size of 0 expected below would prove nothing.
    ASSERT_GT(engine::AutoreleasePool::getInstance().size(), 0u);

    EngineSingletons::destroyAll();

    // The scene went first, while the files were still there for it.
    EXPECT_TRUE(notes.gone);
    EXPECT_EQ(notes.rootWhenGone, folder.path().string());
    // Must come before the getInstance() call below, which creates a new director.
    EXPECT_EQ(engine::Director::existingInstance(), nullptr);
    EXPECT_EQ(engine::AutoreleasePool::getInstance().size(), 0u);
    EXPECT_EQ(engine::HostBridge::current(), nullptr);

    engine::Director& fresh = engine::Director::getInstance();
    EXPECT_EQ(fresh.getRunningScene(), nullptr);
    EXPECT_EQ(fresh.getOpenGLView(), nullptr);
    EXPECT_EQ(fresh.getTotalFrames(), 0u);

    EXPECT_NE(engine::FileUtils::getInstance().getResourceRoot(), folder.path().string());
    EXPECT_TRUE(engine::FileUtils::getInstance().getSearchPaths().empty());
    EXPECT_FALSE(engine::Settings::getInstance().hasKey("achievementNum"));
    EXPECT_EQ(engine::AudioEngine::getInstance().getEffectsVolume(), 1.0f);
    EXPECT_TRUE(engine::AudioEngine::getInstance().getPlayJournal().empty());
    EXPECT_EQ(engine::HttpClient::getInstance().getConnectTimeout(), engine::HttpClient::DEFAULT_CONNECT_TIMEOUT);
    EXPECT_EQ(engine::HttpClient::getInstance().getTotalTimeout(), engine::HttpClient::DEFAULT_TOTAL_TIMEOUT);

    // The font caches forgot what they held: the system font is not theirs
    // any more, and the bitmap font is read from its file again.
    EXPECT_EQ(engine::FontCache::getInstance().getFontFile(opened), "");
    // The new file finder has lost the root and the search path, so both are set again. The file
    // now says 14, so a font left over in the cache would give itself away with 10.
    engine::FileUtils::getInstance().setResourceRoot(folder.path().string());
    engine::FileUtils::getInstance().addSearchPath("fonts");
    folder.write("fonts/t.fnt", fontText(14));
    engine::BitmapFont* again = engine::BitmapFont::getOrLoad("t.fnt");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getLineHeight(), 14);

    // The random source draws the sequence of a new one.
    engine::Random unseeded;
    std::vector<int> want, got;
    for (int i = 0; i < 5; ++i) {
        // The two generators are separate objects, so taking turns does not disturb either
        // sequence. Five draws from a range this wide make a chance match with the sequence seeded
        // by 99 very unlikely.
        want.push_back(unseeded.randomInt(0, 1000000));
        got.push_back(engine::Random::getInstance().randomInt(0, 1000000));
    }
    EXPECT_EQ(got, want);
}

// The second call meets only what the first one left, and TearDown adds a third.
TEST_F(EngineSingletonsTest, LeavesNoDirectorBehindAndMayRunTwice)
{
    EngineSingletons::destroyAll();
    EngineSingletons::destroyAll();
    EXPECT_EQ(engine::Director::existingInstance(), nullptr);
    EXPECT_EQ(engine::HostBridge::current(), nullptr);
    EXPECT_EQ(engine::AutoreleasePool::getInstance().size(), 0u);
}

} // namespace
