#pragma once
// The stored-settings store: a few bool, int and string values by key that
// must survive a restart (consent, language, progress). Every change is
// written to the disk before the setter returns, through an atomic replace,
// so a crash or a kill at any moment leaves each key at its old or its new
// value. A damaged file loads as defaults and is moved aside (never
// overwritten), so nothing is lost silently. Until open() is called the
// values live in memory only.
#include <memory>
#include <string>

#include "engine/files/BoundedFileReader.h"
#include "engine/settings/SettingsFile.h"

namespace engine {

class Settings {
public:
    // The file name the desktop keeps the store under in its data folder.
    static constexpr const char* kFileName = "settings.xml";
    // The largest store read; ours is a few hundred bytes.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    static Settings& getInstance();
    // Drops the instance; the next getInstance() is an empty in-memory store.
    static void destroyInstance();

    // Binds the store to a file and loads it. Values set before the first
    // open() are kept and written into the file. A missing file is an empty
    // store. False (with a log line) when the file was damaged: it is
    // renamed to "<file>.corrupt-N" and the store starts from defaults. Also
    // false when the file could not be read (a symbolic link, not a regular
    // file, no permission, a failed read): the store then runs on defaults
    // in memory and writes nothing over the file, which may well be good.
    // A file over kMaxFileBytes counts as damaged and is not read.
    bool open(const std::string& filePath);
    const std::string& getFilePath() const { return path_; }

    // Missing keys give the default. A key stored as another type is
    // converted leniently (an int 0/1 as a bool, "12" as an int).
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    // Stores the value and writes the file; false (with a log line) when the
    // key is empty, the text holds a NUL byte, or the write failed (the
    // value is then kept in memory and written with the next change).
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    // Removes the key and writes the file; true when it was there.
    bool removeKey(const std::string& key);

    // While a Batch lives, changes stay in memory; when the last batch ends,
    // whatever changed is written in one write. For code that sets many keys
    // at once (each write is an atomic replace with two syncs). A crash
    // before the end loses the batch's changes together: every key is still
    // at its old or its new value.
    class Batch {
    public:
        explicit Batch(Settings& settings) : settings_(settings) { ++settings_.batchDepth_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Settings& settings_;
    };

    // Tests play interrupted and failing reads through this; null is read(2).
    void setReadFunctionForTesting(BoundedFileReader::ReadFunction readFunction);

private:
    Settings() = default;
    bool set(const std::string& key, Value value);
    bool save();
    void moveAside();
    void removeLeftoverTemporaries() const;

    static std::unique_ptr<Settings>& instance();

    SettingsFile::Entries entries_;
    std::string path_;
    bool everOpened_ = false;
    BoundedFileReader::ReadFunction readFunction_ = nullptr;
    // The file could not be read or moved aside: write nothing over it.
    bool writeBlocked_ = false;
    // The last write failed: the memory is ahead of the file.
    bool unsaved_ = false;
    // Open batches, and whether a change waits for the last one to end.
    int batchDepth_ = 0;
    bool batchChanged_ = false;
};

} // namespace engine
