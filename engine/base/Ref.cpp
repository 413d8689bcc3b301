#include "engine/base/Ref.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace engine {

// Objects normally go through release(), which has expired the handles
// already; this catches one destroyed any other way.
Ref::~Ref()
{
    expireWeakHandles();
}

void Ref::retain()
{
    assert(referenceCount_ > 0);
    ++referenceCount_;
}

void Ref::release()
{
    assert(referenceCount_ > 0);
    if (--referenceCount_ == 0) {
        // Before any destructor runs, so that nothing dying reads us.
        expireWeakHandles();
        delete this;
    }
}

void Ref::expireWeakHandles()
{
    WeakControl* control = weakControl_;
    if (!control)
        return;
    weakControl_ = nullptr;
    control->alive = false;
    if (control->handles == 0)
        delete control;
}

Ref::WeakControl* Ref::WeakControl::of(Ref& object)
{
    if (!object.weakControl_)
        object.weakControl_ = new WeakControl();
    return object.weakControl_;
}

void Ref::WeakControl::dropHandle(WeakControl* control)
{
    assert(control->handles > 0);
    if (--control->handles == 0 && !control->alive)
        delete control;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

} // namespace engine
