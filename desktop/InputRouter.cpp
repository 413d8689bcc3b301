/*
 * Decides at the start of each touch or back press whether the host or the engine gets it, and
 * treats the rest of that touch or press accordingly. The set of host touch ids and the back flag
 * carry the choice from call to call.
 */
#include "desktop/InputRouter.h"

#include "desktop/DesktopHost.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"

namespace desktop {

namespace {
InputRouter* running = nullptr;

engine::EventDispatcher& events()
{
    return engine::Director::getInstance().getEventDispatcher();
}
} // namespace

InputRouter& InputRouter::current()
{
    static InputRouter hostless;
    return running ? *running : hostless;
}

void InputRouter::setCurrent(InputRouter* router)
{
    // Kept without ownership: pass null before the router goes.
    running = router;
}

void InputRouter::touchBegan(int id, const engine::Vec2& at)
{
    if (host_ && host_->touchBegan(at)) {
        hostTouches_.insert(id);
        return;
    }
    events().dispatchTouchBegan(id, at);
}

void InputRouter::touchMoved(int id, const engine::Vec2& at)
{
    // Moves of a touch the host holds are dropped; it hears only of the end.
    if (!hostTouches_.contains(id))
        events().dispatchTouchMoved(id, at);
}

void InputRouter::touchEnded(int id, const engine::Vec2& at)
{
    if (hostTouches_.erase(id) > 0) {
        // host_ cannot be null here: only a host that took the touch puts an id in the set.
        host_->touchEnded(at);
        return;
    }
    events().dispatchTouchEnded(id, at);
}

void InputRouter::backPressed()
{
    hostBack_ = host_ && host_->backPressed();
    if (!hostBack_)
        events().dispatchKeyPressed(engine::KeyCode::KEY_BACK);
}

void InputRouter::backReleased()
{
    if (hostBack_) {
        hostBack_ = false;
        return;
    }
    events().dispatchKeyReleased(engine::KeyCode::KEY_BACK);
}

void InputRouter::backKey()
{
    backPressed();
    backReleased();
}

} // namespace desktop
