#pragma once
// The script --autoplay runs: the game played through by itself, in the
// automation language of docs/automation.md, as a child who does the right
// thing. It is compiled into the program so that it always matches the
// scenes of this build; extend it as scenes are added.
#include <cstdint>
#include <string>

namespace desktop {

// The number of toppings and seasonings the saucing shelf offers.
inline constexpr int kToppings = 3;
inline constexpr int kSeasonings = 3;

// The whole script; a first run (no consent stored yet) starts by agreeing
// to the privacy policy. The seed picks the choices a child could make
// either way (the topping and the seasoning), the same for the same seed.
std::string autoplayScript(bool consentPending, uint64_t seed = 1);

} // namespace desktop
