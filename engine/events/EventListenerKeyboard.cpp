/*
 * Creates the listener without handlers; checkAvailable stays false until one is set.
 */
#include "engine/events/EventListenerKeyboard.h"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create()
{
    return createAutoreleased<EventListenerKeyboard>();
}

} // namespace engine
