#include "desktop/AutoplayScript.h"

namespace desktop {

namespace {

// A first run opens on the consent dialog.
constexpr const char* kConsent = R"(# The privacy policy: agree.
wait 1
expect scene 0
tap di/agree
wait 0.5
)";

// With --shots, the runner takes a picture of every scene the game shows
// and one at the end.
constexpr const char* kPlay = R"(# The logo, then the home screen: press start.
expect scene 1
wait 6
expect scene 2
wait 1
tap start
# Make dough, behind the curtain; the stand-in interstitial closes itself.
wait 3
expect scene 4
wait 3.5
)";

} // namespace

std::string autoplayScript(bool consentPending)
{
    return std::string(consentPending ? kConsent : "") + kPlay;
}

} // namespace desktop
