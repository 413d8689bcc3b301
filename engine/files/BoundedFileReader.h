#pragma once
// Reads a small file that someone else may have tampered with: the name is
// opened without following a symbolic link and without blocking (a FIFO or
// a device answers at once instead of hanging the caller), only a regular
// file is read, and never more than a given number of bytes. The answer
// tells a file that is missing from one that could not be read and from
// one that was read, so a caller can treat a damaged file and an
// unreadable one differently.
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace engine {

class BoundedFileReader {
public:
    enum class Outcome {
        Read,        // the whole file is in the buffer
        Missing,     // no such name
        Unreadable,  // a link, not a regular file, no permission, a failed read
        TooLarge,    // a regular file over the limit; nothing was read
    };

    struct Result {
        Outcome outcome = Outcome::Missing;
        // Why it could not be read, in words, for the log.
        std::string reason;
    };

    // The read(2) the reader calls; tests swap it to play interrupted and
    // failing reads.
    using ReadFunction = ssize_t (*)(int fd, void* buffer, size_t size);

    explicit BoundedFileReader(size_t limit, ReadFunction readFunction = nullptr);

    // Reads the file at `path` into `out` (cleared first; left empty unless
    // the outcome is Read). A read interrupted by a signal is retried.
    Result read(const std::string& path, std::vector<uint8_t>& out) const;

private:
    size_t limit_;
    ReadFunction read_;
};

} // namespace engine
