/*
 * Keeps the latest event lines in a fixed ring, where a new line overwrites the oldest, and uses
 * the running count of records to read them back in order.
 */
#include "desktop/MonkeyTrace.h"

#include <algorithm>
#include <cstring>

namespace desktop {

void MonkeyTrace::copyText(char* into, size_t capacity, const std::string& text)
{
    const size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(into, text.data(), length);
    into[length] = '\0';
}

void MonkeyTrace::record(const std::string& line)
{
    copyText(lines_[recorded_ % kEvents], kLineBytes, line);
    ++recorded_;
}

void MonkeyTrace::setWhere(const std::string& text)
{
    copyText(where_, sizeof where_, text);
}

std::vector<std::string> MonkeyTrace::lines() const
{
    const uint64_t kept = std::min<uint64_t>(recorded_, kEvents);
    std::vector<std::string> out;
    out.reserve(kept);
    // After 305 records, i runs from 5 to 304: slots 5 to 299, then 0 to 4.
    for (uint64_t i = recorded_ - kept; i < recorded_; ++i)
        out.emplace_back(lines_[i % kEvents]);
    return out;
}

} // namespace desktop
