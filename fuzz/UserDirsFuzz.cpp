// The user-dirs.dirs file is the user's own text: the reader must take any
// bytes without a fault and answer either nothing or an absolute folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "desktop/PicturesFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* home : {"/home/ann", ""}) {
        const std::string folder = desktop::PicturesFolder::fromUserDirs(text, home);
        if (!folder.empty() && folder.front() != '/')
            std::abort();
        if (folder.find('\0') != std::string::npos)
            std::abort();
    }
    return 0;
}
