#include "engine/actions/RemoveSelf.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    return createAutoreleased<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup)
{
    cleanup_ = cleanup;
    return true;
}

void RemoveSelf::update(float)
{
    if (!target_)
        return;
    // Clean-up releases this action; stay alive until we have returned.
    RefPtr<RemoveSelf> keepAlive(this);
    target_->removeFromParentAndCleanup(cleanup_);
}

RemoveSelf* RemoveSelf::clone() const
{
    return create(cleanup_);
}

} // namespace engine
