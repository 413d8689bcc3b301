#pragma once
// The text form of the settings store (the layout is described at the top
// of SettingsFile.cpp). Kept apart from the store so the loader can be
// tested and fuzzed on bytes without touching the disk.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/files/Value.h"

namespace engine {

class SettingsFile {
public:
    // Key -> bool, int or string Value. Ordered, so equal stores write
    // equal files.
    using Entries = std::map<std::string, Value>;

    // The whole file for these entries. Entries of other kinds are left
    // out; NUL bytes cannot be kept and are dropped.
    static std::string serialize(const Entries& entries);

    // Reads a complete store. Anything short of one (bad XML, a truncated
    // file, an unknown type, a bad number, a repeated key, a count that
    // does not match) is refused with the reason in `error`; `out` is only
    // filled on success.
    static bool parse(const uint8_t* data, std::size_t size, Entries& out, std::string& error);
};

} // namespace engine
