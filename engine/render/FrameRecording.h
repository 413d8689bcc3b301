#pragma once
// The SDL calls that drew one frame, kept so the same frame can be drawn
// again straight through SDL: the pictures uploaded since the frame before
// (with a copy of their bytes), clears, target switches, clips, blend
// modes, geometry and the present. The frame benchmark replays each frame this way
// beside the engine's own drawing to show what the engine adds. A recording
// refers to the frame's textures by SDL handle, so it is only good while
// those live (replay it right after the frame).
#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class FrameRecording {
public:
    FrameRecording();
    ~FrameRecording();
    FrameRecording(const FrameRecording&) = delete;
    FrameRecording& operator=(const FrameRecording&) = delete;

    void clear();
    size_t getCommandCount() const { return commands_.size(); }
    // Time spent copying this frame's uploaded pictures into the recording:
    // the recording's own cost, not the frame's.
    double getCopySeconds() const { return copySeconds_; }

private:
    friend class Renderer;

    enum class Kind { Clear, Target, Clip, NoClip, TextureBlend, DrawBlend, Geometry, Upload, Present };
    struct Command {
        Kind kind;
        SDL_Texture* texture = nullptr;
        uint8_t r = 0, g = 0, b = 0, a = 0;
        int x = 0, y = 0, w = 0, h = 0;
        int blendMode = 0;
        size_t firstVertex = 0, vertexCount = 0;
        size_t firstIndex = 0, indexCount = 0;
        // An upload: its bytes in bytes_, rows of pitch bytes, into the
        // rectangle x, y, w, h (the whole texture when w is 0). A texture
        // destroyed before the replay leaves a null one, skipped.
        size_t firstByte = 0, byteCount = 0;
        int pitch = 0;
    };

    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<uint8_t> bytes_;
    double copySeconds_ = 0;
};

} // namespace engine
