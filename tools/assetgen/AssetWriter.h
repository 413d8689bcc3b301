#pragma once
// Writes generated files under the assets folder. A file is rewritten only
// when its bytes changed, so unchanged content keeps its time stamp; files
// that no content set produced any more are removed at the end, so the
// folder holds exactly what the generator makes. Every failure is reported
// on stderr and remembered, and the run then ends with a failure status.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

class AssetWriter {
public:
    explicit AssetWriter(std::filesystem::path root);

    // Writes root/relative; a second write of the same name is a mistake in
    // the content sets and fails.
    bool write(const std::string& relative, const std::vector<std::uint8_t>& bytes);
    bool write(const std::string& relative, const std::string& text);

    // Records a failure of a content set (a message on stderr).
    void fail(const std::string& message);
    bool failed() const { return failed_; }

    // Deletes regular files under the root that this run did not write, and
    // then empty folders. Returns the number of files deleted.
    int removeStale();

    // The written file a game file name stands for: the name itself, or the
    // name inside one of the search-path folders "common", "sound" and
    // "particle" (the order the game searches). Empty when none was written.
    std::string resolve(const std::string& name) const;

    const std::filesystem::path& root() const { return root_; }
    // Where proof renderings of scene files go (--preview); empty: none.
    void setPreviewFolder(const std::string& folder) { previewFolder_ = folder; }
    const std::string& previewFolder() const { return previewFolder_; }
    // Relative names in the order they were written.
    const std::vector<std::string>& written() const { return order_; }
    int changedCount() const { return changed_; }
    // Writes the content list (engine/files/ContentListFormat.h) of every
    // file written so far, for the game's check at start-up.
    bool writeContentList();

private:
    std::filesystem::path root_;
    std::string previewFolder_;
    std::set<std::string> names_;
    std::vector<std::string> order_;
    // The content-list line of each name, in order_'s order.
    std::vector<std::string> listLines_;
    int changed_ = 0;
    bool failed_ = false;
};

} // namespace assetgen
