/*
 * Brings the engine and the game up in a fixed order and takes them down in reverse. openEngine
 * starts the content check on a worker and opens the window, the data folder and the settings;
 * createGame waits for the check's answer, and launch takes ownership of the application it
 * returns. step then drives the frames. close, which the destructor also calls, ends the
 * application, then the game's singletons, then the engine.
 */
#include "app/GameRuntime.h"

#include <chrono>
#include <future>
#include <optional>

#include "app/AppLauncher.h"
#include "app/GameSingletons.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/files/ContentCheck.h"
#include "engine/files/FileUtils.h"
#include "engine/http/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/settings/Settings.h"
#include "engine/singletons/EngineSingletons.h"

namespace {

// The content check runs on a worker from the moment the engine opens, while
// the window and the renderer come up (the longest part of start-up); the
// game's creation waits for its answer.
struct EarlyCheck {
    // The folder the check was started on; createGame compares it before trusting the result.
    std::string folder;
    std::future<engine::ContentCheck::Result> result;
};

// One check for the whole process, which lets the static createGame reach what openEngine started.
EarlyCheck& earlyCheck()
{
    static EarlyCheck check;
    return check;
}

void dropEarlyCheck()
{
    EarlyCheck& early = earlyCheck();
    // A future is valid only while a started check has not been collected. Waiting here means no
    // worker is still reading files when the record is replaced.
    if (early.result.valid())
        early.result.wait();
    early = EarlyCheck{};
}

} // namespace

GameRuntime::GameRuntime() = default;

GameRuntime::~GameRuntime()
{
    close();
}

bool GameRuntime::openEngine(const Config& config)
{
    if (engineOpen_) {
        engine::log("start-up: the engine is open already");
        return false;
    }
    // Set before any step that can fail, so that close also takes down an engine that opened only
    // halfway.
    engineOpen_ = true;
    // A given seed repeats the same random sequence; without one the clock supplies it.
    engine::Random::getInstance().seed(
        config.seed ? *config.seed
                    : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

    auto& files = engine::FileUtils::getInstance();
    files.setResourceRoot(config.contentDir);
    dropEarlyCheck();
    earlyCheck().folder = files.getResourceRoot();
    // The async policy forces a real thread; the default could put the check off until get.
    // std::async keeps its own copy of the folder.
    earlyCheck().result = std::async(std::launch::async, engine::ContentCheck::verify, files.getResourceRoot());

    renderer_ = config.headless ? engine::Renderer::createHeadless(config.width, config.height)
                                : engine::Renderer::createWindowed(config.title, config.width, config.height);
    if (!renderer_) {
        engine::log("start-up: could not open the %s", config.headless ? "offscreen window" : "window");
        return false;
    }

    // Must come before the settings open, because their file lives in the writable path set here.
    if (!files.setWritablePath(config.dataDir)) {
        engine::log("start-up: cannot use the data folder %s", config.dataDir.c_str());
        return false;
    }
    engine::Settings::getInstance().open(files.getWritablePath() + engine::Settings::kFileName);

    const engine::Size window(static_cast<float>(config.width), static_cast<float>(config.height));
    engine::GLView::setDefaultFrameSize(window);
    engine::GLView::setDefaultSafeAreaInsets(config.notch, 0, 0, 0);
    // The director gets a plain pointer while renderer_ keeps ownership, so the renderer has to
    // outlive the director's use of it.
    engine::Director::getInstance().setRenderer(renderer_.get());
    return true;
}

std::unique_ptr<engine::Application> GameRuntime::createGame()
{
    // A damaged or incomplete installation would show screens with pieces
    // missing (no start button, no Next): refuse to start instead.
    const std::string& content = engine::FileUtils::getInstance().getResourceRoot();
    std::optional<engine::ContentCheck::Result> ahead;
    // get empties the future, so an early result serves one call; a later createGame runs the
    // check itself.
    if (EarlyCheck& early = earlyCheck(); early.result.valid()) {
        engine::ContentCheck::Result result = early.result.get();
        // A result for another folder says nothing about this one and is dropped, which leads to a
        // fresh check below.
        if (early.folder == content)
            ahead = std::move(result);
    }
    engine::ContentCheck::Result check = ahead ? std::move(*ahead) : engine::ContentCheck::verify(content);
    if (!check.ok()) {
        engine::log("pan-feast: cannot start: in %s, %s; rebuild the game or reinstall its content", content.c_str(),
                    check.summary().c_str());
        return nullptr;
    }
    // The launcher makes the application and gives it up at once, so the caller is its only owner.
    AppLauncher::onNativeInit();
    return AppLauncher::takeApplication();
}

void GameRuntime::destroyGame()
{
    GameSingletons::destroyAll();
}

bool GameRuntime::launch(std::unique_ptr<engine::Application> application)
{
    if (!application) {
        engine::log("start-up: no application to run");
        return false;
    }
    if (application_) {
        engine::log("start-up: an application runs already");
        return false;
    }
    // Held before launching, and released again if the launch is refused, so a later launch is not
    // turned away as a second application.
    application_ = std::move(application);
    application_->initGLContextAttrs();
    if (!application_->applicationDidFinishLaunching()) {
        engine::log("start-up: the application refused to launch");
        application_.reset();
        return false;
    }
    return true;
}

void GameRuntime::step(float dt)
{
    engine::HttpClient::getInstance().poll();
    engine::Director::getInstance().mainLoop(dt);
}

void GameRuntime::enterBackground()
{
    if (application_)
        application_->applicationDidEnterBackground();
}

void GameRuntime::enterForeground()
{
    if (application_)
        application_->applicationWillEnterForeground();
}

void GameRuntime::closeApplication()
{
    application_.reset();
}

void GameRuntime::closeEngine()
{
    if (!engineOpen_)
        return;
    engineOpen_ = false;
    // The worker finishes before the engine's singletons are destroyed.
    dropEarlyCheck();
    engine::EngineSingletons::destroyAll();
    // Last: the director's scene held textures of it.
    renderer_.reset();
}

void GameRuntime::close()
{
    // The game's singletons are shared by the process, so a runtime that never opened an engine,
    // or has already closed it, must leave them alone. This makes a second close harmless, such as
    // the destructor's after an explicit one.
    const bool hadEngine = engineOpen_;
    closeApplication();
    if (hadEngine)
        destroyGame();
    closeEngine();
}
