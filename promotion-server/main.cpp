// pf-promotion-server: the sample promotion server as a program of its own,
// for playing the game against a server in another process (pan-feast
// --promo-url) and for trying the fault switches by hand.
//
//     pf-promotion-server --content DIR [--port N] [--fault NAME] [--scope all|lists|policy|icons]
//
// It prints the address it serves on and runs until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <pthread.h>

#include "promotion-server/PromotionServer.h"

namespace {

int usage(const char* why)
{
    std::fprintf(stderr, "pf-promotion-server: %s\n", why);
    std::fprintf(stderr,
                 "usage: pf-promotion-server --content DIR [--port N] [--fault NAME] [--scope all|lists|policy|icons]\n"
                 "faults: none refuse http-500 stall truncated malformed-json wrong-shape huge-body icon-not-image "
                 "icon-huge redirect-file\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string content;
    int port = 0;
    PromotionServer::Fault fault = PromotionServer::Fault::None;
    PromotionServer::Scope scope = PromotionServer::Scope::All;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return usage(("missing value after " + option).c_str());
        const std::string value = argv[++i];
        if (option == "--content") {
            content = value;
        } else if (option == "--port") {
            char* end = nullptr;
            const long number = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || number < 0 || number > 65535)
                return usage(("--port wants a number from 0 to 65535, not \"" + value + "\"").c_str());
            port = static_cast<int>(number);
        } else if (option == "--fault") {
            if (!PromotionServer::parseFault(value, fault))
                return usage(("unknown fault \"" + value + "\"").c_str());
        } else if (option == "--scope") {
            if (!PromotionServer::parseScope(value, scope))
                return usage(("unknown scope \"" + value + "\"").c_str());
        } else {
            return usage(("unknown option " + option).c_str());
        }
    }
    if (content.empty())
        return usage("--content DIR is required");

    // The signals wait for sigwait() below, not for whichever thread they hit.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    PromotionServer server;
    server.setFault(fault, scope);
    std::string error;
    if (!server.start(content, port, error)) {
        std::fprintf(stderr, "pf-promotion-server: %s\n", error.c_str());
        return 1;
    }
    std::printf("pf-promotion-server: serving %s on %s (fault: %s)\n", content.c_str(), server.getBaseUrl().c_str(),
                PromotionServer::faultName(fault));
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
