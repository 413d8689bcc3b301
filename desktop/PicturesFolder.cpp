/*
 * Finds the folder for pictures and claims a fresh file name in it. userPicturesDir() tries the
 * environment, then the user-dirs.dirs text through fromUserDirs(), then the home folder, and an
 * empty string means that none was found. A PicturesFolder is built on a folder and a clock; its
 * reserve() joins that folder with names from fileName() until one can be created. An empty result
 * is how both lookup and reservation report failure, so callers must check for it.
 */
#include "desktop/PicturesFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace desktop {

namespace {
std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// A variable that is set but empty counts as unset, so the callers fall through to their next
// source. Without an environment function the process's own environment is read.
const char* lookUp(const PicturesFolder::Environment& environment, const char* name)
{
    const char* value = environment ? environment(name) : std::getenv(name);
    return value && *value ? value : nullptr;
}
} // namespace

// Lines that don't fit are skipped and don't clear an earlier match. With home "/home/a", the line
// XDG_PICTURES_DIR="$HOME/Pictures" gives "/home/a/Pictures".
std::string PicturesFolder::fromUserDirs(std::string_view text, const std::string& home)
{
    std::string found;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        constexpr std::string_view kKey = "XDG_PICTURES_DIR";
        if (line.substr(0, kKey.size()) != kKey)
            continue;
        // A longer key that merely starts with this one, such as XDG_PICTURES_DIR_OLD, is dropped
        // here because '_' follows instead of '='.
        line = trim(line.substr(kKey.size()));
        if (line.empty() || line.front() != '=')
            continue;
        line = trim(line.substr(1));
        // The value is written in double quotes: "$HOME/Pictures" or an absolute path.
        if (line.size() < 2 || line.front() != '"' || line.back() != '"')
            continue;
        line = line.substr(1, line.size() - 2);
        std::string value;
        constexpr std::string_view kHome = "$HOME";
        if (line.substr(0, kHome.size()) == kHome) {
            if (home.empty())
                continue;
            value = home + std::string(line.substr(kHome.size()));
        } else {
            value = std::string(line);
        }
        if (value.empty() || value.front() != '/' || value.find('\0') != std::string::npos)
            continue;
        // The last assignment wins, as when the shell reads the file.
        found = value;
    }
    return found;
}

std::string PicturesFolder::userPicturesDir(const Environment& environment)
{
    if (const char* direct = lookUp(environment, "XDG_PICTURES_DIR"))
        return direct;
    const char* home = lookUp(environment, "HOME");
    std::filesystem::path config;
    if (const char* xdgConfig = lookUp(environment, "XDG_CONFIG_HOME"))
        config = xdgConfig;
    else if (home)
        config = std::filesystem::path(home) / ".config";
    if (!config.empty()) {
        std::ifstream file(config / "user-dirs.dirs");
        if (file) {
            std::ostringstream text;
            text << file.rdbuf();
            // Without a home, lines that use $HOME are skipped, but an absolute path in the file
            // still counts.
            std::string fromFile = fromUserDirs(text.str(), home ? home : "");
            if (!fromFile.empty())
                return fromFile;
        }
    }
    if (home)
        return (std::filesystem::path(home) / "Pictures").string();
    return "";
}

std::string PicturesFolder::fileName(std::time_t when, int number)
{
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y-%m-%d-%H%M%S", &local);
    // The longest name reserve() can ask for, with "-999", takes 10 + 17 + 4 + 4 = 35 characters,
    // so it fits.
    char name[64];
    if (number <= 1)
        std::snprintf(name, sizeof(name), "pan-feast-%s.png", stamp);
    else
        std::snprintf(name, sizeof(name), "pan-feast-%s-%d.png", stamp, number);
    return name;
}

PicturesFolder::PicturesFolder(std::string folder, Clock clock) : folder_(std::move(folder)), clock_(std::move(clock))
{
    if (!clock_)
        clock_ = [] { return std::time(nullptr); };
}

std::string PicturesFolder::reserve()
{
    if (folder_.empty()) {
        engine::log("desktop: no pictures folder to keep pictures in");
        return "";
    }
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        engine::log("desktop: cannot make the pictures folder %s: %s", folder_.c_str(), error.message().c_str());
        return "";
    }
    // The clock is read once, so all the numbers tried share one time stamp even if the second
    // changes meanwhile.
    const std::time_t now = clock_();
    for (int number = 1; number <= kMaxNumber; ++number) {
        const std::string path = (std::filesystem::path(folder_) / fileName(now, number)).string();
        // O_EXCL makes the check and the creation one step, so two processes can't both get the
        // same name.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a taken name is worth another number; other errors end the search at once.
        if (errno != EEXIST) {
            engine::log("desktop: cannot keep a picture in %s: %s", folder_.c_str(), std::strerror(errno));
            return "";
        }
    }
    engine::log("desktop: %d pictures taken this second in %s already", kMaxNumber, folder_.c_str());
    return "";
}

} // namespace desktop
