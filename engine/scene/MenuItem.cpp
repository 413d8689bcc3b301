/*
 * Keeps a button's call-back and its pressed and enabled flags, and tests points against its
 * content rectangle. The two flags are independent: disabling an item leaves selected_ as it was.
 */
#include "engine/scene/MenuItem.h"

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"

namespace engine {

MenuItem* MenuItem::create()
{
    return createAutoreleased<MenuItem>();
}

MenuItem* MenuItem::create(Callback callback)
{
    return createAutoreleased<MenuItem>(std::move(callback));
}

bool MenuItem::init()
{
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool MenuItem::init(Callback callback)
{
    init();
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate()
{
    if (!enabled_ || !callback_)
        return;
    // The call-back may remove this item; keep it and the call-back alive
    // until the call returns.
    RefPtr<MenuItem> keep(this);
    // A copy, because the call-back may use setCallback() on this item and so replace the stored
    // function while it runs.
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected()
{
    selected_ = true;
}

void MenuItem::unselected()
{
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled)
{
    enabled_ = enabled;
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const
{
    const Size& size = getContentSize();
    // Written as a negated test so that a NaN size is refused too.
    if (!(size.width > 0 && size.height > 0))
        return false;
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

} // namespace engine
