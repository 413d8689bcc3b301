#include "desktop/BrowserLinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

extern char** environ;

namespace desktop {

BrowserLinkOpener::BrowserLinkOpener(std::string program, bool dryRun) : program_(std::move(program)), dryRun_(dryRun)
{
}

BrowserLinkOpener::~BrowserLinkOpener()
{
    collectFinished();
}

bool BrowserLinkOpener::open(const std::string& link)
{
    collectFinished();
    std::string whyNot;
    if (!isAllowed(link, &whyNot)) {
        engine::log("desktop: not opening the link (%s)", whyNot.c_str());
        return false;
    }
    if (dryRun_) {
        engine::log("desktop: would open %s", link.c_str());
        return true;
    }
    std::string program = program_;
    std::string argument = link;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        engine::log("desktop: cannot start %s: %s", program_.c_str(), std::strerror(error));
        return false;
    }
    children_.push_back(child);
    engine::log("desktop: opening %s", link.c_str());
    return true;
}

int BrowserLinkOpener::waitForAll()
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

void BrowserLinkOpener::collectFinished()
{
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](pid_t child) {
                                       int status = 0;
                                       pid_t done = waitpid(child, &status, WNOHANG);
                                       return done == child || done < 0;
                                   }),
                    children_.end());
}

} // namespace desktop
