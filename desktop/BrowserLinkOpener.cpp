/*
 * Checks a link, then either logs it or hands it to a child process, with each outcome logged.
 */
#include "desktop/BrowserLinkOpener.h"

#include <utility>

#include "engine/base/Log.h"

namespace desktop {

BrowserLinkOpener::BrowserLinkOpener(std::string program, bool dryRun) : program_(std::move(program)), dryRun_(dryRun)
{
}

BrowserLinkOpener::~BrowserLinkOpener() = default;

bool BrowserLinkOpener::open(const std::string& link)
{
    // Runs before the check, so even a refused link clears away finished children.
    children_.collectFinished();
    std::string whyNot;
    if (!isAllowed(link, &whyNot)) {
        engine::log("desktop: not opening the link (%s)", whyNot.c_str());
        return false;
    }
    // Comes after the check, so a dry run refuses the same links as a real one.
    if (dryRun_) {
        engine::log("desktop: would open %s", link.c_str());
        return true;
    }
    std::string error;
    if (!children_.start({program_, link}, &error)) {
        engine::log("desktop: cannot start %s: %s", program_.c_str(), error.c_str());
        return false;
    }
    engine::log("desktop: opening %s", link.c_str());
    // True means the program started, not that it showed the page.
    return true;
}

int BrowserLinkOpener::waitForAll()
{
    return children_.waitForAll();
}

} // namespace desktop
