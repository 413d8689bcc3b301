#pragma once
// Replaces a file so that a crash at any moment leaves either the old or the
// new content, never a mix: the bytes go to a temporary file in the same
// folder, are flushed to the disk, renamed over the target, and the folder
// itself is flushed so the rename survives a power cut too.
#include <cstddef>
#include <string>

namespace engine {

class AtomicFile {
public:
    // Prefix of the temporary files next to `path` ("<path>.tmp-XXXXXX").
    // A process killed mid-write leaves one behind; it is never read.
    static std::string temporaryPrefix(const std::string& path);

    // Writes the whole file; false with a log line when any step failed
    // (the old file is then untouched and no temporary file is left).
    static bool write(const std::string& path, const void* data, std::size_t size);
};

} // namespace engine
