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

// The sauce: every vegetable cut along its lines, then the pan; a picture
// of each half for --shots.
constexpr const char* kSauce = R"(# The first tomato: the leaves off, then four cuts down the lines.
wait 1.5
tap xihongshi>yezi
wait 0.7
press dao
move xihongshi/tishi1>dian1 75 -35
move xihongshi/tishi1>dian5 75 -115 0.4
release
wait 0.9
press dao
move xihongshi/tishi2>dian1 75 -35
move xihongshi/tishi2>dian5 75 -115 0.4
release
wait 0.9
press dao
move xihongshi/tishi3>dian1 75 -35
move xihongshi/tishi3>dian5 75 -115 0.4
release
wait 0.9
snap sauce-cut
press dao
move xihongshi/tishi4>dian1 75 -35
move xihongshi/tishi4>dian5 75 -115 0.4
release
wait 0.9
# The second tomato: the leaves off, then four cuts down the lines.
wait 0.3
tap xihongshi1>yezi
wait 0.7
press dao
move xihongshi1/tishi1>dian1 75 -35
move xihongshi1/tishi1>dian5 75 -115 0.4
release
wait 0.9
press dao
move xihongshi1/tishi2>dian1 75 -35
move xihongshi1/tishi2>dian5 75 -115 0.4
release
wait 0.9
press dao
move xihongshi1/tishi3>dian1 75 -35
move xihongshi1/tishi3>dian5 75 -115 0.4
release
wait 0.9
press dao
move xihongshi1/tishi4>dian1 75 -35
move xihongshi1/tishi4>dian5 75 -115 0.4
release
wait 0.9
# The first onion from the side: both ends off, the middle tapped; then four cuts from above.
wait 0.3
press dao
move yangcongce/tishi1>dian1 115 -75
move yangcongce/tishi1>dian4 35 -75 0.4
release
wait 0.9
press dao
move yangcongce/tishi2>dian1 115 -75
move yangcongce/tishi2>dian4 35 -75 0.4
release
wait 0.9
tap yangcongce>icon2
wait 0.7
press dao
move yangcong/tishi1>dian1 75 -35
move yangcong/tishi1>dian5 75 -115 0.4
release
wait 0.9
press dao
move yangcong/tishi2>dian1 75 -35
move yangcong/tishi2>dian5 75 -115 0.4
release
wait 0.9
press dao
move yangcong/tishi3>dian1 75 -35
move yangcong/tishi3>dian5 75 -115 0.4
release
wait 0.9
press dao
move yangcong/tishi4>dian1 75 -35
move yangcong/tishi4>dian5 75 -115 0.4
release
wait 0.9
# The second onion from the side: both ends off, the middle tapped; then four cuts from above.
wait 0.3
press dao
move yangcongce1/tishi1>dian1 115 -75
move yangcongce1/tishi1>dian4 35 -75 0.4
release
wait 0.9
press dao
move yangcongce1/tishi2>dian1 115 -75
move yangcongce1/tishi2>dian4 35 -75 0.4
release
wait 0.9
tap yangcongce1>icon2
wait 0.7
press dao
move yangcong1/tishi1>dian1 75 -35
move yangcong1/tishi1>dian5 75 -115 0.4
release
wait 0.9
press dao
move yangcong1/tishi2>dian1 75 -35
move yangcong1/tishi2>dian5 75 -115 0.4
release
wait 0.9
press dao
move yangcong1/tishi3>dian1 75 -35
move yangcong1/tishi3>dian5 75 -115 0.4
release
wait 0.9
press dao
move yangcong1/tishi4>dian1 75 -35
move yangcong1/tishi4>dian5 75 -115 0.4
release
wait 0.9
# The pan: the stove on, six things in turn, the stove off.
wait 1.1
tap kaiguan
wait 1.2
drag tool1>you you 0.5
wait 2.7
drag tool1>yangcong yangcong 0.5
wait 1.2
drag tool1>xihongshi xihongshi 0.5
wait 1.2
drag tool1>yan you 0.5
wait 2.2
drag tool1>jiangyou jiangyou 0.5
wait 2.7
drag tool1>shaozi you 0.5
wait 2.2
tap kaiguan
wait 1
snap sauce-pan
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
wait 1.2
drag tool1>tang panzi 0.5
wait 3.6
drag tool2>cai[tag=)" + topping + R"(] panzi 0.5
wait 2.3
drag tool3>tiaoliao_2[tag=)" + seasoning + R"(] panzi 0.5
wait 5.7
snap dish
tap bar_next
wait 3
expect scene 11
)";
}

// The dessert and the table: the seed chooses the cup, its flavour, the
// fruit, the straw, the table cloth, the plate and the knife and fork. The
// strips show their first five icons once they have glided back.
std::string dessertAndTable(uint64_t seed)
{
    const uint64_t z = mix(seed + 11);
    const bool iceCream = z % 2 == 0;
    const std::string cup = iceCream ? "1" : "2";
    const std::string flavour = std::to_string(1 + (z >> 4) % 4);
    const std::string fruit = std::to_string(1 + (z >> 8) % 5);
    const std::string straw = std::to_string(1 + (z >> 12) % 5);
    const std::string plate = std::to_string(1 + (z >> 16) % 5);
    const std::string cutlery = std::to_string(1 + (z >> 20) % 5);
    const int cloths = static_cast<int>((z >> 24) % 8);
    std::string script = "# The dessert: cup " + cup + ", " + (iceCream ? "ice-cream " : "juice ") + flavour +
                         ", fruit " + fruit + ", straw " + straw + R"(.
wait 3.5
tap tool>beizi[tag=)" + cup + R"(]
wait 0.8
tap tool>)" + (iceCream ? "bingjiling" : "guozhi") + "[tag=" + flavour + R"(]
wait 0.8
# The fruit strip scrolled along and back.
press zhuangshi_ui5
move zhuangshi_ui5 -300 0 0.5
release
wait 1
press zhuangshi_ui5
move zhuangshi_ui5 400 0 0.5
release
wait 1.5
tap zhuangshi_ui)" + fruit + R"(
wait 0.8
tap xiguan_ui)" + straw + R"(
wait 1.5
expect visible confim>sure
snap dessert
tap confim>sure
wait 1.5
snap dessert-confirm
tap ui>close
wait 3
expect scene 12
# The table: the cloth stepped on, a plate and a knife and fork.
wait 3.5
)";
    for (int i = 0; i < cloths; ++i)
        script += "tap next\nwait 0.3\n";
    script += "tap pangzi_ui" + plate + "\nwait 1\ntap daocha_ui" + cutlery + R"(
wait 1.5
snap table
tap bar_next
wait 3
expect scene 13
)";
    return script;
}

// Serving: the girl waits; one bite, then the time runs out and she cries;
// once more, every part of the noodles bitten in time, and she is happy.
constexpr const char* kServe = R"(# Serving: the recommendation panel comes in over the table and is
# closed; then the girl eats.
wait 1.5
expect visible cai_view
tap cai_view/btn_close
wait 1
snap show-waiting
tap zui
wait 0.5
tap flag>kou1
wait 1
snap show-eating
wait 8
expect visible again
snap show-tears
tap again
wait 0.5
tap zui
wait 0.5
tap flag>kou1
wait 0.4
tap flag>kou2
wait 0.4
tap flag>kou3
wait 0.4
tap flag>kou4
wait 0.4
tap flag>kou5
wait 0.4
tap flag>kou6
wait 1
expect visible again
snap show-happy
)";

} // namespace

std::string autoplayScript(bool consentPending, uint64_t seed)
{
    return std::string(consentPending ? kConsent : "") + kPlay + kCook + kSauce + useSauce(seed) +
           dessertAndTable(seed) + kServe;
}

} // namespace desktop
