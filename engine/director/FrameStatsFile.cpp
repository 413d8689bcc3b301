/*
 * Turns frame reports into CSV rows: open() writes the header, write() appends a row built by
 * formatLine(), and close() gives the verdict. A write error is remembered in failed_ and surfaces
 * when the file closes. Without an open file, write() does nothing and close() succeeds.
 */
#include "engine/director/FrameStatsFile.h"

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

FrameStatsFile::~FrameStatsFile()
{
    close();
}

bool FrameStatsFile::open(const std::string& path)
{
    // An earlier file is finished first, so reopening neither leaks its handle nor mixes its
    // failure flag with the new one's.
    close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        log("frame stats: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    path_ = path;
    failed_ = std::fprintf(file_, "%s\n", kHeader) < 0;
    return true;
}

namespace {
std::string csvField(const std::string& text)
{
    // Plain names pass unchanged; otherwise inner quotes are doubled, so a "b", c becomes "a
    // ""b"", c".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}
} // namespace

std::string FrameStatsFile::formatLine(const Director::FrameReport& report, const std::string& scene)
{
    char numbers[256];
    std::snprintf(numbers, sizeof numbers, "%.3f,%.3f,%.3f,%.3f,%d,%d,%.3f,%d", report.totalMs, report.logicMs,
                  report.walkMs, report.drawMs, report.drawCalls, report.quads, report.screensFilled,
                  report.sceneBuilt ? 1 : 0);
    return std::to_string(report.frame) + "," + csvField(scene) + "," + numbers;
}

void FrameStatsFile::write(const Director::FrameReport& report, const std::string& scene)
{
    if (!file_)
        return;
    std::string line = formatLine(report, scene);
    line += '\n';
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size())
        failed_ = true;
}

bool FrameStatsFile::close()
{
    if (!file_)
        return true;
    bool ok = !failed_ && std::fflush(file_) == 0;
    // fclose stands on the left so that the handle is released even after an earlier failure.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok)
        log("frame stats: %s was not written completely", path_.c_str());
    return ok;
}

} // namespace engine
