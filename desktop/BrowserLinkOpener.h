#pragma once
// Opens links in the desktop's browser through xdg-open. The program is
// started directly (posix_spawnp: no shell) with the link as its one
// argument, and only for links LinkOpener::isAllowed() accepts, even if the
// caller checked already.
//
// Started programs are not waited for: the finished ones are collected at
// the next open() and when the opener goes, so none lingers as a zombie
// while the game runs. A dry-run opener only logs what it would open
// (headless runs, which must not start a browser).
#include <string>

#include "desktop/ChildProcesses.h"
#include "desktop/LinkOpener.h"

namespace desktop {

class BrowserLinkOpener : public LinkOpener {
public:
    explicit BrowserLinkOpener(std::string program = "xdg-open", bool dryRun = false);
    ~BrowserLinkOpener() override;

    bool open(const std::string& link) override;

    // Waits for every program started so far; the exit status of the last
    // one (-1 when none was running). For tests.
    int waitForAll();

private:
    std::string program_;
    bool dryRun_;
    ChildProcesses children_;
};

} // namespace desktop
