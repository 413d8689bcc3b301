#pragma once
// The script --autoplay runs: the game played through by itself, in the
// automation language of docs/automation.md, as a child who does the right
// thing. It is compiled into the program so that it always matches the
// scenes of this build; extend it as scenes are added.
#include <string>

namespace desktop {

// The whole script; a first run (no consent stored yet) starts by agreeing
// to the privacy policy.
std::string autoplayScript(bool consentPending);

} // namespace desktop
