#pragma once
// Finds and reads the game's files. Names are looked up in the search paths
// in order, then in the resource root, so a folder added first overrides the
// ones after it. Every read of a missing or unreadable file answers an empty
// result and logs the name: the caller goes on without the file. The game
// uses it from its one loop thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/Value.h"

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();
    // Drops the instance; the next getInstance() starts from the defaults.
    static void destroyInstance();

    // The folder relative search paths and names are resolved against.
    // Defaults to the working directory at start.
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return resourceRoot_; }

    // Appends a search path (relative ones resolve against the resource
    // root at look-up time); a path already in the list is not added again.
    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    // The paths as they were added, without trailing slashes.
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // An absolute name as is, else the first search path holding it, else
    // the resource root; "" (and a log line) when no such file exists.
    std::string fullPathForFilename(const std::string& name) const;
    // Same look-up, without logging a miss.
    bool isFileExist(const std::string& name) const;

    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;
    // Atomic replace of a file at a full path (see AtomicFile).
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;

    // A property-list file whose root is a dictionary / an array; empty when
    // the file is missing, malformed or of the other kind.
    ValueMap getValueMapFromFile(const std::string& name) const;
    ValueVector getValueVectorFromFile(const std::string& name) const;

    // The folder the game keeps its data in, created when missing; false
    // (and the old folder kept) when it cannot be created.
    bool setWritablePath(const std::string& dir);
    // With a trailing '/'. Until set: $XDG_DATA_HOME/pan-feast/ or
    // ~/.local/share/pan-feast/, created on first use.
    std::string getWritablePath() const;

    // Creates a folder and its missing parents; true when it exists after.
    static bool createDirectory(const std::string& path);
    // The bytes of the file at a full path, read without the search paths
    // or any other state, so any thread may call it; empty (logged) when it
    // cannot be read.
    static std::vector<uint8_t> readFileAtPath(const std::string& fullPath);
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }
    // True for a name read out of a content file (a picture of a scene, an
    // emitter's texture, a font's page) that would reach outside the search
    // paths: an absolute name or one with a ".." segment. Readers of content
    // refuse such names with a log line.
    static bool leavesContentFolders(const std::string& name);

private:
    FileUtils();
    std::string resolve(const std::string& name, bool logMiss) const;
    // The property list of a file whose root must be of rootType; null
    // (with a log line) otherwise.
    Value readPropertyList(const std::string& name, Value::Type rootType, const char* rootName) const;
    std::string searchFolder(const std::string& path) const;

    static std::unique_ptr<FileUtils>& instance();

    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    mutable std::string writablePath_;
};

} // namespace engine
