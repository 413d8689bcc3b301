#pragma once
// Touches and back keys that the program makes up itself (scripts, the
// monkey) reach the game the way a finger does: the desktop host's
// stand-ins (the grown-up check, the interstitial, the banner strip) see
// them first and keep what lands on them. Without a host they go straight
// to the engine.
#include <set>

#include "engine/base/Vec2.h"

namespace desktop {

class DesktopHost;

class InputRouter {
public:
    explicit InputRouter(DesktopHost* host = nullptr) : host_(host) {}

    void touchBegan(int id, const engine::Vec2& at);
    void touchMoved(int id, const engine::Vec2& at);
    void touchEnded(int id, const engine::Vec2& at);
    void backPressed();
    void backReleased();
    // The back key, pressed and released.
    void backKey();

    // The router of the running program; without one (tests of the driver
    // on a bare engine) a router with no host.
    static InputRouter& current();
    static void setCurrent(InputRouter* router);

private:
    DesktopHost* host_;
    // Touches the host took when they began: their moves and ends are its.
    std::set<int> hostTouches_;
    // The host took the back key that is down.
    bool hostBack_ = false;
};

} // namespace desktop
