// The same content folder served by Debian's nginx with the configuration in
// promotion-server/nginx/, the way a real deployment serves it (static
// files, a CDN in front). nginx runs in the foreground as this user, with
// everything it writes in a prefix folder of its own, on a free loopback
// port; the game's HTTP client and the game's reply reading check what it
// serves.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/http/HttpClient.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"
#include "engine/render/Image.h"
#include "host/PromotionAddress.h"
#include "privacy/YinSiZhengCeManager.h"
#include "tests/support/GameTestFixture.h"
#include "tests/support/PromotionLoopback.h"
#include "tests/support/TempFolder.h"

// Runs a real nginx for each test and checks its answers through the game's own HTTP client.
// Set-up fills the configuration templates with a free port and the content folder, writes them to
// a temporary folder, starts the process and waits for a first good answer; only then is the game
// pointed at it. Tear-down ends the process before the address is cleared. The tests share the
// base address, and a blocking helper turns each asynchronous request into a plain reply. The
// environment declared here is handed on to the child process.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using testsupport::PromotionLoopback;

// Tests are skipped when this path does not exist, so an nginx installed elsewhere is not used.
constexpr const char* kNginx = "/usr/sbin/nginx";

// A file that cannot be opened reads as an empty string; no error is raised.
std::string readText(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again: "a" to "aa" turns "aba" into "aabaa" and stops. The searched
    // text must not be empty, as an empty string is found at every position.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A port on 127.0.0.1 that was free a moment ago.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing the address leaves the port at 0, which asks the system to pick a free one;
    // getsockname then reads back which one it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The port is stored in network byte order; without the conversion 8080 would read as 36895 on
    // a little-endian machine.
    return ntohs(address.sin_port);
}

// The defaults describe a request that got no answer in time: not done, not successful, code 0.
struct Reply {
    bool done = false;
    bool succeed = false;
    long code = 0;
    std::string body;
};

class NginxPromotionTest : public testsupport::GameTestFixture {
protected:
    void SetUp() override
    {
        GameTestFixture::SetUp();
        // Skipping leaves set-up at once, but tear-down still runs; pid_ is still -1 then, so it
        // has no process to stop.
        if (!fs::exists(kNginx))
            GTEST_SKIP() << "nginx is not installed (scripts/setup.sh installs it)";
        runEmptyScene();
        port_ = freePort();
        base_ = "http://127.0.0.1:" + std::to_string(port_);
        const fs::path source = fs::path(PANFEAST_SOURCE_DIR) / "promotion-server" / "nginx";
        std::string site = readText(source / "promotion.conf.in");
        replaceAll(site, "@LISTEN@", "127.0.0.1:" + std::to_string(port_));
        replaceAll(site, "@CONTENT_ROOT@", PromotionLoopback::contentFolder());
        // The server's public address has to match base_, because the list test expects icon links
        // to begin with it.
        replaceAll(site, "@PUBLIC_BASE@", base_);
        prefix_.write("promotion.conf", site);
        prefix_.write("nginx.conf", readText(source / "standalone.conf.in"));
        // The error log named on the command line lies in one of these folders, so they must exist
        // before nginx starts.
        for (const char* folder : {"logs", "temp"})
            fs::create_directories(prefix_.path() / folder);

        // The closing slash matters, since file names are appended to this string directly.
        const std::string prefix = prefix_.path().string() + "/";
        std::vector<std::string> args = {
            "nginx", "-p", prefix, "-c", prefix + "nginx.conf", "-e", prefix + "logs/error.log"};
        // These pointers lead into the strings of args, so args must be complete by now and
        // outlive the spawn call; adding to it later could move the strings.
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        // The argument list is ended by a null pointer, not by a count.
        argv.push_back(nullptr);
        // posix_spawn returns the error number itself, so 0 is the only success.
        ASSERT_EQ(posix_spawn(&pid_, kNginx, nullptr, nullptr, argv.data(), environ), 0);

        // Ready once it answers; an nginx that gave up says why in its log.
        const bool up = PromotionLoopback::waitForHttp(
            [this] {
                int status = 0;
                // With WNOHANG the call returns 0 at once while nginx runs, and its pid once it
                // has exited. That also reaps the process, so pid_ is reset to keep tear-down from
                // signalling or awaiting a process that is gone.
                if (waitpid(pid_, &status, WNOHANG) == pid_) {
                    pid_ = -1;
                    // True here only ends the wait early; the check of pid_ after the wait tells
                    // this exit from a server that is up.
                    return true;
                }
                // A short limit keeps each probe brief, so the loop soon looks again whether the
                // process has died.
                return get("/port/api/protocal?p_type=1", 200).succeed;
            },
            std::chrono::milliseconds(15000));
        ASSERT_TRUE(up && pid_ > 0) << readText(prefix_.path() / "logs" / "error.log");
        PromotionAddress::set(base_);
    }

    void TearDown() override
    {
        // The guard matters beyond tidiness: kill with -1 would signal every process this user may
        // signal.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            // Blocks until nginx has exited, so it no longer writes to its prefix folder when that
            // member is destroyed.
            waitpid(pid_, &status, 0);
        }
        PromotionAddress::set("");
        GameTestFixture::TearDown();
    }

    // One GET through the game's client, waited for up to limit ms.
    Reply get(const std::string& pathOrUrl, int limitMs = 10000)
    {
        // Shared with the callback, which may still run after the wait has timed out and this
        // function has returned.
        auto reply = std::make_shared<Reply>();
        engine::HttpRequest* request = engine::HttpRequest::create();
        // Full addresses, such as the icon links from a list, are used as they are;
        // "/lists/xin.json" gets base_ in front.
        request->setUrl(pathOrUrl.rfind("http", 0) == 0 ? pathOrUrl : base_ + pathOrUrl);
        request->setResponseCallback([reply](engine::HttpClient*, engine::HttpResponse* response) {
            reply->done = true;
            reply->succeed = response->isSucceed();
            reply->code = response->getResponseCode();
            reply->body = response->getResponseDataString();
        });
        engine::HttpClient::getInstance().send(request);
        PromotionLoopback::waitForHttp([&reply] { return reply->done; }, std::chrono::milliseconds(limitMs));
        return *reply;
    }

    testsupport::TempFolder prefix_{"pf-nginx"};
    // Above 0 only while there is a child to stop and reap.
    pid_t pid_ = -1;
    int port_ = 0;
    std::string base_;
};

TEST_F(NginxPromotionTest, ServesTheListsThePolicyAndTheIconsAsTheGameReadsThem)
{
    const struct {
        const char* query;
        unsigned apps;
    } lists[] = {{"/port/api/appList?type=1&source_id=4", 8},
                 {"/port/api/appList?type=2&source_id=4", 12},
                 {"/port/api/appList?type=5&source_id=4", 24}};
    // Overwritten on each pass, so the icon fetched after the loop is the first one of the last
    // list.
    std::string icon;
    for (const auto& list : lists) {
        SCOPED_TRACE(list.query);
        Reply reply = get(list.query);
        ASSERT_TRUE(reply.succeed) << reply.code;
        rapidjson::Document json;
        json.Parse(reply.body.c_str());
        ASSERT_TRUE(json.IsObject() && json["data"].IsObject() && json["data"]["apps"].IsArray());
        EXPECT_EQ(json["data"]["apps"].Size(), list.apps);
        icon = json["data"]["apps"][0]["app_image"].GetString();
        EXPECT_EQ(icon.rfind(base_ + "/icons/", 0), 0u) << icon;
        // A placeholder still in the body would mean that nginx did not fill in its address.
        EXPECT_EQ(reply.body.find("{{base}}"), std::string::npos);
    }

    // The policy through the game's own request and conversion.
    YinSiZhengCeManager* manager = YinSiZhengCeManager::getInstance();
    // Goes to this nginx because set-up has passed base_ to PromotionAddress.
    manager->addYinSiHttp();
    ASSERT_TRUE(PromotionLoopback::waitForHttp([manager] { return !manager->isRequestPending(); }));
    EXPECT_EQ(manager->getYinSiNeiRong().rfind("Privacy Policy of Pan Feast\n", 0), 0u) << manager->getYinSiNeiRong();

    Reply picture = get(icon);
    ASSERT_TRUE(picture.succeed);
    engine::RefPtr<engine::Image> image(
        engine::Image::createWithImageData(reinterpret_cast<const uint8_t*>(picture.body.data()), picture.body.size()));
    ASSERT_TRUE(image);
    // The width is known only after decoding, so this shows that the picture arrived intact enough
    // to read.
    EXPECT_EQ(image->getWidth(), 192);
}

TEST_F(NginxPromotionTest, OtherQueriesAndFilesAreNotFound)
{
    // Wrong or missing query values come first, then files that exist but may not be fetched by
    // their own path. The address with ".." resolves to /lists/xin.json, which must stay hidden by
    // that route too.
    for (const char* path :
         {"/port/api/appList?type=3&source_id=4", "/port/api/appList?type=1&source_id=5", "/port/api/appList?type=1",
          "/port/api/protocal?p_type=2", "/lists/xin.json", "/policy/protocal.json", "/icons/nosuchapp.png",
          "/icons/../lists/xin.json", "/.generated", "/"}) {
        Reply reply = get(path);
        // A request without an answer has code 0, so 404 also proves that nginx replied.
        EXPECT_EQ(reply.code, 404) << path;
    }
}

} // namespace
