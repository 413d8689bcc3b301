/*
 * Serves lists, a policy text and icons over loopback HTTP and can spoil its replies on purpose,
 * so that a client's error handling can be tried out. start() checks the folder, then listenOn()
 * installs one handler for all GET paths and runs the server loop on a thread. The handler counts
 * the request, reads fault and scope once, builds the good reply from disk and only then sends it
 * or puts the faulty one in its place. RefuseConnection works differently: it swaps the listening
 * socket for one that is merely bound. The lifecycle mutex keeps start(), stop() and setFault()
 * from overlapping.
 */
#include "promotion-server/PromotionServer.h"

#include <httplib.h>
#include <png.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr const char* kBasePlaceholder = "{{base}}";

struct FaultWord {
    PromotionServer::Fault fault;
    const char* word;
};
// Read in both directions, by parseFault() and faultName(). A fault without an entry here cannot
// be chosen by name and is reported as "?".
constexpr FaultWord kFaultWords[] = {
    {PromotionServer::Fault::None, "none"},
    {PromotionServer::Fault::RefuseConnection, "refuse"},
    {PromotionServer::Fault::Http500, "http-500"},
    {PromotionServer::Fault::Stall, "stall"},
    {PromotionServer::Fault::TruncatedBody, "truncated"},
    {PromotionServer::Fault::MalformedJson, "malformed-json"},
    {PromotionServer::Fault::WrongShapeJson, "wrong-shape"},
    {PromotionServer::Fault::HugeBody, "huge-body"},
    {PromotionServer::Fault::IconNotImage, "icon-not-image"},
    {PromotionServer::Fault::IconHuge, "icon-huge"},
    {PromotionServer::Fault::RedirectNonHttp, "redirect-file"},
};

// The lists by the "type" of their query.
const std::map<std::string, std::string> kListFiles = {
    {"1", "lists/tuichu.json"},
    {"2", "lists/xin.json"},
    {"5", "lists/huobao.json"},
};
constexpr const char* kPolicyFile = "policy/protocal.json";

// Runs for each request, so a change in the content folder shows without a restart. An empty file
// counts as read: inserting nothing marks buffer as failed, not in.
bool readFile(const fs::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return static_cast<bool>(in) || in.eof();
}

// The search goes on behind the inserted text, so a replacement that contains the placeholder is
// not expanded again. from must not be empty.
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool isIconFault(PromotionServer::Fault fault)
{
    return fault == PromotionServer::Fault::IconNotImage || fault == PromotionServer::Fault::IconHuge;
}

// A grey-scale PNG of one bit per pixel, all black: a few tens of
// kilobytes on the wire, 1.6 GB once a decoder spreads it over RGBA.
std::string makeHugePng(int side)
{
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return bytes;
    }
    // Eight pixels to a byte, rounded up: 20000 pixels take 2500 bytes. The same zeroed row is
    // written for every line, so the picture never exists unpacked in memory.
    std::vector<png_byte> row(static_cast<size_t>(side + 7) / 8, 0);
    // libpng reports errors by jumping back to this point. The row is built before it, so that its
    // destructor still runs on the way out.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // The flush function does nothing but has to be given: without one libpng falls back to its
    // own, which treats the pointer to bytes as a FILE*.
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, static_cast<png_uint_32>(side), static_cast<png_uint_32>(side), 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < side; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

} // namespace

struct PromotionServer::Impl {
    fs::path content;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int heldSocket = -1; // bound, never listening: what a refused connect meets

    std::mutex lifecycle; // start, stop and the refuse switch

    std::mutex stallMutex;
    std::condition_variable stallReleased;
    // Guarded by stallMutex; it tells stalled replies to give up waiting.
    bool stopping = false;
    std::atomic<long long> stallMs{std::chrono::milliseconds(kDefaultStallTime).count()};

    // Indexed by the numeric value of Route, so a new route needs a larger array.
    std::array<std::atomic<int>, 4> counts{};

    std::mutex hugeIconMutex;
    std::string hugeIcon; // made on first use

    const std::string& getHugeIcon()
    {
        // Keeps two icon requests from building the picture at once. Once filled, the string is
        // not written again, so the returned reference stays valid after the lock is released.
        std::lock_guard lock(hugeIconMutex);
        if (hugeIcon.empty())
            hugeIcon = makeHugePng(kHugeIconSide);
        return hugeIcon;
    }
};

// An unknown name leaves fault as it was; parseScope() treats scope the same way.
bool PromotionServer::parseFault(const std::string& name, Fault& fault)
{
    for (const FaultWord& word : kFaultWords) {
        if (name == word.word) {
            fault = word.fault;
            return true;
        }
    }
    return false;
}

const char* PromotionServer::faultName(Fault fault)
{
    for (const FaultWord& word : kFaultWords) {
        if (word.fault == fault)
            return word.word;
    }
    return "?";
}

bool PromotionServer::parseScope(const std::string& name, Scope& scope)
{
    static const std::map<std::string, Scope> scopes = {
        {"all", Scope::All}, {"lists", Scope::Lists}, {"policy", Scope::Policy}, {"icons", Scope::Icons}};
    auto found = scopes.find(name);
    if (found == scopes.end())
        return false;
    scope = found->second;
    return true;
}

PromotionServer::PromotionServer() : impl_(std::make_unique<Impl>()) {}

PromotionServer::~PromotionServer()
{
    stop();
}

bool PromotionServer::start(const fs::path& contentFolder, int port, std::string& error)
{
    // Called before the lock is taken, because stop() locks the same mutex and std::mutex is not
    // recursive.
    stop();
    std::lock_guard lock(impl_->lifecycle);
    // All content is checked before a port is taken, so a bad folder fails with the file's name
    // here and not as a 404 later.
    std::vector<std::string> needed = {kPolicyFile};
    for (const auto& [type, file] : kListFiles)
        needed.push_back(file);
    for (const std::string& file : needed) {
        std::error_code ignored;
        // The overload with an error code returns false for a path that cannot be examined, where
        // the other would throw.
        if (!fs::is_regular_file(contentFolder / file, ignored)) {
            error = "promotion content " + (contentFolder / file).string() + " is missing";
            return false;
        }
    }
    if (!fs::is_directory(contentFolder / "icons")) {
        error = "promotion content " + (contentFolder / "icons").string() + "/ is missing";
        return false;
    }
    impl_->content = contentFolder;
    // Only start() resets the counts; the new listenOn() after a refuse fault keeps them.
    for (auto& count : impl_->counts)
        count = 0;
    {
        std::lock_guard stall(impl_->stallMutex);
        // stop() above has set this flag. Left true, it would end every stall at once.
        impl_->stopping = false;
    }
    if (!listenOn(port, error))
        return false;
    // The fault may have been chosen before start(). With port 0 only a real bind finds out the
    // number that holdPort() needs.
    if (fault_.load() == Fault::RefuseConnection) {
        // Take the port first, then give up listening on it.
        stopListening();
        holdPort();
    }
    return true;
}

bool PromotionServer::listenOn(int port, std::string& error)
{
    auto server = std::make_unique<httplib::Server>();
    // One request per connection, so a client has to connect anew each time and cannot get round a
    // refused port on an old connection.
    server->set_keep_alive_max_count(1);
    // Address reuse for a quick restart on the same port, but not port
    // sharing: a port another server listens on is a failure to start.
    server->set_socket_options([](int socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Route route = Route::Other;
        if (req.path == "/port/api/appList")
            route = Route::List;
        else if (req.path == "/port/api/protocal")
            route = Route::Policy;
        else if (req.path.rfind("/icons/", 0) == 0)
            route = Route::Icon;
        // Counted before any stall or fault, so a request that is still waiting is already
        // included.
        ++impl_->counts[static_cast<size_t>(route)];

        // Read once, so switching the fault during a stall does not change the reply in progress.
        const Fault fault = fault_.load();
        const Scope scope = scope_.load();
        bool applies = false;
        if (route != Route::Other && fault != Fault::None) {
            // IconHuge with Scope::Lists still hits icons, while Http500 with Scope::Lists hits
            // lists alone. Paths of Route::Other get their plain 404 under any fault.
            if (isIconFault(fault))
                applies = route == Route::Icon;
            else
                applies = scope == Scope::All || (scope == Scope::Lists && route == Route::List) ||
                          (scope == Scope::Policy && route == Route::Policy) ||
                          (scope == Scope::Icons && route == Route::Icon);
        }

        if (applies && fault == Fault::Stall) {
            // The wait ends when the time is up or stop() sets the flag; the predicate ignores
            // spurious wake-ups. The normal reply follows either way.
            std::unique_lock lock(impl_->stallMutex);
            impl_->stallReleased.wait_for(lock, std::chrono::milliseconds(impl_->stallMs.load()),
                                          [this] { return impl_->stopping; });
        }

        std::string body;
        std::string type = kJson;
        // The good body is built even when a fault applies, so a wrong query or a missing file
        // gives 404 and not the fault. An absent parameter reads as an empty string and fails the
        // comparison.
        if (route == Route::List) {
            auto file = kListFiles.find(req.get_param_value("type"));
            if (file == kListFiles.end() || req.get_param_value("source_id") != "4" ||
                !readFile(impl_->content / file->second, body)) {
                res.status = 404;
                res.set_content("no such list", "text/plain");
                return;
            }
            // Done per request because the address is not known until the port is bound.
            replaceAll(body, kBasePlaceholder, getBaseUrl());
        } else if (route == Route::Policy) {
            if (req.get_param_value("p_type") != "1" || !readFile(impl_->content / kPolicyFile, body)) {
                res.status = 404;
                res.set_content("no such policy", "text/plain");
                return;
            }
        } else if (route == Route::Icon) {
            // Only lower-case letters, digits, '_' and '-' may stand before ".png".
            // "/icons/cake_1.png" reads cake_1.png, while a name with a slash or a further dot
            // does not match, so it cannot lead out of the icons folder.
            static const std::regex name(R"(/icons/([a-z0-9_-]+\.png))");
            std::smatch match;
            if (!std::regex_match(req.path, match, name) ||
                !readFile(impl_->content / "icons" / match[1].str(), body)) {
                res.status = 404;
                res.set_content("no such icon", "text/plain");
                return;
            }
            type = "image/png";
        } else {
            res.status = 404;
            res.set_content("not here", "text/plain");
            return;
        }

        if (!applies || fault == Fault::Stall) {
            res.set_content(body, type);
            return;
        }
        switch (fault) {
        case Fault::Http500:
            res.status = 500;
            res.set_content("the promotion server is having a bad day", "text/plain");
            break;
        case Fault::TruncatedBody: {
            // The provider runs after this handler has returned, so it must share ownership of the
            // body.
            auto shared = std::make_shared<std::string>(std::move(body));
            // The full size is announced as the length. For 1001 bytes, 500 are sent, and
            // returning false then makes httplib drop the connection.
            res.set_content_provider(shared->size(), type, [shared](size_t offset, size_t, httplib::DataSink& sink) {
                // Half of it, then the connection goes.
                if (offset == 0)
                    sink.write(shared->data(), shared->size() / 2);
                return false;
            });
            break;
        }
        case Fault::MalformedJson:
            // Both texts break off inside a string, so they fail in the parser and not in a later
            // check of the shape.
            res.set_content(route == Route::Policy ? R"({"data":{"p_content":"<p>Half a polic)"
                                                   : R"({"data":{"apps":[{"app_id":1,"app_name":"Cak)",
                            kJson);
            break;
        case Fault::WrongShapeJson:
            // "data" is an array here, so YinSiZhengCeManager::parseReply() gives up at its
            // IsObject() test.
            res.set_content(R"({"data":[{"apps":"none","p_content":7}],"code":"200"})", kJson);
            break;
        case Fault::HugeBody:
            // offset is the number of bytes sent so far. The parts add up to exactly 52428800
            // bytes of valid JSON: a head of 22, filler in blocks of 65536 with a shorter last one
            // of 65511, and a tail of 3. Size is thus the only thing wrong with it.
            res.set_chunked_content_provider(kJson, [](size_t offset, httplib::DataSink& sink) {
                static const std::string head = R"({"data":{"p_content":")";
                static const std::string tail = R"("}})";
                static const std::string filler(64 * 1024, 'a');
                if (offset >= kHugeBodyBytes) {
                    sink.done();
                    return true;
                }
                if (offset == 0)
                    return sink.write(head.data(), head.size());
                // The filler always stops short of the tail's length, so the closing characters
                // fit whole at the end.
                const size_t left = kHugeBodyBytes - offset;
                if (left <= tail.size())
                    return sink.write(tail.data(), left);
                return sink.write(filler.data(), std::min(filler.size(), left - tail.size()));
            });
            break;
        case Fault::IconNotImage:
            // The content type still claims a PNG; only the bytes give it away.
            res.set_content("<html><body>This is a web page, not a picture.</body></html>", "image/png");
            break;
        case Fault::IconHuge: res.set_content(impl_->getHugeIcon(), "image/png"); break;
        case Fault::RedirectNonHttp: res.set_redirect("file:///etc/passwd"); break;
        // None and Stall were answered above. RefuseConnection can get here when a request is
        // handled between the change of fault_ and the closing of the socket; it gets the normal
        // reply.
        case Fault::None:
        case Fault::RefuseConnection:
        case Fault::Stall: res.set_content(body, type); break;
        }
    });

    int bound = -1;
    if (port == 0) {
        bound = server->bind_to_any_port("127.0.0.1");
    } else if (server->bind_to_port("127.0.0.1", port)) {
        bound = port;
    }
    if (bound <= 0) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(port);
        return false;
    }
    // Set before the thread starts, so the first list served already carries the right address. A
    // failed bind leaves the former value.
    port_ = bound;
    // The thread uses a plain pointer to a server that Impl owns, which holds because
    // stopListening() joins the thread before it destroys the server.
    httplib::Server* raw = server.get();
    impl_->server = std::move(server);
    impl_->thread = std::thread([raw] { raw->listen_after_bind(); });
    // Until the loop runs, stop() would be lost and leave the thread in accept().
    while (!raw->is_running())
        std::this_thread::yield();
    return true;
}

// Needs port_ from an earlier listenOn() and the listening socket already closed. Address reuse is
// set because connections that closed a moment ago could otherwise block the bind.
void PromotionServer::holdPort()
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port_));
    impl_->heldSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(impl_->heldSocket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    ::bind(impl_->heldSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
}

// Ends either state, listening or holding, so setFault() can use it in both directions. Callers
// hold the lifecycle mutex. port_ is kept, so the same port can be taken again.
void PromotionServer::stopListening()
{
    if (impl_->server) {
        impl_->server->stop();
        // The thread still runs inside the server object, so the join must come before the reset.
        if (impl_->thread.joinable())
            impl_->thread.join();
        impl_->server.reset();
    }
    if (impl_->heldSocket >= 0) {
        ::close(impl_->heldSocket);
        impl_->heldSocket = -1;
    }
}

void PromotionServer::stop()
{
    {
        std::lock_guard stall(impl_->stallMutex);
        // Changed under the mutex so that a reply about to wait cannot miss it between its test
        // and its sleep. This comes before stopListening(), whose join would otherwise last as
        // long as the stall.
        impl_->stopping = true;
    }
    impl_->stallReleased.notify_all();
    std::lock_guard lock(impl_->lifecycle);
    stopListening();
}

bool PromotionServer::isRunning() const
{
    // A held port counts as running; if it did not, setFault() would return early and could never
    // switch RefuseConnection off.
    return impl_->server != nullptr || impl_->heldSocket >= 0;
}

std::string PromotionServer::getBaseUrl() const
{
    // port_ outlives stop(), so the last address is still given after the server has stopped.
    if (port_ == 0)
        return {};
    return "http://127.0.0.1:" + std::to_string(port_);
}

void PromotionServer::setFault(Fault fault, Scope scope)
{
    std::lock_guard lock(impl_->lifecycle);
    const Fault before = fault_.exchange(fault);
    // Stored before the early return, so calling again with the same fault and another scope still
    // takes effect.
    scope_ = scope;
    if (!isRunning() || before == fault)
        return;
    // Only changes into or out of RefuseConnection touch the sockets; the handler picks up all
    // other faults at the next request.
    if (fault == Fault::RefuseConnection) {
        stopListening();
        holdPort();
    } else if (before == Fault::RefuseConnection) {
        stopListening();
        std::string ignored;
        // The old port is asked for again, so addresses in lists that were already served keep
        // their meaning.
        listenOn(port_, ignored);
    }
}

void PromotionServer::setStallTime(std::chrono::milliseconds stall)
{
    // Read when a stall begins, so a reply that is already waiting keeps its former time.
    impl_->stallMs = stall.count();
}

std::chrono::milliseconds PromotionServer::getStallTime() const
{
    return std::chrono::milliseconds(impl_->stallMs.load());
}

int PromotionServer::getRequestCount(Route route) const
{
    return impl_->counts[static_cast<size_t>(route)].load();
}
