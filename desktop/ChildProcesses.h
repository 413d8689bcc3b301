#pragma once
// Programs the desktop host starts and does not wait for (the browser, the
// mail program): started directly through posix_spawnp with an argument
// vector, so no shell ever reads an argument. Finished ones are collected
// at the next start and when the owner goes, so none lingers as a zombie.
#include <string>
#include <sys/types.h>
#include <vector>

namespace desktop {

class ChildProcesses {
public:
    ChildProcesses() = default;
    ~ChildProcesses();
    ChildProcesses(const ChildProcesses&) = delete;
    ChildProcesses& operator=(const ChildProcesses&) = delete;

    // Starts arguments[0] (looked up on PATH) with the rest as its
    // arguments. On failure: false, and why in *error (errno's text).
    bool start(const std::vector<std::string>& arguments, std::string* error);

    // Collects the children that have finished, without waiting.
    void collectFinished();

    // Waits for every child started so far; the exit status of the last
    // one (-1 when none was running).
    int waitForAll();

private:
    std::vector<pid_t> children_;
};

} // namespace desktop
