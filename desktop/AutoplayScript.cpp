#include "desktop/AutoplayScript.h"

namespace desktop {

const char* autoplayScript()
{
    // With --shots, the runner takes a picture of every scene the game
    // shows and one at the end.
    return R"(# Pan Feast plays itself.
# The opening scene: let it settle, then press start.
wait 2
tap demo_start
wait 2
)";
}

} // namespace desktop
