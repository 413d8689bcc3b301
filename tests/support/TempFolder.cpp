/*
 * Creates a unique folder, writes files into it and deletes the tree at the end; an empty path_
 * marks a folder that could not be made.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include <gtest/gtest.h>

namespace testsupport {

TempFolder::TempFolder(const std::string& stem)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    // mkdtemp() replaces the X's in pattern's own buffer, so on success pattern holds the real
    // name.
    if (::mkdtemp(pattern.data()))
        path_ = pattern;
    else
        ADD_FAILURE() << "no temporary folder for " << pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::write(const std::string& relative, std::string_view content) const
{
    std::filesystem::path target = path_ / relative;
    std::error_code ignored;
    std::filesystem::create_directories(target.parent_path(), ignored);
    std::ofstream out(target, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing flushes the buffer, so the check below also sees late write errors.
    out.close();
    EXPECT_TRUE(out) << "could not write " << target;
    return target.string();
}

} // namespace testsupport
