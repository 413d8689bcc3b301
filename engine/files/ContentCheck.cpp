/*
 * Reads the content list, then walks it line by line and compares each named file with its
 * recorded size and hash. A bad line or file adds a problem and the walk goes on, so one run
 * reports everything; only an unreadable list ends it early. Result::summary then turns the counts
 * and problems into one message.
 */
#include "engine/files/ContentCheck.h"

#include <charconv>
#include <cstdint>

#include "engine/files/BoundedFileReader.h"
#include "engine/files/ContentListFormat.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {

// The list of a few hundred files is a few tens of kilobytes.
constexpr size_t kMaxListBytes = 4u << 20;
// No single content file comes near this.
constexpr size_t kMaxFileBytes = 64u << 20;

struct Entry {
    uint64_t size = 0;
    uint64_t hash = 0;
    std::string name;
};

// Splits "12 00000000000000ff a b.png" into size 12, hash 255 and the name "a b.png". On false,
// out may be partly filled and must not be used.
bool parseLine(const std::string& line, Entry& out)
{
    const char* p = line.data();
    const char* end = p + line.size();
    auto [afterSize, sizeError] = std::from_chars(p, end, out.size);
    if (sizeError != std::errc() || afterSize == end || *afterSize != ' ')
        return false;
    const char* hashStart = afterSize + 1;
    auto [afterHash, hashError] = std::from_chars(hashStart, end, out.hash, 16);
    // The hash must have exactly 16 digits, so a shortened or lengthened one counts as damage, not
    // as another number.
    if (hashError != std::errc() || afterHash - hashStart != 16 || afterHash == end || *afterHash != ' ')
        return false;
    out.name.assign(afterHash + 1, end);
    // A name that leads out of the content folder makes the whole line invalid, so verify never
    // opens it.
    return !out.name.empty() && !FileUtils::leavesContentFolders(out.name);
}

} // namespace

// With 5 problems among 160 files and named at 3, the text starts "5 of 160", names the first
// three and ends in ", ...".
std::string ContentCheck::Result::summary(size_t named) const
{
    if (problems.empty())
        return "all " + std::to_string(listed) + " content files are whole";
    // No list to count from: the problem is the list itself.
    if (listed == 0)
        return problems.front();
    std::string text = std::to_string(problems.size()) + " of " + std::to_string(listed) +
                       " content files are missing or damaged: ";
    for (size_t i = 0; i < problems.size() && i < named; ++i)
        text += (i ? ", " : "") + problems[i];
    if (problems.size() > named)
        text += ", ...";
    return text;
}

ContentCheck::Result ContentCheck::verify(const std::string& folder)
{
    Result result;
    // An empty folder stays empty, which makes the names relative to the working directory instead
    // of to "/".
    const std::string root = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::vector<uint8_t> list;
    BoundedFileReader::Result read = BoundedFileReader(kMaxListBytes).read(root + contentlist::kFileName, list);
    if (read.outcome != BoundedFileReader::Outcome::Read) {
        result.problems.push_back(std::string("the list ") + contentlist::kFileName + " cannot be read in " + folder +
                                  " (" + read.reason + ")");
        // listed is still 0 here, so summary gives this problem alone instead of a count.
        return result;
    }

    BoundedFileReader fileReader(kMaxFileBytes);
    // One buffer serves all files; each read clears it first.
    std::vector<uint8_t> bytes;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < list.size()) {
        // A last line without a newline ends at the end of the list; start then lands past the end
        // and the loop stops.
        size_t newline = start;
        while (newline < list.size() && list[newline] != '\n')
            ++newline;
        std::string line(list.begin() + static_cast<std::ptrdiff_t>(start),
                         list.begin() + static_cast<std::ptrdiff_t>(newline));
        start = newline + 1;
        ++lineNumber;
        // Blank lines are not counted as files, but they do count in lineNumber, so a reported
        // number matches the line in the list.
        if (line.empty())
            continue;
        // Counted before parsing, so damaged lines are part of the total that summary shows.
        ++result.listed;
        Entry entry;
        if (!parseLine(line, entry)) {
            result.problems.push_back(std::string(contentlist::kFileName) + " line " + std::to_string(lineNumber) +
                                      " is damaged");
            continue;
        }
        BoundedFileReader::Result file = fileReader.read(root + entry.name, bytes);
        if (file.outcome == BoundedFileReader::Outcome::Missing)
            result.problems.push_back(entry.name + " is missing");
        else if (file.outcome != BoundedFileReader::Outcome::Read)
            result.problems.push_back(entry.name + " cannot be read (" + file.reason + ")");
        else if (bytes.size() != entry.size)
            result.problems.push_back(entry.name + " has " + std::to_string(bytes.size()) + " bytes, not " +
                                      std::to_string(entry.size));
        else if (contentlist::hash(bytes.data(), bytes.size()) != entry.hash)
            result.problems.push_back(entry.name + " differs");
    }
    // Without this a list with no entries would leave no problems and pass as whole.
    if (result.listed == 0)
        result.problems.push_back(std::string("the list ") + contentlist::kFileName + " is empty");
    return result;
}

} // namespace engine
