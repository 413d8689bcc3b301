/*
 * Sets up a fade to zero opacity on top of FadeTo, whose update() does the work, with FadeIn as
 * its opposite.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float duration)
{
    return createAutoreleased<FadeOut>(duration);
}

FadeOut* FadeOut::clone() const
{
    return create(duration_);
}

FadeTo* FadeOut::reverse() const
{
    return FadeIn::create(duration_);
}

} // namespace engine
