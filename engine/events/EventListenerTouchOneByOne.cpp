/*
 * Creates the listener and keeps the list of touch ids it has claimed, which hasClaimed and
 * hasClaimedAny answer from.
 */
#include "engine/events/EventListenerTouchOneByOne.h"

#include <algorithm>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    return createAutoreleased<EventListenerTouchOneByOne>();
}

bool EventListenerTouchOneByOne::hasClaimed(int id) const
{
    return std::find(claimedTouches_.begin(), claimedTouches_.end(), id) != claimedTouches_.end();
}

void EventListenerTouchOneByOne::claim(int id)
{
    // Keeps each id in the list at most once.
    if (!hasClaimed(id))
        claimedTouches_.push_back(id);
}

void EventListenerTouchOneByOne::unclaim(int id)
{
    // An id that is not in the list changes nothing.
    std::erase(claimedTouches_, id);
}

} // namespace engine
