#pragma once
// Finds the #include lines of a C++ source text. Includes inside comments
// do not count; includes under #if do, since the layering holds for every
// configuration of the build.
#include <string>
#include <vector>

namespace layering {

class IncludeScanner {
public:
    struct Include {
        int line = 0;        // 1-based
        std::string path;    // as written between the delimiters
        bool angled = false; // <path> rather than "path"
    };

    static std::vector<Include> scan(const std::string& text);
};

} // namespace layering
