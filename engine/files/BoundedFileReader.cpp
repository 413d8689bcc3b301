/*
 * Opens a file once, checks the opened descriptor and then reads it in chunks up to the limit. The
 * type and size checks come before the first read, and the limit is checked again on each chunk
 * because the size may have changed since. Every failure is turned into an outcome with a reason;
 * nothing is logged here.
 */
#include "engine/files/BoundedFileReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Closes the descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Words the file type to follow "it is" in the reason.
const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

} // namespace

// Without a readFunction the system's own read is used.
BoundedFileReader::BoundedFileReader(size_t limit, ReadFunction readFunction)
    : limit_(limit), read_(readFunction ? readFunction : &::read)
{
}

BoundedFileReader::Result BoundedFileReader::read(const std::string& path, std::vector<uint8_t>& out) const
{
    out.clear();
    // O_NOFOLLOW makes a symbolic link as the last path component fail with ELOOP, O_NONBLOCK
    // keeps a FIFO without a writer from blocking the open, and O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        int error = errno;
        if (error == ENOENT)
            return {Outcome::Missing, std::strerror(error)};
        if (error == ELOOP)
            return {Outcome::Unreadable, "it is a symbolic link"};
        return {Outcome::Unreadable, std::strerror(error)};
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the answer holds for the very file read
    // below even if the name is replaced meanwhile.
    if (::fstat(fd.get(), &info) != 0)
        return {Outcome::Unreadable, std::strerror(errno)};
    if (!S_ISREG(info.st_mode))
        return {Outcome::Unreadable, std::string("it is ") + kindOf(info.st_mode)};
    // A file of exactly limit_ bytes is still accepted.
    if (static_cast<uintmax_t>(info.st_size) > limit_)
        return {Outcome::TooLarge, std::to_string(info.st_size) + " bytes is over the limit of " +
                                       std::to_string(limit_)};

    out.reserve(static_cast<size_t>(info.st_size));
    uint8_t chunk[8192];
    for (;;) {
        ssize_t got = read_(fd.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            int error = errno;
            // Earlier chunks may already be in the buffer; a partial file must not reach the
            // caller.
            out.clear();
            return {Outcome::Unreadable, std::strerror(error)};
        }
        if (got == 0)
            break;
        // The file may grow while it is read: stop at the limit.
        if (out.size() + static_cast<size_t>(got) > limit_) {
            out.clear();
            return {Outcome::TooLarge, "it grew over the limit of " + std::to_string(limit_) + " bytes"};
        }
        out.insert(out.end(), chunk, chunk + got);
    }
    return {Outcome::Read, {}};
}

} // namespace engine
