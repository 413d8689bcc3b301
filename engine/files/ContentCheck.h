#pragma once
// Checks the content folder against the content list the generator wrote
// beside it (ContentListFormat.h): every listed file must be there with its
// size and hash. Run once at start-up, so that a damaged or incomplete
// installation refuses to start with one clear message instead of showing
// screens with pieces missing.
#include <string>
#include <vector>

namespace engine {

class ContentCheck {
public:
    struct Result {
        // Files the list names.
        size_t listed = 0;
        // One entry per file missing or different, in list order; also a
        // missing or damaged list.
        std::vector<std::string> problems;
        bool ok() const { return problems.empty(); }
        // "3 of 160 content files are missing or damaged: a.png is missing,
        // b.csb differs, ..." naming the first few.
        std::string summary(size_t named = 3) const;
    };

    static Result verify(const std::string& folder);
};

} // namespace engine
