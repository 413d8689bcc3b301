#pragma once
// The script --autoplay runs: the game played through by itself, in the
// automation language of docs/automation.md. It is compiled into the
// program so that it always matches the scenes of this build; extend it as
// scenes are added.
namespace desktop {

const char* autoplayScript();

} // namespace desktop
