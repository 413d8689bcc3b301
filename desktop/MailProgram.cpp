#include "desktop/MailProgram.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

extern char** environ;

namespace desktop {

MailProgram::MailProgram(std::string program, bool dryRun) : program_(std::move(program)), dryRun_(dryRun) {}

MailProgram::~MailProgram()
{
    collectFinished();
}

bool MailProgram::send(const std::string& picture)
{
    collectFinished();
    if (dryRun_) {
        engine::log("desktop: would start %s --attach %s", program_.c_str(), picture.c_str());
        return true;
    }
    std::string program = program_;
    std::string option = "--attach";
    std::string file = picture;
    char* argv[] = {program.data(), option.data(), file.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        engine::log("desktop: cannot start %s to mail the picture: %s", program_.c_str(), std::strerror(error));
        return false;
    }
    children_.push_back(child);
    engine::log("desktop: mailing %s with %s", picture.c_str(), program_.c_str());
    return true;
}

int MailProgram::waitForAll()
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

void MailProgram::collectFinished()
{
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](pid_t child) {
                                       int status = 0;
                                       const pid_t done = waitpid(child, &status, WNOHANG);
                                       return done == child || done < 0;
                                   }),
                    children_.end());
}

} // namespace desktop
