#pragma once
// What holds the process's memory, for the frame benchmark's --memory: at
// each frame whose resident set is the largest yet it takes a snapshot of
// the kernel's view (/proc/self/smaps summed by mapping), the allocator's
// (mallinfo2), the renderer's textures by size and the texture cache's
// counts, and keeps the last one; write() puts it in a file.
#include <cstdint>
#include <string>

namespace engine {
class Renderer;
}

class MemoryProbe {
public:
    // Snapshots when resident (MiB) is past the last snapshot's.
    void observe(uint64_t frame, const std::string& scene, double residentMiB, engine::Renderer* renderer);
    bool write(const std::string& path, double peakMiB) const;

private:
    uint64_t frame_ = 0;
    std::string scene_;
    double resident_ = -1;
    std::string text_;
};
