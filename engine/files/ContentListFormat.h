#pragma once
// The content list: one line per file the content generator wrote, so the
// game can tell at start-up that its content is whole. A line is
//     SIZE HASH NAME
// with the size in bytes, the file's 64-bit FNV-1a hash as 16 lower-case hex
// digits, and the name relative to the content folder (it may hold spaces;
// it runs to the end of the line). The generator writes the list and the
// engine reads it, both through this header. The hash finds damage and
// mix-ups, not tampering.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine::contentlist {

inline constexpr const char* kFileName = "content.list";

inline uint64_t hash(const uint8_t* data, size_t size)
{
    uint64_t h = 0xcbf29ce484222325ULL;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ULL;
    }
    return h;
}

inline std::string line(const std::string& name, uint64_t size, uint64_t fileHash)
{
    char head[48];
    std::snprintf(head, sizeof head, "%llu %016llx ", static_cast<unsigned long long>(size),
                  static_cast<unsigned long long>(fileHash));
    return head + name + "\n";
}

} // namespace engine::contentlist
