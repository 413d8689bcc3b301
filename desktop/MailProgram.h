#pragma once
// Starts the desktop's mail program with a picture attached:
// "xdg-email --attach FILE", started directly (fork and exec through
// posix_spawnp, an argument vector: no shell sees the file name). The
// program's name is given, so tests choose it. A dry-run one only logs
// what it would start (headless runs must not open a mail window).
//
// Started programs are not waited for; finished ones are collected at the
// next send() and when the MailProgram goes.
#include <string>

#include "desktop/ChildProcesses.h"

namespace desktop {

class MailProgram {
public:
    static constexpr const char* kDefaultProgram = "xdg-email";

    explicit MailProgram(std::string program = kDefaultProgram, bool dryRun = false);
    ~MailProgram();
    MailProgram(const MailProgram&) = delete;
    MailProgram& operator=(const MailProgram&) = delete;

    // False, with one log line, when the program could not be started.
    bool send(const std::string& picture);

    // Waits for every program started so far; the exit status of the last
    // one (-1 when none was running). For tests.
    int waitForAll();

    const std::string& getProgram() const { return program_; }

private:
    std::string program_;
    bool dryRun_;
    ChildProcesses children_;
};

} // namespace desktop
