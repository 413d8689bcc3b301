#pragma once
// The desktop host: plays the part of the phone's platform for the game.
// The engine comes up through the start-up the phone's library uses too
// (GameRuntime: the window or an offscreen one, the assets and the data
// folder, the stored settings); around it the desktop puts its stand-in of
// the phone's host, creates the application object and runs the frame
// loop, turning the mouse into one finger and Escape/Backspace into the
// back key.
//
// Headless runs step fixed frames of 1/60 s, so they repeat exactly; in a
// window the loop follows the wall clock.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "desktop/CommandLine.h"

class PromotionServer;

namespace engine {
class Application;
class FrameStatsFile;
class Renderer;
} // namespace engine

namespace desktop {

class DesktopHost;
class InputRouter;

class DesktopApp {
public:
    // Makes the application object once the window, files and host are up;
    // it may wire itself to the program (host callbacks, script probes).
    using ApplicationFactory = std::function<std::unique_ptr<engine::Application>(DesktopApp& app)>;
    // Called once per frame before the frame runs; returns false to stop
    // with the exit code it set (scripts use it).
    using FrameHook = std::function<bool(int& exitCode)>;

    DesktopApp(Options options, ApplicationFactory factory);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Runs until the window closes, the frame count is reached or a hook
    // stops it; returns the process exit code.
    int run();

    void setFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }
    // Runs at teardown after the application object is gone and before the
    // engine's services are (in the order added).
    void addTeardownStep(std::function<void()> step) { teardownSteps_.push_back(std::move(step)); }
    // The phone's host as played by the desktop; made when the run starts
    // (before the application), null outside run().
    DesktopHost* getHost() const { return host_.get(); }
    // Ends the run after the current frame (the host's onExit).
    void requestQuit() { quitRequested_ = true; }
    engine::Renderer* getRenderer() const { return runtime_.getRenderer(); }
    const Options& getOptions() const { return options_; }

    // Where the generated assets are: next to the program, or the
    // PANFEAST_ASSETS environment variable.
    static std::string findAssetRoot();
    // The user's data folder for the game (XDG data home).
    static std::string defaultDataDir();
    // Where the sample promotion server's content is: next to the program,
    // or the PANFEAST_PROMOTION_CONTENT environment variable.
    static std::string findPromotionContent();
    // The in-process sample server; null with --promo-url or --offline.
    PromotionServer* getPromotionServer() const { return promotionServer_.get(); }

private:
    bool setUp();
    void tearDown();
    // Returns false when the window was closed.
    bool pumpEvents();
    void runFrame(float dt);
    bool writeShot(const std::string& path);
    // Points the game's promotion requests at --promo-url, at a sample
    // server of our own, or nowhere (--offline).
    void setUpPromotion();

    Options options_;
    ApplicationFactory factory_;
    FrameHook frameHook_;
    std::vector<std::function<void()>> teardownSteps_;
    // The engine and the application, started as on the phone.
    GameRuntime runtime_;
    std::unique_ptr<DesktopHost> host_;
    std::unique_ptr<InputRouter> input_;
    std::unique_ptr<engine::FrameStatsFile> frameStats_;
    std::unique_ptr<PromotionServer> promotionServer_;
    bool quitRequested_ = false;
    bool mouseDown_ = false;
    bool minimized_ = false;
};

} // namespace desktop
