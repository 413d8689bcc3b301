#include "engine/render/FrameRecording.h"

#include <SDL2/SDL.h>

namespace engine {

FrameRecording::FrameRecording() = default;
FrameRecording::~FrameRecording() = default;

void FrameRecording::clear()
{
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

} // namespace engine
