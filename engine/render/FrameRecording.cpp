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
    // Pictures are megabytes: keep no room for them between frames.
    std::vector<uint8_t>().swap(bytes_);
    copySeconds_ = 0;
}

} // namespace engine
