// The settings loader reads whatever a crash or a broken disk left behind.
// It must refuse bad bytes cleanly, and whatever it accepts must survive a
// write and a read unchanged. The same bytes, split in two, also go through
// the writer as a key and a value, which must come back as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/settings/SettingsFile.h"

namespace {

using engine::SettingsFile;

SettingsFile::Entries roundTrip(const SettingsFile::Entries& entries)
{
    std::string text = SettingsFile::serialize(entries);
    SettingsFile::Entries loaded;
    std::string error;
    if (!SettingsFile::parse(reinterpret_cast<const uint8_t*>(text.data()), text.size(), loaded, error))
        std::abort();
    return loaded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;

    SettingsFile::Entries entries;
    std::string error;
    if (SettingsFile::parse(data, size, entries, error)) {
        if (roundTrip(entries) != entries)
            std::abort();
    } else if (error.empty() || !entries.empty()) {
        std::abort();
    }

    // Any text without NUL bytes is a valid key (when not empty) and value.
    std::string text(reinterpret_cast<const char*>(data), size);
    for (char& c : text)
        if (c == '\0')
            c = ' ';
    size_t half = text.size() / 2;
    std::string key = text.substr(0, half);
    if (!key.empty()) {
        SettingsFile::Entries one{{key, engine::Value(text.substr(half))}, {"n", engine::Value(static_cast<int>(size))}};
        if (roundTrip(one) != one)
            std::abort();
    }
    return 0;
}
