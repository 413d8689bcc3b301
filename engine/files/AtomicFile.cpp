/*
 * Writes a complete new file beside the target and renames it into place. AtomicFile::write runs
 * the steps in a fixed order and remembers the first one that failed in step, so that closing,
 * removing the temporary file and logging happen in one place for all of them.
 */
#include "engine/files/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

// "saves/a.dat" gives "saves", "a.dat" gives "." and "/a.dat" gives "/".
std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// write(2) may accept fewer bytes than asked, so this advances by what was taken until nothing is
// left; a call interrupted by a signal is repeated.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

std::string AtomicFile::temporaryPrefix(const std::string& path)
{
    return path + ".tmp-";
}

bool AtomicFile::write(const std::string& path, const void* data, std::size_t size)
{
    if (path.empty() || path.back() == '/') {
        log("write \"%s\": not a file path", path.c_str());
        return false;
    }
    std::string pattern = temporaryPrefix(path) + "XXXXXX";
    // mkostemp replaces the six X characters in place, so it needs a writable, null-terminated
    // copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        log("write %s: cannot create temporary file: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const char* step = nullptr;
    // mkostemp creates the file readable by its owner only; the mode is set here because the
    // rename carries it over to the target.
    if (::fchmod(fd, 0644) != 0)
        step = "chmod";
    else if (!writeAll(fd, static_cast<const char*>(data), size))
        step = "write";
    else if (::fsync(fd) != 0)
        step = "fsync";
    // close and unlink may change errno, so the failed step's value is kept for the log line.
    int savedErrno = errno;
    if (::close(fd) != 0 && !step) {
        step = "close";
        savedErrno = errno;
    }
    if (!step && ::rename(name.data(), path.c_str()) != 0) {
        step = "rename";
        savedErrno = errno;
    }
    if (step) {
        ::unlink(name.data());
        log("write %s: %s failed: %s", path.c_str(), step, std::strerror(savedErrno));
        return false;
    }

    // The rename is only durable once the folder's entry list is on disk.
    std::string folder = folderOf(path);
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        log("write %s: cannot open folder %s: %s", path.c_str(), folder.c_str(), std::strerror(errno));
        return false;
    }
    // EINVAL means the file system cannot flush a folder, which is not counted as a failure.
    bool synced = ::fsync(folderFd) == 0 || errno == EINVAL;
    if (!synced)
        log("write %s: fsync of folder %s failed: %s", path.c_str(), folder.c_str(), std::strerror(errno));
    ::close(folderFd);
    return synced;
}

} // namespace engine
