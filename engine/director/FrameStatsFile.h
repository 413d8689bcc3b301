#pragma once
// Writes what each drawn frame cost as one line of CSV, for finding slow
// frames after a run. The first line names the columns:
//
//   frame,scene,total_ms,input_logic_ms,walk_ms,draw_ms,draw_calls,quads,screens_filled,scene_built
//
// scene is whatever the caller names the scene on show; scene_built is 1
// for a frame in which a scene was built (the report's sceneBuilt). Lines are buffered and reach the
// file at close() (or destruction).
#include <cstdio>
#include <string>

#include "engine/director/Director.h"

namespace engine {

class FrameStatsFile {
public:
    static constexpr const char* kHeader =
        "frame,scene,total_ms,input_logic_ms,walk_ms,draw_ms,draw_calls,quads,screens_filled,scene_built";

    FrameStatsFile() = default;
    ~FrameStatsFile();
    FrameStatsFile(const FrameStatsFile&) = delete;
    FrameStatsFile& operator=(const FrameStatsFile&) = delete;

    // Creates (or truncates) the file and writes the header; false with a
    // log line when it cannot.
    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    // A scene name holding a comma, quote or line break is quoted.
    void write(const Director::FrameReport& report, const std::string& scene);
    // Flushes and closes; false with a log line when the data did not all
    // reach the disk.
    bool close();

    // One line without its line break (what write() adds).
    static std::string formatLine(const Director::FrameReport& report, const std::string& scene);

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
};

} // namespace engine
