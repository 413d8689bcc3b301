#pragma once
// A slot: a place in the drawing order that is carried by one bone and shows
// one of its displays at a time (-1 shows none), tinted by its colour and
// laid over what is below either normally or by adding its light.
#include <string>

#include "engine/skeleton/ColorTransform.h"

namespace engine {

enum class SlotBlendMode { Normal, Add };

struct SlotData {
    std::string name;
    int bone = 0;
    int displayIndex = 0;
    ColorTransform color;
    SlotBlendMode blendMode = SlotBlendMode::Normal;
};

} // namespace engine
