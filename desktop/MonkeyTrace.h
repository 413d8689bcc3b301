#pragma once
// The last few hundred events of a monkey life and where the game was, kept
// in memory shared between the life's process and its supervisor: when the
// life crashes, hangs or finds a dead end, the supervisor still reads what
// led there and prints it with the finding. Trivially copyable (no strings,
// no pointers), like MonkeyTally.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

struct MonkeyTrace {
    static constexpr size_t kEvents = 300;
    static constexpr size_t kLineBytes = 128;

    // Records one event's line, dropping the oldest once kEvents are kept.
    void record(const std::string& line);
    // Where the game is now: its scene and the nodes shown at the top of it.
    void setWhere(const std::string& text);

    // The kept lines, oldest first.
    std::vector<std::string> lines() const;
    std::string where() const { return where_; }
    uint64_t recorded() const { return recorded_; }

private:
    static void copyText(char* into, size_t capacity, const std::string& text);

    char lines_[kEvents][kLineBytes] = {};
    uint64_t recorded_ = 0;
    char where_[640] = {};
};

} // namespace desktop
