#pragma once
// A fresh folder under the system's temporary folder, removed with
// everything in it when the object goes. Tests write their input files
// here and point the code under test at it.
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

class TempFolder {
public:
    // The folder is named "<stem>-XXXXXX"; a folder that cannot be made
    // fails the running test.
    explicit TempFolder(const std::string& stem = "pf-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The full path of a name inside the folder.
    std::string file(const std::string& relative) const { return (path_ / relative).string(); }

    // Writes the bytes to a file inside the folder, making the folders on
    // the way; returns its full path. A file that cannot be written fails
    // the running test.
    std::string write(const std::string& relative, std::string_view content) const;

private:
    std::filesystem::path path_;
};

} // namespace testsupport
