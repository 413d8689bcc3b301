#pragma once
// The sample promotion server: the three app lists, the policy text and the
// app icons, served on 127.0.0.1 from a content folder that the content
// generator writes (see docs/promotion-server.md). The desktop program runs
// one in-process so the game's requests succeed without a network; the
// tests run one to see how the game copes with every way a server can let
// it down (the fault switches).
//
// Routes, as the game asks for them:
//   /port/api/appList?type=1|2|5&source_id=4   lists/tuichu|xin|huobao.json
//   /port/api/protocal?p_type=1                policy/protocal.json
//   /icons/NAME.png                            icons/NAME.png
// "{{base}}" in a list is replaced by the server's own address
// (http://127.0.0.1:PORT), so the icon links in the lists lead back here.
//
// The server answers on a thread of its own (cpp-httplib's); every public
// member may be called from any thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

class PromotionServer {
public:
    // One way for the server to let its client down. None serves the
    // content as it is.
    enum class Fault {
        None,
        RefuseConnection, // the port is held but nobody listens: connect is refused
        Http500,          // status 500 with a short text body
        Stall,            // the reply waits getStallTime() (30 s) before it comes
        TruncatedBody,    // announces the whole body, sends half, hangs up
        MalformedJson,    // a JSON text cut off in the middle
        WrongShapeJson,   // valid JSON, but not the shape the game expects
        HugeBody,         // a 50 MB body (chunked, so no length warns the client)
        IconNotImage,     // icons: text where a PNG should be
        IconHuge,         // icons: a real PNG of 20000 x 20000 pixels
        RedirectNonHttp,  // a redirect to file:///etc/passwd
    };
    // Which requests a fault applies to. Icon faults apply to icons only,
    // whatever the scope says.
    enum class Scope { All, Lists, Policy, Icons };
    enum class Route { List, Policy, Icon, Other };

    static constexpr std::chrono::seconds kDefaultStallTime{30};
    static constexpr std::size_t kHugeBodyBytes = 50u * 1024u * 1024u;
    static constexpr int kHugeIconSide = 20000;

    // Reads the fault names of the program option ("http-500", ...).
    static bool parseFault(const std::string& name, Fault& fault);
    static const char* faultName(Fault fault);
    static bool parseScope(const std::string& name, Scope& scope);

    PromotionServer();
    ~PromotionServer();
    PromotionServer(const PromotionServer&) = delete;
    PromotionServer& operator=(const PromotionServer&) = delete;

    // Starts serving the folder on 127.0.0.1:port (0 picks a free port).
    // False, with the reason in error, when the folder lacks the content or
    // the port cannot be had. A running server is stopped first.
    bool start(const std::filesystem::path& contentFolder, int port, std::string& error);
    // Stops listening and waits for the server's thread; a stalled reply is
    // released at once. Safe to call twice.
    void stop();
    bool isRunning() const;

    int getPort() const { return port_; }
    // "http://127.0.0.1:PORT", no trailing slash; empty before start().
    std::string getBaseUrl() const;

    // Switch a fault on (or off with Fault::None) for the requests that
    // follow. RefuseConnection closes the listening socket at once and keeps
    // the port; switching it off listens on the same port again.
    void setFault(Fault fault, Scope scope = Scope::All);
    Fault getFault() const { return fault_.load(); }
    void setStallTime(std::chrono::milliseconds stall);
    std::chrono::milliseconds getStallTime() const;

    // Requests answered (or begun) per route since start().
    int getRequestCount(Route route) const;

private:
    struct Impl;
    bool listenOn(int port, std::string& error);
    void stopListening();
    // Binds the port without listening, so connecting to it is refused.
    void holdPort();

    std::unique_ptr<Impl> impl_;
    std::atomic<Fault> fault_{Fault::None};
    std::atomic<Scope> scope_{Scope::All};
    int port_ = 0;
};
