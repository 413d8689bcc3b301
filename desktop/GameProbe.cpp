/*
 * Holds one shared probe; resetting assigns in place, so references survive.
 */
#include "desktop/GameProbe.h"

namespace desktop {

GameProbe& GameProbe::current()
{
    static GameProbe probe;
    return probe;
}

void GameProbe::reset()
{
    current() = GameProbe();
}

} // namespace desktop
