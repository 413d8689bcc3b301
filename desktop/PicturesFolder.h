#pragma once
// Where the desktop keeps the game's screenshots, and their names.
//
// The folder is the user's pictures folder as the XDG user directories name
// it: $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), else
// ~/Pictures. A run with --data-dir keeps them in <data dir>/pictures
// instead, so tests and scripted runs never touch the user's own folder.
//
// Names carry the moment they were asked for, "pan-feast-2026-12-25-101500.png",
// with "-2", "-3"... when that name is taken. reserve() creates the file
// empty and exclusively (O_EXCL), so no later name can fall on it, even
// before the game has written the picture, and a folder that cannot be
// written to is found at once.
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace desktop {

class PicturesFolder {
public:
    using Environment = std::function<const char*(const char* name)>;
    using Clock = std::function<std::time_t()>;

    // The user's pictures folder; "" when there is no home to find it in.
    static std::string userPicturesDir(const Environment& environment);
    // The XDG_PICTURES_DIR of a user-dirs.dirs text, "$HOME" expanded; ""
    // when the text names none (or names one that is not absolute).
    static std::string fromUserDirs(std::string_view text, const std::string& home);

    // The file name for a picture taken at `when` (local time), number 1 the
    // plain name, 2 and on with "-N".
    static std::string fileName(std::time_t when, int number);

    PicturesFolder(std::string folder, Clock clock);

    // A new, empty file for the next picture, made with its folder; "" with
    // one log line when the folder cannot be made or written to.
    std::string reserve();

    const std::string& getFolder() const { return folder_; }

    static constexpr int kMaxNumber = 999;

private:
    std::string folder_;
    Clock clock_;
};

} // namespace desktop
