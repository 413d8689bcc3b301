#pragma once
// Brings the engine up around the game, runs it one frame at a time and takes
// it down again: the start-up that the desktop program and the phone's
// library share, so the two start the game the same way.
//
//     GameRuntime runtime;
//     runtime.openEngine(config);                  // window, files, settings
//     (install the host bridge: the game asks the host while it launches)
//     runtime.launch(GameRuntime::createGame());   // content check, launch
//     while (...) runtime.step();                  // one frame of 1/60 s
//     runtime.close();                             // game, then engine
//
// Everything runs on the thread that calls it, which becomes the game-loop
// thread: the host's callbacks must come on it as well. Only the content
// check runs on a worker, from openEngine() on, alongside the window's
// opening; createGame() waits for its answer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Application;
class Renderer;
} // namespace engine

class GameRuntime {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    struct Config {
        // The window in pixels (the game's window units).
        int width = 540;
        int height = 960;
        // An offscreen window (SDL's offscreen driver when video is not
        // running already): nothing is shown, frames still draw.
        bool headless = false;
        std::string title = "Pan Feast";
        // The generated content: scene files, pictures, sounds, content.list.
        std::string contentDir;
        // A folder the game may write: the stored settings live here.
        std::string dataDir;
        // Random numbers repeat with a seed; without one they differ per run.
        std::optional<uint64_t> seed;
        // The top safe-area inset (a notch), in pixels.
        float notch = 0;
    };

    GameRuntime();
    // Closes whatever is still open.
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    // Opens the window and points the file utilities at the content and the
    // data folder, opens the stored settings and hands the director its
    // renderer. False, with a log line, when any of it fails; close() undoes
    // what was done.
    bool openEngine(const Config& config);

    // The game's application object as the native-initialisation entry
    // makes it, once the content folder has been checked against its
    // content list. Null, with one log line naming what is wrong, for a
    // damaged or incomplete installation.
    static std::unique_ptr<engine::Application> createGame();
    // Destroys the game's managers, then the engine's singletons
    // (GameSingletons); runs after the application object is gone.
    static void destroyGame();

    // Launches the application (its GL attributes, then its launch
    // sequence). False, with a log line, for a null application or one that
    // refuses; the application is dropped then.
    bool launch(std::unique_ptr<engine::Application> application);
    bool isLaunched() const { return application_ != nullptr; }

    // One frame: HTTP replies are delivered, then the director runs its
    // frame (actions, scheduled calls, drawing).
    void step(float dt = kFrameSeconds);

    // The app goes to the background and comes back.
    void enterBackground();
    void enterForeground();

    // Drops the application object. The game's managers stay until
    // destroyGame() (or close()).
    void closeApplication();
    // The engine's services and the window. Call after closeApplication()
    // and after whatever else holds scene nodes or scheduled calls.
    void closeEngine();
    // closeApplication(), destroyGame(), closeEngine().
    void close();

    engine::Renderer* getRenderer() const { return renderer_.get(); }
    engine::Application* getApplication() const { return application_.get(); }

private:
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::Application> application_;
    bool engineOpen_ = false;
};
