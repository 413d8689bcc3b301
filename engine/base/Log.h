#pragma once
// Engine logging: printf-style lines that go to stderr unless a sink is set.
// Tests install a sink to capture what the code under test reported.
#include <functional>
#include <string>

namespace engine {

using LogSink = std::function<void(const std::string& line)>;

// Formats one line (no trailing newline needed) and hands it to the sink.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink; an empty function restores the default (stderr).
void setLogSink(LogSink sink);

// While one lives, the lines this thread logs are kept here instead of
// going to the sink, so a worker can fold a decoder's complaint into one
// line of its own. A capture inside another keeps its lines to itself, and
// the outer one captures again once it has gone.
class ThreadLogCapture {
public:
    ThreadLogCapture();
    ~ThreadLogCapture();
    ThreadLogCapture(const ThreadLogCapture&) = delete;
    ThreadLogCapture& operator=(const ThreadLogCapture&) = delete;
    // The captured lines joined with "; ".
    const std::string& text() const { return text_; }

private:
    std::string text_;
    std::string* outer_ = nullptr;
};

} // namespace engine
