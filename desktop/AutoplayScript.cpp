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
# Each ingredient onto the bowl, then its held copy tapped to pour.
drag mianfen wan>wan 0.5
wait 0.5
tap mianfen_wan
wait 2.5
drag suda wan>wan 0.5
wait 0.5
tap suda_wan
wait 2.5
drag jidan wan>wan 0.5
wait 0.5
tap jidan_wan
wait 1.5
drag niunai wan>wan 0.5
wait 0.5
tap niunai_wan
wait 2.5
drag shui wan>wan 0.5
wait 0.5
tap shui_wan
wait 2.5
drag jiaoban wan>wan 0.5
wait 0.5
tap jiaoban_wan
wait 3
tap bar_next
# Choose the second noodle shape.
wait 3
expect scene 5
tap miantiao>miantiao[tag=2]
wait 2
tap bar_next
# The noodle machine: dough in, switch on, noodles out.
wait 3
expect scene 6
wait 2
drag miantuan miantuan_jiqi 0.5
wait 1
tap jiqi>off
wait 3.5
tap bar_next
wait 3
expect scene 7
)";


// Boiling the noodles: each utensil onto the pot as it arrives, the gas on
// and off, the second seasoning.
constexpr const char* kCook = R"(# On to the stove.
wait 2
tap bar_next
wait 3
expect scene 8
wait 3.5
drag tool1>shui shui 0.5
wait 2.2
tap kaiguan
wait 2.7
drag tool1>mian mian_qian 0.5
wait 2.2
drag tool1>shaozi jiaobanshui 0.5
wait 2.7
drag tool1>you shui 0.5
wait 2.7
drag tool1>yan shui 0.5
wait 3
drag tiaoliao[tag=2] tiaoliao 0.5
wait 4.5
tap kaiguan
wait 1.5
tap bar_next
wait 3
expect scene 9
)";

} // namespace

std::string autoplayScript(bool consentPending)
{
    return std::string(consentPending ? kConsent : "") + kPlay + kCook;
}

} // namespace desktop
