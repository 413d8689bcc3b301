/*
 * Builds a text report of process memory whenever the resident size passes the previous high, then
 * writes the last report out on request. observe() compares first and gathers only on a new high,
 * replacing the stored text whole, so write() prints figures that all belong to one frame. The
 * helpers above it each return a finished block of text: one parses the kernel's mapping list,
 * another groups the renderer's live textures by size. They keep no state between calls.
 */
#include "bench/frame/MemoryProbe.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace {

// Reads through to the end of the stream instead of asking for a size first, because /proc files
// report a length of zero. A file that cannot be opened gives an empty string.
std::string readFile(const char* path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

double mib(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

// Resident and anonymous kB of every mapping, summed by what it maps: the
// file, [heap], [stack], or for unnamed memory its size (thread stacks are
// 8 MiB, the driver's buffers other sizes).
std::string smapsByMapping()
{
    std::ifstream in("/proc/self/smaps");
    struct Sum {
        long rss = 0, anonymous = 0, count = 0;
    };
    std::map<std::string, Sum> sums;
    std::string line, current;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        // A mapping's header starts with its address range "lo-hi".
        const size_t dash = line.find('-');
        // An address has at most 16 hex digits, so the dash sits at index 16 or lower with nothing
        // but hex digits before it. Field lines such as "Rss:" fail this test and fall through to
        // the parsing below.
        if (dash != std::string::npos && dash < 17 && line.find(' ') > dash &&
            line.find_first_not_of("0123456789abcdef") == dash) {
            std::istringstream fields(line);
            std::string range, perms, offset, device, inode, name;
            fields >> range >> perms >> offset >> device >> inode;
            std::getline(fields, name);
            // For an unnamed mapping only padding, or nothing, is left; find_first_not_of then
            // returns npos and the erase empties the string, which leads to the size label.
            name.erase(0, name.find_first_not_of(' '));
            if (name.empty()) {
                unsigned long lo = std::stoul(range.substr(0, dash), nullptr, 16);
                unsigned long hi = std::stoul(range.substr(dash + 1), nullptr, 16);
                char label[64];
                // The rounded size is the grouping key: a range of 0x800000 bytes becomes
                // "[unnamed, 8.00 MiB maps]", and one a 4 KiB page larger rounds to the same label
                // and joins that sum.
                std::snprintf(label, sizeof label, "[unnamed, %.2f MiB maps]", mib(double(hi - lo)));
                name = label;
            }
            current = name;
            ++sums[current].count;
            continue;
        }
        long kb = 0;
        // The field lines carry no mapping name, so they count towards the header read last, held
        // in current.
        if (std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1)
            sums[current].rss += kb;
        else if (std::sscanf(line.c_str(), "Anonymous: %ld kB", &kb) == 1)
            sums[current].anonymous += kb;
    }
    std::vector<std::pair<std::string, Sum>> sorted(sums.begin(), sums.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second.rss > b.second.rss; });
    std::ostringstream out;
    char row[512];
    std::snprintf(row, sizeof row, "%10s %10s %6s  %s\n", "rss MiB", "anon MiB", "maps", "mapping");
    out << row;
    for (const auto& [name, sum] : sorted) {
        // The sums are in kB, so groups under 0.25 MiB resident are left out of the table.
        if (sum.rss < 256)
            continue;
        std::snprintf(row, sizeof row, "%10.2f %10.2f %6ld  %s\n", sum.rss / 1024.0, sum.anonymous / 1024.0, sum.count,
                      name.c_str());
        out << row;
    }
    return out.str();
}

std::string textures(engine::Renderer& renderer)
{
    std::map<std::pair<int, int>, std::pair<int, int>> bySize; // w x h -> pictures, targets
    double pictureBytes = 0, targetBytes = 0;
    for (const engine::Texture* t : renderer.getLiveTextures()) {
        // Four bytes a pixel whatever the real format: 1024 x 1024 counts as 4 MiB.
        const double bytes = 4.0 * t->getPixelsWide() * t->getPixelsHigh();
        auto& [pictures, targets] = bySize[{t->getPixelsWide(), t->getPixelsHigh()}];
        if (t->isRenderTarget()) {
            targetBytes += bytes;
            ++targets;
        } else {
            pictureBytes += bytes;
            ++pictures;
        }
    }
    std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> sorted(bySize.begin(), bySize.end());
    auto bytesOf = [](const auto& e) {
        // Converting the width to double first keeps the whole product out of int arithmetic,
        // which large textures could overflow.
        return double(e.first.first) * e.first.second * 4.0 * (e.second.first + e.second.second);
    };
    std::sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) { return bytesOf(a) > bytesOf(b); });
    std::ostringstream out;
    char row[256];
    engine::TextureCache& cache = renderer.getTextureCache();
    std::snprintf(row, sizeof row,
                  "textures: %zu live, pictures %.2f MiB, render targets %.2f MiB (as RGBA); cache lists %zu, parks %zu, "
                  "prefetch outstanding %zu\n",
                  renderer.getLiveTextures().size(), mib(pictureBytes), mib(targetBytes), cache.getTextureCount(),
                  cache.getParkedCount(), cache.getPrefetchOutstanding());
    out << row;
    size_t listed = 0;
    for (const auto& e : sorted) {
        // Stops after the 25 sizes that take the most bytes; the totals in the heading still cover
        // every live texture.
        if (listed++ == 25)
            break;
        std::snprintf(row, sizeof row, "  %5d x %-5d %3d pictures %3d targets  %.2f MiB\n", e.first.first,
                      e.first.second, e.second.first, e.second.second, mib(bytesOf(e)));
        out << row;
    }
    return out.str();
}

} // namespace

void MemoryProbe::observe(uint64_t frame, const std::string& scene, double residentMiB, engine::Renderer* renderer)
{
    // resident_ starts at -1, so the first reading of zero or more is taken; an equal reading
    // later keeps the earlier snapshot.
    if (residentMiB <= resident_)
        return;
    frame_ = frame;
    scene_ = scene;
    resident_ = residentMiB;
    std::ostringstream out;
    // The struct keyword is needed because the function of the same name hides the type.
    struct mallinfo2 heap = mallinfo2();
    char row[256];
    std::snprintf(row, sizeof row,
                  "allocator: heap arena %.2f MiB (in use %.2f, free %.2f), mmapped blocks %.2f MiB in %zu\n",
                  mib(double(heap.arena)), mib(double(heap.uordblks)), mib(double(heap.fordblks)),
                  mib(double(heap.hblkhd)), heap.hblks);
    out << row;
    // Without a renderer the texture section is simply left out.
    if (renderer)
        out << textures(*renderer);
    out << "\n/proc/self/smaps_rollup:\n" << readFile("/proc/self/smaps_rollup");
    std::string status = readFile("/proc/self/status");
    for (const char* key : {"Threads:", "VmHWM:", "VmRSS:", "RssAnon:", "RssFile:"}) {
        size_t at = status.find(key);
        // The + 1 keeps the line's own newline, so the picked lines stay separate.
        if (at != std::string::npos)
            out << status.substr(at, status.find('\n', at) - at + 1);
    }
    out << "\n/proc/self/smaps by mapping:\n" << smapsByMapping();
    text_ = out.str();
}

bool MemoryProbe::write(const std::string& path, double peakMiB) const
{
    std::ofstream out(path);
    if (!out)
        return false;
    // The peak comes from the caller and can exceed resident_, which knows only the values passed
    // to observe().
    out << "largest resident set at the end of a frame: " << resident_ << " MiB, frame " << frame_ << " (scene "
        << scene_ << "); peak of the run " << peakMiB << " MiB\n\n"
        << text_;
    return bool(out);
}
