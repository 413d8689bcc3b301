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
# Fetching the ingredients: each onto its own outline on the tray.
wait 3
expect scene 7
wait 3.5
drag tool>you wupin>you 0.5
wait 0.4
drag tool>yan wupin>yan 0.5
wait 0.4
drag tool>yangcong wupin>yangcong 0.5
wait 0.4
drag tool>fanqie wupin>fanqie 0.5
wait 0.4
drag tool>shui wupin>shui 0.5
wait 1
tap bar_next
wait 3
expect scene 8
)";

// Boiling the noodles: each utensil onto the pot as it arrives, the gas on
// and off, the second seasoning.
constexpr const char* kCook = R"(# The stove.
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

// Scene 9 has no view yet: Next leads on from its empty stage.
constexpr const char* kSauceStage = R"(# On past the sauce.
wait 2
tap bar_next
wait 3
expect scene 10
)";

// A well-mixed number from the seed, so neighbouring seeds choose apart.
uint64_t mix(uint64_t z)
{
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Saucing the noodles: the broth, then a topping and a seasoning that the
// seed chooses.
std::string useSauce(uint64_t seed)
{
    const uint64_t z = mix(seed);
    const std::string topping = std::to_string(1 + z % kToppings);
    const std::string seasoning = std::to_string(1 + (z >> 16) % kSeasonings);
    return "# Saucing: the broth, topping " + topping + ", seasoning " + seasoning + R"(.
wait 0.2
drag tool1>tang panzi 0.5
wait 3.6
drag tool2>cai[tag=)" + topping + R"(] panzi 0.5
wait 2.3
drag tool3>tiaoliao_2[tag=)" + seasoning + R"(] panzi 0.5
wait 5.7
tap bar_next
wait 3
expect scene 11
)";
}

} // namespace

std::string autoplayScript(bool consentPending, uint64_t seed)
{
    return std::string(consentPending ? kConsent : "") + kPlay + kCook + kSauceStage + useSauce(seed);
}

} // namespace desktop
