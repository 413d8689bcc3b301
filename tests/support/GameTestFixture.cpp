/*
 * Builds and tears down the game's engine around a test. SetUp() creates what outlives a restart,
 * then startEngine() configures the engine singletons; simulateRestart() destroys those and runs
 * startEngine() again, while the folder, host_ and any renderer_ stay with the fixture.
 */
#include "tests/support/GameTestFixture.h"

#include "app/GameSingletons.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/director/GLView.h"
#include "engine/files/FileUtils.h"
#include "engine/host/HostBridge.h"

namespace testsupport {

void GameTestFixture::SetUp()
{
    ASSERT_FALSE(folder_.path().empty());
    // Kept so that TearDown() can put it back for later tests.
    oldDefaultFrame_ = engine::GLView::getDefaultFrameSize();
    host_ = std::make_shared<engine::HostMethodRegistry>();
    // A launch that makes its own view gets the same window.
    engine::GLView::setDefaultFrameSize({kWinWidth, kWinHeight});
    startEngine();
}

void GameTestFixture::TearDown()
{
    // The singletons go first, while the renderer that the director was given as a plain pointer
    // still exists.
    GameSingletons::destroyAll();
    renderer_.reset();
    audio_ = nullptr;
    host_.reset();
    engine::GLView::setDefaultFrameSize(oldDefaultFrame_);
}

bool GameTestFixture::attachRenderer()
{
    // A second call reuses the renderer already made.
    if (!renderer_)
        renderer_ = engine::Renderer::createHeadless(static_cast<int>(kWinWidth), static_cast<int>(kWinHeight));
    director().setRenderer(renderer_.get());
    // Textures need the renderer; frames need not be drawn to test what
    // the game does. Tests that look at pixels call drawScene().
    director().setDrawsFrames(false);
    return renderer_ != nullptr;
}

void GameTestFixture::simulateRestart()
{
    GameSingletons::destroyAll();
    startEngine();
}

void GameTestFixture::startEngine()
{
    engine::Random::getInstance().seed(20240601);

    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(PANFEAST_ASSET_DIR);
    for (const char* path : {"common", "sound", "particle"})
        files.addSearchPath(path);
    ASSERT_TRUE(files.setWritablePath(folder_.path().string()));
    engine::Settings::getInstance().open(settingsPath());

    engine::HostBridge::setCurrent(host_);

    auto backend = std::make_unique<engine::RecordingAudioBackend>();
    // Taken before the move: the audio engine receives ownership of the backend, and audio_ only
    // observes it.
    audio_ = backend.get();
    engine::AudioEngine::getInstance().setBackend(std::move(backend));

    engine::Director& d = director();
    d.setOpenGLView(engine::GLView::createWithFrameSize("panfeastview", {kWinWidth, kWinHeight}));
    d.setAnimationInterval(kFrame);
    // True only on a restart after attachRenderer(); the new director has to be given the renderer
    // again.
    if (renderer_) {
        d.setRenderer(renderer_.get());
        d.setDrawsFrames(false);
    }
}

} // namespace testsupport
