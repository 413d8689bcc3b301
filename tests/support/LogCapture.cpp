/*
 * Registers a log sink that appends each engine line to lines_.
 */
#include "tests/support/LogCapture.h"

#include "engine/base/Log.h"

namespace testsupport {

LogCapture::LogCapture()
{
    engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture()
{
    // The sink captured this, so it is replaced before lines_ goes.
    engine::setLogSink({});
}

bool LogCapture::contains(const std::string& text) const
{
    for (const auto& line : lines_)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace testsupport
