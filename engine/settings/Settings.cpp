/*
 * Keeps the settings in a map in memory and rewrites the whole file from it when something
 * changes. open() picks the path and fills the map; the typed setters go through set(), which
 * checks the input, updates the map and calls save(). save() decides whether to write now, wait
 * for an open Batch, stay in memory for want of a path, or refuse because writeBlocked_ protects
 * the file on disk. The getters read the map and never touch the disk.
 */
#include "engine/settings/Settings.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/BoundedFileReader.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {

// "a.xml" gives ".", "/a.xml" gives "/" and "/x/a.xml" gives "/x".
std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// lstat does not follow links, so a dangling link also counts as a taken name; rename() would
// otherwise replace it.
bool exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

// Returns the holder by reference so that getInstance() can fill it and destroyInstance() can
// empty it.
std::unique_ptr<Settings>& Settings::instance()
{
    static std::unique_ptr<Settings> holder;
    return holder;
}

Settings& Settings::getInstance()
{
    auto& holder = instance();
    if (!holder)
        holder.reset(new Settings());
    return *holder;
}

void Settings::destroyInstance()
{
    instance().reset();
}

bool Settings::open(const std::string& filePath)
{
    // Only the first open carries values over. On a later one the map holds the previous file's
    // entries, which must not leak into the new file.
    SettingsFile::Entries pending;
    if (!everOpened_)
        pending = std::move(entries_);
    everOpened_ = true;
    entries_.clear();
    path_ = filePath;
    writeBlocked_ = false;
    unsaved_ = false;

    bool clean = true;
    if (path_.empty() || path_.back() == '/') {
        log("settings: \"%s\" is not a file path; keeping values in memory", path_.c_str());
        // With an empty path save() reports success without writing, so the store goes on working
        // in memory.
        path_.clear();
        entries_ = std::move(pending);
        return false;
    }
    if (!FileUtils::createDirectory(folderOf(path_)))
        clean = false;
    // Clears away temporaries that an interrupted write to this same path left in its folder.
    removeLeftoverTemporaries();

    std::vector<uint8_t> data;
    BoundedFileReader::Result read = BoundedFileReader(kMaxFileBytes, readFunction_).read(path_, data);
    switch (read.outcome) {
    case BoundedFileReader::Outcome::Missing:
        break;
    case BoundedFileReader::Outcome::Unreadable:
        // The file may be perfectly good and only out of reach for now (a
        // permission, a link put in its place): keep it as it is, run on
        // defaults in memory, and write nothing over it.
        log("settings: cannot read %s (%s); running on defaults and leaving the file alone", path_.c_str(),
            read.reason.c_str());
        writeBlocked_ = true;
        clean = false;
        break;
    case BoundedFileReader::Outcome::TooLarge:
        log("settings: %s is damaged (%s); starting from defaults", path_.c_str(), read.reason.c_str());
        moveAside();
        clean = false;
        break;
    case BoundedFileReader::Outcome::Read: {
        std::string error;
        if (!SettingsFile::parse(data.data(), data.size(), entries_, error)) {
            log("settings: %s is damaged (%s); starting from defaults", path_.c_str(), error.c_str());
            entries_.clear();
            moveAside();
            clean = false;
        }
        break;
    }
    }

    // Values set before the first open win over the same keys in the file. This runs after loading
    // because parse() replaces the whole map.
    if (!pending.empty()) {
        for (auto& [key, value] : pending)
            entries_[key] = std::move(value);
        save();
    }
    return clean;
}

// Renames the damaged file to the first free ".corrupt-N", so earlier ones are kept. If that
// fails, writeBlocked_ stops save() from replacing the file still sitting at path_.
void Settings::moveAside()
{
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path_ + ".corrupt-" + std::to_string(n);
        if (exists(aside))
            continue;
        if (::rename(path_.c_str(), aside.c_str()) == 0) {
            log("settings: kept the damaged file as %s", aside.c_str());
            return;
        }
        log("settings: cannot move %s aside as %s (%s); changes stay in memory", path_.c_str(), aside.c_str(),
            std::strerror(errno));
        writeBlocked_ = true;
        return;
    }
    log("settings: cannot move %s aside: %s.corrupt-1 to -999 are all taken; changes stay in memory",
        path_.c_str(), path_.c_str());
    writeBlocked_ = true;
}

void Settings::setReadFunctionForTesting(BoundedFileReader::ReadFunction readFunction)
{
    readFunction_ = readFunction;
}

// The name must be the prefix plus exactly six characters, so a longer or shorter name that merely
// starts alike is left alone.
void Settings::removeLeftoverTemporaries() const
{
    std::string folder = folderOf(path_);
    std::string prefix = baseNameOf(AtomicFile::temporaryPrefix(path_));
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        // mkstemp's six random characters follow the prefix.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(dir);
}

Settings::Batch::~Batch()
{
    // The depth drops before save() runs; otherwise save() would still see an open batch and only
    // set the flag again. With two nested batches the inner one leaves depth 1 and writes nothing.
    if (--settings_.batchDepth_ > 0 || !settings_.batchChanged_)
        return;
    settings_.batchChanged_ = false;
    settings_.save();
}

bool Settings::save()
{
    // Inside a batch true means only that the change is noted; the write and its result come when
    // the last batch ends.
    if (batchDepth_ > 0) {
        batchChanged_ = true;
        return true;
    }
    if (path_.empty())
        return true;
    if (writeBlocked_) {
        log("settings: not writing over %s, which could not be read or moved aside", path_.c_str());
        // Remembers that memory is ahead of the file, so that set() does not skip a repeat of the
        // same value.
        unsaved_ = true;
        return false;
    }
    std::string text = SettingsFile::serialize(entries_);
    unsaved_ = !AtomicFile::write(path_, text.data(), text.size());
    return !unsaved_;
}

bool Settings::set(const std::string& key, Value value)
{
    if (key.empty()) {
        log("settings: refusing an empty key");
        return false;
    }
    // serialize() drops NUL bytes, so such a key or text would come back changed after a restart.
    if (key.find('\0') != std::string::npos ||
        (value.getType() == Value::Type::String && value.asString().find('\0') != std::string::npos)) {
        log("settings: refusing a NUL byte in key \"%s\"", key.c_str());
        return false;
    }
    // Setting the value already stored costs no write, unless an earlier write failed: then even
    // an unchanged value tries the file again.
    auto found = entries_.find(key);
    if (found != entries_.end() && found->second == value && !unsaved_)
        return true;
    entries_[key] = std::move(value);
    return save();
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) const
{
    auto found = entries_.find(key);
    return found == entries_.end() ? defaultValue : found->second.asBool();
}

int Settings::getIntegerForKey(const std::string& key, int defaultValue) const
{
    auto found = entries_.find(key);
    return found == entries_.end() ? defaultValue : found->second.asInt();
}

std::string Settings::getStringForKey(const std::string& key, const std::string& defaultValue) const
{
    auto found = entries_.find(key);
    return found == entries_.end() ? defaultValue : found->second.asString();
}

bool Settings::setBoolForKey(const std::string& key, bool value)
{
    return set(key, Value(value));
}

bool Settings::setIntegerForKey(const std::string& key, int value)
{
    return set(key, Value(value));
}

bool Settings::setStringForKey(const std::string& key, const std::string& value)
{
    return set(key, Value(value));
}

bool Settings::hasKey(const std::string& key) const
{
    return entries_.count(key) > 0;
}

bool Settings::removeKey(const std::string& key)
{
    if (entries_.erase(key) == 0)
        return false;
    // The return value tells whether the key existed, not whether this write succeeded; a failed
    // write leaves unsaved_ set.
    save();
    return true;
}

} // namespace engine
