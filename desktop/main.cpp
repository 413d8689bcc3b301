// pan-feast: the desktop program. See README.md for the options.
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/CommandLine.h"
#include "desktop/DesktopApp.h"
#include "desktop/GameWiring.h"
#include "engine/director/Application.h"
#include "desktop/MonkeySupervisor.h"
#include "desktop/ScriptRunner.h"

// Parses the command line, then ends in one of three ways: it prints usage, hands a monkey run to
// the supervisor, or builds the app and runs it. A bad command line exits with 2 and writes to
// stderr, while help goes to stdout and exits with 0. Scripts must be attached before run(), and a
// non-zero code from that step becomes the exit code without the app running.
int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    desktop::ParseResult parsed = desktop::parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "pan-feast: %s\n%s", parsed.error.c_str(), desktop::usageText().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(desktop::usageText().c_str(), stdout);
        return 0;
    }
    desktop::DesktopApp::ApplicationFactory factory = desktop::GameWiring::createGame;
    if (parsed.options.monkeyEvents > 0)
        return desktop::MonkeySupervisor::runDesktop(parsed.options, factory);
    desktop::DesktopApp app(parsed.options, factory);
    if (int code = desktop::ScriptRunner::attach(app); code != 0)
        return code;
    return app.run();
}
