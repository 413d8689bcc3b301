/*
 * Puts generated bytes on disk and keeps the record of what was produced. An accepted name goes
 * into names_, order_ and listLines_ before the disk is touched, and resolve and removeStale judge
 * by names_ alone. So removeStale belongs after the last write, that of the content list included,
 * because it deletes whatever has no entry there.
 */
#include "tools/assetgen/AssetWriter.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/files/ContentListFormat.h"

namespace assetgen {

namespace fs = std::filesystem;

AssetWriter::AssetWriter(fs::path root) : root_(std::move(root)) {}

bool AssetWriter::writeContentList()
{
    // The text is complete before write adds a line for the list file itself, so the list does not
    // contain its own entry.
    std::string text;
    for (const std::string& line : listLines_)
        text += line;
    return write(engine::contentlist::kFileName, text);
}

void AssetWriter::fail(const std::string& message)
{
    std::fprintf(stderr, "assetgen: %s\n", message.c_str());
    failed_ = true;
}

bool AssetWriter::write(const std::string& relative, const std::vector<std::uint8_t>& bytes)
{
    // A plain substring search: a name such as "a..b.png" is refused too.
    if (relative.empty() || relative.front() == '/' || relative.find("..") != std::string::npos) {
        fail("refusing to write outside the assets folder: '" + relative + "'");
        return false;
    }
    if (!names_.insert(relative).second) {
        fail("two content sets write '" + relative + "'");
        return false;
    }
    // From here on the name counts as written even if the disk refuses it below, so an older file
    // of that name survives removeStale.
    order_.push_back(relative);
    listLines_.push_back(
        engine::contentlist::line(relative, bytes.size(), engine::contentlist::hash(bytes.data(), bytes.size())));

    const fs::path path = root_ / relative;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        fail("cannot create folder for '" + relative + "': " + ec.message());
        return false;
    }

    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) {
                return true;
            }
        }
    }
    // The bytes go to a neighbour file that is then renamed over the target, so the target is not
    // rewritten in place. The inner block closes the stream before the rename.
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            fail("cannot write '" + relative + "'");
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fail("cannot move '" + relative + "' into place: " + ec.message());
        return false;
    }
    ++changed_;
    return true;
}

bool AssetWriter::write(const std::string& relative, const std::string& text)
{
    return write(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string AssetWriter::resolve(const std::string& name) const
{
    // The first match wins: if both "common/a.png" and "sound/a.png" were written, "a.png" gives
    // the common one.
    for (const char* folder : {"", "common/", "sound/", "particle/"}) {
        const std::string candidate = folder + name;
        if (names_.count(candidate)) {
            return candidate;
        }
    }
    return "";
}

int AssetWriter::removeStale()
{
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) {
        return 0;
    }
    // Paths are collected first and deleted later, so the folder tree does not change under the
    // iterator.
    std::vector<fs::path> stale;
    std::vector<fs::path> folders;
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& path = it->path();
        if (it->is_directory(ec)) {
            folders.push_back(path);
            continue;
        }
        // Forward slashes on each platform, to match the form of the names given to write.
        const std::string relative = path.lexically_relative(root_).generic_string();
        if (!names_.count(relative)) {
            stale.push_back(path);
        }
    }
    int removed = 0;
    for (const fs::path& path : stale) {
        if (fs::remove(path, ec)) {
            ++removed;
        }
    }
    // Deepest folders first, so a folder emptied by its children goes too.
    std::sort(folders.begin(), folders.end(),
              [](const fs::path& a, const fs::path& b) { return a.string().size() > b.string().size(); });
    // A child's path is longer than its parent's, which is why sorting by length is enough.
    for (const fs::path& folder : folders) {
        if (fs::is_empty(folder, ec)) {
            fs::remove(folder, ec);
        }
    }
    return removed;
}

} // namespace assetgen
