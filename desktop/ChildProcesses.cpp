/*
 * Spawns programs and keeps their process ids in children_, from which collectFinished drops the
 * ended ones without blocking, while waitForAll blocks on each and then empties the list.
 */
#include "desktop/ChildProcesses.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace desktop {

ChildProcesses::~ChildProcesses()
{
    collectFinished();
}

bool ChildProcesses::start(const std::vector<std::string>& arguments, std::string* error)
{
    collectFinished();
    if (arguments.empty()) {
        if (error)
            *error = "no program";
        return false;
    }
    // argv needs writable char pointers, so it points into these copies, which must stay alive and
    // unchanged until the spawn call returns.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawnp returns the error number instead of setting errno, so strerror is given the
    // result.
    const int failure = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (failure != 0) {
        if (error)
            *error = std::strerror(failure);
        return false;
    }
    children_.push_back(child);
    return true;
}

int ChildProcesses::waitForAll()
{
    int last = -1;
    for (pid_t child : children_) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        last = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    children_.clear();
    return last;
}

void ChildProcesses::collectFinished()
{
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](pid_t child) {
                                       int status = 0;
                                       const pid_t done = waitpid(child, &status, WNOHANG);
                                       // With WNOHANG a result of 0 means still running and keeps
                                       // the id; an error drops it.
                                       return done == child || done < 0;
                                   }),
                    children_.end());
}

} // namespace desktop
