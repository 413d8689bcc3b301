#pragma once
// The privacy policy's text. It is not shipped with the game: it comes from
// the promotion server as HTML-like text, is reduced to plain lines and kept
// in memory for the rest of the run (never on disk). The first arrival at
// the home screen asks for it; a viewer opened before it has arrived asks
// again itself.
//
// One request at a time. A failed one (no network, an error status, a body
// over 1 MB, a reply that is not a policy text) is tried again without
// limit, after 1 s, then 2, 4, ... up to 60 s between tries, and each
// failure logs one line; calls to addYinSiHttp() while a try is waiting do
// nothing, so a viewer that asks every 0.5 s does not hammer the server.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Node;
} // namespace engine

class YinSiZhengCeManager {
public:
    static constexpr const char* kTag = "http_yinsizhengce";
    static constexpr const char* kPathAndQuery = "/port/api/protocal?p_type=1";
    static constexpr std::size_t kMaxReplyBytes = 1024 * 1024;
    static constexpr float kFirstRetryDelay = 1.0f;
    static constexpr float kMaxRetryDelay = 60.0f;
    // How much of the text goes into the log line of a reply.
    static constexpr std::size_t kLoggedBytes = 200;

    static YinSiZhengCeManager* getInstance();
    static void destroyInstance();

    // The converted text: plain lines, each ended by "\n"; empty until a
    // reply has been converted.
    virtual std::string getYinSiNeiRong();
    virtual void setYinSiNeiRong(std::string text);

    // Sends one request, unless one is under way or a retry is waiting.
    void addYinSiHttp();
    // The same, but a waiting retry goes now (someone opened a viewer):
    // the delays after later failures keep growing.
    void addYinSiHttpNow();
    void onResponseCallback(engine::HttpClient* client, engine::HttpResponse* response);

    // Paragraphs at "</p>", lines at "<br/>", each line cleaned and ended
    // by "\n"; the result is stored with setYinSiNeiRong.
    void decodeNeiRong(std::string html);
    // The conversion of decodeNeiRong on its own.
    static std::string convertNeiRong(const std::string& html);
    // Pieces between separators (empty ones kept), the rest after the last
    // separator only when not empty; the whole text when that gives none.
    static std::vector<std::string> decodeNeiRongQie(std::string text, std::string separator);
    // Removes each "<...>" and turns each "&...;" into one space.
    static std::string decodeNeiRongQu(std::string line);
    // The "p_content" text of a reply body: an object whose "data" is an
    // object with a string "p_content". Nothing for anything else.
    static std::optional<std::string> parseReply(const std::string& body);

    // Requests sent in this run.
    int getRequestCount() const { return requestCount_; }
    bool isRequestPending() const { return inFlight_; }
    // The delay of the retry that waits; 0 when none waits.
    float getRetryWait() const;

protected:
    YinSiZhengCeManager();
    virtual ~YinSiZhengCeManager();

private:
    void send();
    void fail(const std::string& why);

    std::string yinSiNeiRong_;
    // The target of the retry timer on the director's scheduler.
    engine::RefPtr<engine::Node> timer_;
    bool inFlight_ = false;
    bool retryWaiting_ = false;
    float nextDelay_ = kFirstRetryDelay;
    float currentWait_ = 0;
    int requestCount_ = 0;
};
