/*
 * Runs the mail program as a child process for each picture, or just logs the command in a dry
 * run.
 */
#include "desktop/MailProgram.h"

#include <utility>

#include "engine/base/Log.h"

namespace desktop {

MailProgram::MailProgram(std::string program, bool dryRun) : program_(std::move(program)), dryRun_(dryRun) {}

MailProgram::~MailProgram() = default;

bool MailProgram::send(const std::string& picture)
{
    // Collecting here keeps finished children from piling up over many sends.
    children_.collectFinished();
    if (dryRun_) {
        engine::log("desktop: would start %s --attach %s", program_.c_str(), picture.c_str());
        return true;
    }
    std::string error;
    // The picture is an argument of its own, so a name with spaces stays whole. Success means
    // started, not mailed.
    if (!children_.start({program_, "--attach", picture}, &error)) {
        engine::log("desktop: cannot start %s to mail the picture: %s", program_.c_str(), error.c_str());
        return false;
    }
    engine::log("desktop: mailing %s with %s", picture.c_str(), program_.c_str());
    return true;
}

int MailProgram::waitForAll()
{
    return children_.waitForAll();
}

} // namespace desktop
