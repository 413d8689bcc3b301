/*
 * Each update call flips the visible flag whatever the progress value, so a second call undoes the
 * first; a null target is skipped.
 */
#include "engine/actions/ToggleVisibility.h"

#include "engine/scene/Node.h"

namespace engine {

ToggleVisibility* ToggleVisibility::create()
{
    return createAutoreleased<ToggleVisibility>();
}

void ToggleVisibility::update(float)
{
    if (target_)
        target_->setVisible(!target_->isVisible());
}

ToggleVisibility* ToggleVisibility::clone() const
{
    return create();
}

ToggleVisibility* ToggleVisibility::reverse() const
{
    return create();
}

} // namespace engine
