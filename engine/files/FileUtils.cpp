/*
 * Turns file names into full paths and reads, parses or writes the files behind them. Reads by
 * name go through resolve, which tries the search paths and then the resource root, and continue
 * in readWholeFile; property lists are parsed and checked for their root type after that. Writes
 * skip the look-up, take a full path and go to AtomicFile. The single instance holds the resource
 * root, the search paths and the writable folder, while the static helpers work without it.
 */
#include "engine/files/FileUtils.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/PropertyListReader.h"

namespace engine {

namespace {

// Keeps a lone "/", since removing it would turn the root folder into an empty path.
std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// An empty folder gives the bare name, not "/name", which would point at the file system's root.
std::string join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// stat follows symbolic links, so a link to a regular file counts as one.
bool isRegularFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectory(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string currentDirectory()
{
    std::vector<char> buffer(4096);
    if (::getcwd(buffer.data(), buffer.size()))
        return buffer.data();
    // Reached when the working directory was removed or its path does not fit the buffer.
    return ".";
}

// Tries XDG_DATA_HOME first, ignoring it when it is relative or empty, then HOME, and last a
// folder in the working directory.
std::string defaultDataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && FileUtils::isAbsolutePath(xdg))
        return join(xdg, "pan-feast");
    const char* home = std::getenv("HOME");
    if (home && *home)
        return join(join(home, ".local/share"), "pan-feast");
    return join(currentDirectory(), "pan-feast-data");
}

// Reads a whole regular file; false with a log line on failure.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log("cannot open %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    struct stat info {};
    // The size is only a hint for the reservation; the loop below reads until the end of the file
    // whatever fstat said.
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        out.reserve(static_cast<size_t>(info.st_size));
    uint8_t chunk[65536];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            log("cannot read %s: %s", path.c_str(), std::strerror(errno));
            ::close(fd);
            // Drops the chunks read before the failure, so callers that ignore the return value
            // see an empty result and not half a file.
            out.clear();
            return false;
        }
        if (got == 0)
            break;
        out.insert(out.end(), chunk, chunk + got);
    }
    ::close(fd);
    return true;
}

} // namespace

// Gives getInstance and destroyInstance the same holder, created on first use.
std::unique_ptr<FileUtils>& FileUtils::instance()
{
    static std::unique_ptr<FileUtils> holder;
    return holder;
}

FileUtils& FileUtils::getInstance()
{
    auto& holder = instance();
    if (!holder)
        holder.reset(new FileUtils());
    return *holder;
}

// References obtained from getInstance before this call are invalid afterwards.
void FileUtils::destroyInstance()
{
    instance().reset();
}

FileUtils::FileUtils() : resourceRoot_(currentDirectory()) {}

void FileUtils::setResourceRoot(const std::string& dir)
{
    std::string root = withoutTrailingSlashes(dir);
    if (root.empty())
        root = ".";
    // A relative root is made absolute at once, so a later change of the working directory does
    // not move it.
    resourceRoot_ = isAbsolutePath(root) ? root : join(currentDirectory(), root);
}

std::string FileUtils::searchFolder(const std::string& path) const
{
    return isAbsolutePath(path) ? path : join(resourceRoot_, path);
}

// Compares both the text and the resolved folder: with the root "/game", adding "/game/hd" after
// "hd" changes nothing. The entry is stored as given, so a relative one follows a later change of
// the resource root.
void FileUtils::addSearchPath(const std::string& path)
{
    std::string entry = withoutTrailingSlashes(path);
    if (entry.empty())
        return;
    std::string folder = searchFolder(entry);
    for (const auto& existing : searchPaths_)
        if (existing == entry || searchFolder(existing) == folder)
            return;
    searchPaths_.push_back(entry);
}

// Goes through addSearchPath so that the new list gets the same trimming and duplicate check.
void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    searchPaths_.clear();
    for (const auto& path : paths)
        addSearchPath(path);
}

// The one look-up behind all access by name. It checks the disk on every call and caches nothing,
// so files and search paths may change between calls. Folders never match, only regular files.
std::string FileUtils::resolve(const std::string& name, bool logMiss) const
{
    if (name.empty()) {
        if (logMiss)
            log("file not found: empty name");
        return {};
    }
    // An absolute name is tested as it stands and never falls back to the search paths.
    if (isAbsolutePath(name)) {
        if (isRegularFile(name))
            return name;
    } else {
        for (const auto& path : searchPaths_) {
            std::string candidate = join(searchFolder(path), name);
            if (isRegularFile(candidate))
                return candidate;
        }
        std::string candidate = join(resourceRoot_, name);
        if (isRegularFile(candidate))
            return candidate;
    }
    if (logMiss)
        log("file not found: %s", name.c_str());
    return {};
}

// Compares whole segments between slashes, so "a/../b" is refused while "a..b/c" passes. The name
// is judged as text only; the disk is not consulted.
bool FileUtils::leavesContentFolders(const std::string& name)
{
    if (isAbsolutePath(name))
        return true;
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        // The length test comes first so that only a segment of exactly two dots matches, not one
        // such as "..a".
        if (end - start == 2 && name.compare(start, 2, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    return resolve(name, true);
}

bool FileUtils::isFileExist(const std::string& name) const
{
    return !resolve(name, false).empty();
}

// A missing file, a failed read and an empty file all give an empty vector; only the first two
// leave a log line.
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const
{
    std::vector<uint8_t> data;
    std::string path = resolve(name, true);
    if (!path.empty())
        readWholeFile(path, data);
    return data;
}

std::vector<uint8_t> FileUtils::readFileAtPath(const std::string& fullPath)
{
    std::vector<uint8_t> data;
    readWholeFile(fullPath, data);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const
{
    std::vector<uint8_t> data = getDataFromFile(name);
    return std::string(data.begin(), data.end());
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const
{
    return AtomicFile::write(fullPath, data.data(), data.size());
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const
{
    return AtomicFile::write(fullPath, text.data(), text.size());
}

// Shared by the map and vector getters. Each failure ends in a null Value, which they turn into an
// empty container; rootName serves the log line only.
Value FileUtils::readPropertyList(const std::string& name, Value::Type rootType, const char* rootName) const
{
    std::string path = resolve(name, true);
    std::vector<uint8_t> data;
    if (path.empty() || !readWholeFile(path, data))
        return {};
    Value root = PropertyListReader::parse(data, name);
    // Returns early so that the wrong-type message below is not logged for a null root.
    if (root.isNull())
        return {};
    if (root.getType() != rootType) {
        log("plist %s: root is not %s", name.c_str(), rootName);
        return {};
    }
    return root;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const
{
    Value root = readPropertyList(name, Value::Type::Map, "a dictionary");
    // root is a local about to be destroyed, so its contents are moved out instead of copied.
    return root.isNull() ? ValueMap{} : std::move(root.asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const
{
    Value root = readPropertyList(name, Value::Type::Vector, "an array");
    return root.isNull() ? ValueVector{} : std::move(root.asValueVector());
}

// Builds the path from the left: for "/a/b/c" it tries "/a", "/a/b" and "/a/b/c" and makes those
// that are missing. Folders made before a failure are left in place.
bool FileUtils::createDirectory(const std::string& path)
{
    if (path.empty())
        return false;
    if (isDirectory(path))
        return true;
    std::string partial;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        partial = path.substr(0, slash);
        start = slash + 1;
        // The part before a leading slash is empty and needs no folder.
        if (partial.empty() || isDirectory(partial))
            continue;
        // EEXIST is let through because another process may have made the folder since the check;
        // the test after the loop catches the case where the name is not a folder.
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            log("cannot create folder %s: %s", partial.c_str(), std::strerror(errno));
            return false;
        }
    }
    if (!isDirectory(path)) {
        log("cannot create folder %s: a file is in the way", path.c_str());
        return false;
    }
    return true;
}

bool FileUtils::setWritablePath(const std::string& dir)
{
    std::string folder = withoutTrailingSlashes(dir);
    if (folder.empty()) {
        log("writable path: empty folder name");
        return false;
    }
    if (!isAbsolutePath(folder))
        folder = join(currentDirectory(), folder);
    // writablePath_ is assigned only after this succeeds, which is what keeps the old folder on
    // failure.
    if (!createDirectory(folder))
        return false;
    // The root folder already ends in a slash and must not get a second one.
    writablePath_ = folder == "/" ? folder : folder + "/";
    return true;
}

std::string FileUtils::getWritablePath() const
{
    // The default is worked out once and remembered in the mutable member. If its folder cannot be
    // created the answer is empty, and the next call tries again.
    if (writablePath_.empty()) {
        std::string folder = defaultDataFolder();
        if (createDirectory(folder))
            writablePath_ = folder + "/";
    }
    return writablePath_;
}

} // namespace engine
