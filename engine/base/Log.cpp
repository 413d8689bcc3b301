/*
 * Formats a printf-style line and routes it to the calling thread's innermost capture if there is
 * one, else to the shared sink, else to stderr. Captures form a per-thread chain through outer_.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {
LogSink& currentSink()
{
    static LogSink sink;
    return sink;
}

thread_local std::string* captureText = nullptr;
} // namespace

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its va_list, so the second pass needs its own.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    while (!line.empty() && line.back() == '\n')
        line.pop_back();

    if (captureText) {
        if (!captureText->empty())
            captureText->append("; ");
        captureText->append(line);
        return;
    }
    // Worker threads log too (the audio device opening in the background).
    static std::mutex mutex;
    // Held while the sink runs, so a sink must not call log() itself.
    std::lock_guard<std::mutex> lock(mutex);
    if (const LogSink& sink = currentSink())
        sink(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void setLogSink(LogSink sink)
{
    currentSink() = std::move(sink);
}

ThreadLogCapture::ThreadLogCapture() : outer_(captureText)
{
    // Captures must end in reverse order on the thread that made them, or captureText would
    // dangle.
    captureText = &text_;
}

ThreadLogCapture::~ThreadLogCapture()
{
    captureText = outer_;
}

} // namespace engine
