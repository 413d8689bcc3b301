/*
 * Runs the whole life of the game on the thread that enters run: it starts LibraryEntry, loops,
 * and stops it. Each pass empties SDL's event queue into LibraryEntry's input calls, then adds the
 * elapsed time to a debt paid off in whole frames. Since start, the input calls, step and stop all
 * come from this one thread, they meet LibraryEntry's threading rule.
 */
#include "android/SdlMain.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "android/LibraryEntry.h"
#include "engine/base/Log.h"

namespace {
// Never jump more than a few frames (the activity was paused a while).
constexpr double kLongestStep = 4 * GameRuntime::kFrameSeconds;

// Keeps the low 31 bits, so the int is never negative.
int fingerOf(SDL_FingerID id)
{
    return static_cast<int>(id & 0x7fffffff);
}
} // namespace

int SdlMain::run(int argc, char** argv)
{
    // argv[0] is the program name, so two real arguments make argc 3.
    if (argc < 3) {
        engine::log("main: SDL_main needs the content folder and the data folder as arguments");
        return 2;
    }
    // The back key comes to the game instead of ending the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::log("main: SDL video: %s", SDL_GetError());
        return 1;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
        engine::log("main: no display size: %s", SDL_GetError());
        return 1;
    }

    GameRuntime::Config config;
    config.contentDir = argv[1];
    config.dataDir = argv[2];
    config.width = mode.w;
    config.height = mode.h;
    if (!LibraryEntry::start(config))
        return 1;

    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    double owed = 0;
    bool running = true;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
            // The rest of the queue is still handled, and owed frames still run, before the loop
            // ends.
            case SDL_QUIT: running = false; break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const int action = event.type == SDL_FINGERDOWN ? LibraryEntry::kTouchDown
                                   : event.type == SDL_FINGERUP ? LibraryEntry::kTouchUp
                                                                : LibraryEntry::kTouchMove;
                // SDL reports fingers as fractions of the window: 0.5 across a width of 1080 is
                // pixel 540.
                LibraryEntry::touch(action, fingerOf(event.tfinger.fingerId),
                                    event.tfinger.x * static_cast<float>(mode.w),
                                    event.tfinger.y * static_cast<float>(mode.h));
                break;
            }
            case SDL_KEYDOWN:
                // Holding the key down counts as one press.
                if (event.key.keysym.sym == SDLK_AC_BACK && !event.key.repeat)
                    LibraryEntry::back();
                break;
            case SDL_APP_WILLENTERBACKGROUND: LibraryEntry::pause(); break;
            case SDL_APP_DIDENTERFOREGROUND:
                LibraryEntry::resume();
                // Restarts the clock, so time spent in the background is not owed as frames.
                last = SDL_GetPerformanceCounter();
                break;
            default: break;
            }
        }
        const uint64_t now = SDL_GetPerformanceCounter();
        // The remainder carries over: 40 ms owed gives two frames and leaves about 6.7 ms. The cap
        // holds the debt to four frames.
        owed = std::min(owed + static_cast<double>(now - last) / ticksPerSecond, kLongestStep);
        last = now;
        // Fixed steps of 1/60 s, as many as the clock owes.
        int frames = 0;
        for (; owed >= GameRuntime::kFrameSeconds; owed -= GameRuntime::kFrameSeconds)
            ++frames;
        if (frames > 0)
            LibraryEntry::step(frames);
        else
            SDL_Delay(1);
    }
    LibraryEntry::stop();
    return 0;
}
