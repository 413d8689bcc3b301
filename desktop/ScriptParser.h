#pragma once
// Reads an automation script: one command a line, '#' comments, blank lines
// ignored (the language is described in docs/automation.md). The whole text
// is parsed before anything runs, so a mistake on the last line stops the
// script before its first; the first problem is reported with its line.
#include <string>
#include <vector>

#include "desktop/ScriptCommand.h"

namespace desktop {

class ScriptParser {
public:
    struct Result {
        std::vector<ScriptCommand> commands;
        // 0 when the script parsed; else the line of the first problem.
        int errorLine = 0;
        std::string error;

        bool ok() const { return errorLine == 0; }
    };

    static Result parse(const std::string& text);

    // The default drag duration, in seconds.
    static constexpr double kDefaultDragSeconds = 0.5;
};

} // namespace desktop
