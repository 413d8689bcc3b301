#include "desktop/DesktopApp.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/GameRuntime.h"
#include "desktop/DesktopHost.h"
#include "desktop/GameProbe.h"
#include "desktop/InputRouter.h"
#include "desktop/PicturesFolder.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/FrameStatsFile.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTexture.h"
#include "host/PromotionAddress.h"
#include "promotion-server/PromotionServer.h"

namespace desktop {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
// A headless run with nothing to do still shows something, then stops.
constexpr int64_t kDefaultHeadlessFrames = 600;
constexpr int kMouseFinger = 0;
// Blocks from this size up get their own mapping (see setUp).
constexpr int kMmapThresholdBytes = 256 * 1024;

std::string executableDir()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : path.parent_path().string();
}
} // namespace

DesktopApp::DesktopApp(Options options, ApplicationFactory factory)
    : options_(std::move(options)), factory_(std::move(factory))
{
}

DesktopApp::~DesktopApp()
{
    tearDown();
}

std::string DesktopApp::findAssetRoot()
{
    if (const char* fromEnvironment = std::getenv("PANFEAST_ASSETS"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return executableDir() + "/assets";
}

std::string DesktopApp::defaultDataDir()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/pan-feast";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/pan-feast";
    return executableDir() + "/data";
}

std::string DesktopApp::findPromotionContent()
{
    if (const char* fromEnvironment = std::getenv("PANFEAST_PROMOTION_CONTENT"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return executableDir() + "/promotion-content";
}

void DesktopApp::setUpPromotion()
{
    if (options_.offline) {
        PromotionAddress::set("");
        engine::log("promotion: offline, no server");
        return;
    }
    if (!options_.promoUrl.empty()) {
        PromotionAddress::set(options_.promoUrl);
        engine::log("promotion: server %s", PromotionAddress::get().c_str());
        return;
    }
    promotionServer_ = std::make_unique<PromotionServer>();
    std::string error;
    if (!promotionServer_->start(findPromotionContent(), 0, error)) {
        // The game plays on without one, as it would with no network.
        engine::log("promotion: no sample server (%s), playing offline", error.c_str());
        promotionServer_.reset();
        PromotionAddress::set("");
        return;
    }
    PromotionAddress::set(promotionServer_->getBaseUrl());
    engine::log("promotion: sample server on %s", PromotionAddress::get().c_str());
}

bool DesktopApp::setUp()
{
#if defined(__GLIBC__)
    // Pictures, photographs and the software rasteriser's textures are
    // megabytes each and come and go with every scene. glibc's default
    // raises its mmap threshold each time such a block is freed, after
    // which they are carved from the heap, which then stays as large as
    // its busiest moment: fixing the threshold gives them back on free.
    mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
    // Each thread that allocates would otherwise get an arena of its own
    // (the picture decoders, the rasteriser's threads, the server), each
    // keeping its freed memory; two are plenty for this program.
    mallopt(M_ARENA_MAX, 2);
#endif
    setUpPromotion();

    GameRuntime::Config config;
    config.width = options_.width;
    config.height = options_.height;
    config.headless = options_.headless;
    config.contentDir = findAssetRoot();
    config.dataDir = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    config.seed = options_.seed;
    config.notch = static_cast<float>(options_.notch);
    if (!runtime_.openEngine(config))
        return false;

    // Headless runs hear nothing, so they open the dummy sound driver unless
    // one is asked for; either way the device opens while the game starts.
    if (options_.headless && !std::getenv("SDL_AUDIODRIVER"))
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    engine::AudioEngine::getInstance().openInBackground();
    auto& director = engine::Director::getInstance();

    // The host first: the game asks it for things while it launches.
    DesktopHost::Config host;
    host.window = engine::Size(static_cast<float>(options_.width), static_cast<float>(options_.height));
    host.dataDir = engine::FileUtils::getInstance().getWritablePath();
    // Pictures go to the user's pictures folder, or beside the data of a run
    // that was given its own data folder.
    if (options_.dataDir.empty())
        host.picturesDir = PicturesFolder::userPicturesDir(nullptr);
    if (const char* mail = std::getenv(DesktopHost::kMailProgramVariable); mail && *mail)
        host.mailProgram = mail;
    host.appList = options_.appList;
    host.headless = options_.headless;
    host.quit = [this] { requestQuit(); };
    host.seed = static_cast<uint32_t>(options_.seed ? *options_.seed : SDL_GetPerformanceCounter());
    host_ = std::make_unique<DesktopHost>(std::move(host));
    host_->install();
    input_ = std::make_unique<InputRouter>(host_.get());
    InputRouter::setCurrent(input_.get());
    // The host's stand-ins are drawn over the game; a full-window one hides it.
    director.setOverlayNode(host_->getOverlay());

    if (!runtime_.launch(factory_(*this)))
        return false;
    host_->start();
    // The game turns the statistics off as it launches; the option wins.
    if (options_.displayStats)
        director.setDisplayStats(true);
    if (options_.drawWhole)
        director.setTrimCovered(false);
    if (!options_.frameStatsFile.empty()) {
        frameStats_ = std::make_unique<engine::FrameStatsFile>();
        if (!frameStats_->open(options_.frameStatsFile))
            return false;
        director.setFrameObserver([this](const engine::Director::FrameReport& report) {
            const GameProbe& probe = GameProbe::current();
            frameStats_->write(report, probe.currentScene ? std::to_string(probe.currentScene()) : "-");
        });
    }
    return true;
}

void DesktopApp::tearDown()
{
    runtime_.closeApplication();
    for (auto& step : teardownSteps_)
        step();
    teardownSteps_.clear();
    if (engine::Director* director = engine::Director::existingInstance()) {
        director->setOverlayDrawer(nullptr);
        director->setOverlayNode(nullptr);
        director->setFrameObserver(nullptr);
    }
    if (frameStats_)
        frameStats_->close();
    frameStats_.reset();
    InputRouter::setCurrent(nullptr);
    input_.reset();
    host_.reset();
    runtime_.closeEngine();
    promotionServer_.reset();
}

bool DesktopApp::pumpEvents()
{
    auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
    const float height = static_cast<float>(options_.height);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (host_ && host_->filterEvent(event))
            continue;
        switch (event.type) {
        case SDL_QUIT: return false;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                mouseDown_ = true;
                dispatcher.dispatchTouchBegan(
                    kMouseFinger, {static_cast<float>(event.button.x), height - static_cast<float>(event.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_)
                dispatcher.dispatchTouchMoved(
                    kMouseFinger, {static_cast<float>(event.motion.x), height - static_cast<float>(event.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                dispatcher.dispatchTouchEnded(
                    kMouseFinger, {static_cast<float>(event.button.x), height - static_cast<float>(event.button.y)});
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode key = event.key.keysym.sym;
            if ((key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) && !event.key.repeat) {
                if (event.type == SDL_KEYDOWN)
                    dispatcher.dispatchKeyPressed(engine::KeyCode::KEY_BACK);
                else
                    dispatcher.dispatchKeyReleased(engine::KeyCode::KEY_BACK);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized_) {
                minimized_ = true;
                runtime_.enterBackground();
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED && minimized_) {
                minimized_ = false;
                runtime_.enterForeground();
            }
            break;
        default: break;
        }
    }
    return true;
}

void DesktopApp::runFrame(float dt)
{
    runtime_.step(dt);
}

bool DesktopApp::writeShot(const std::string& path)
{
    engine::RefPtr<engine::Image> frame = runtime_.getRenderer()->takeCapturedFrame();
    if (!frame || !frame->saveToPNG(path)) {
        engine::log("desktop: could not write the screenshot %s", path.c_str());
        return false;
    }
    return true;
}

int DesktopApp::run()
{
    if (!setUp())
        return 1;

    int64_t frameLimit = options_.frames;
    if (options_.headless && frameLimit == 0 && !frameHook_) {
        frameLimit = kDefaultHeadlessFrames;
        engine::log("desktop: headless without --frames, running %lld frames", static_cast<long long>(frameLimit));
    }

    int exitCode = 0;
    uint64_t last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    for (int64_t frame = 1;; ++frame) {
        engine::Director::getInstance().noteFrameStart();
        if (!pumpEvents())
            break;
        if (frameHook_ && !frameHook_(exitCode))
            break;
        const bool lastFrame = frameLimit > 0 && frame == frameLimit;
        if (options_.drawEvery > 1)
            engine::Director::getInstance().setDrawsFrames(lastFrame || frame % options_.drawEvery == 0);
        if (lastFrame && !options_.shotFile.empty())
            runtime_.getRenderer()->requestFrameCapture();

        double dt = kFrameSeconds;
        if (!options_.headless) {
            // Follow the wall clock, but never jump more than a few frames
            // (a debugger pause or a dragged window).
            uint64_t now = SDL_GetPerformanceCounter();
            dt = std::min(static_cast<double>(now - last) / ticksPerSecond, 4 * kFrameSeconds);
            last = now;
        }
        runFrame(static_cast<float>(dt));
        if (options_.headless) {
            // A headless run keeps game time only: a picture being written
            // in the background is finished within its frame, so what waits
            // for it comes on the same frame in every run.
            engine::RenderTexture::waitForBackgroundWrites();
        }

        if (lastFrame) {
            if (!options_.shotFile.empty() && !writeShot(options_.shotFile))
                exitCode = 1;
            break;
        }
        if (quitRequested_)
            break;
        if (!options_.headless) {
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / ticksPerSecond;
            if (spent < kFrameSeconds)
                SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
        }
    }
    tearDown();
    return exitCode;
}

} // namespace desktop
