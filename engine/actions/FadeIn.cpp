/*
 * Sets up a fade to full opacity, leaves the fading to FadeTo, and pairs with FadeOut for
 * reversing.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float duration)
{
    return createAutoreleased<FadeIn>(duration);
}

FadeIn* FadeIn::clone() const
{
    return create(duration_);
}

FadeTo* FadeIn::reverse() const
{
    return FadeOut::create(duration_);
}

} // namespace engine
