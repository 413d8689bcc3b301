/*
 * Fetches the policy text over HTTP, turns its markup into plain lines and holds the result for
 * callers that poll for it. A request runs from send() to onResponseCallback(), which hands a good
 * reply to decodeNeiRong() and anything else to fail(); fail() may set the timer that leads back
 * to send(). inFlight_ and retryWaiting_ are the gate: send() expects both to be false, and its
 * two callers see to that. The callbacks look the manager up in instanceSlot() when they run
 * instead of capturing it.
 */
#include "privacy/YinSiZhengCeManager.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"
#include "engine/scene/Node.h"
#include "host/PromotionAddress.h"

namespace {

constexpr const char* kRetryKey = "yinsi_retry";

// Kept apart from getInstance() so that a late callback can find out whether a manager exists
// without creating one.
YinSiZhengCeManager*& instanceSlot()
{
    static YinSiZhengCeManager* instance = nullptr;
    return instance;
}

// The beginning of a text for the log, with control characters (a
// terminal's escape sequences among them) shown as '?'.
std::string excerpt(const std::string& text, size_t bytes)
{
    std::string out = text.substr(0, bytes);
    // The cast matters for UTF-8 text: where char is signed, bytes from 0x80 up are negative and
    // would all turn into '?'.
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    if (text.size() > bytes)
        out += "...";
    return out;
}

} // namespace

YinSiZhengCeManager* YinSiZhengCeManager::getInstance()
{
    YinSiZhengCeManager*& instance = instanceSlot();
    if (!instance)
        instance = new YinSiZhengCeManager();
    return instance;
}

void YinSiZhengCeManager::destroyInstance()
{
    // Once the slot is null, a reply still on its way is dropped, and the next getInstance()
    // starts with no text and a request count of 0.
    YinSiZhengCeManager*& instance = instanceSlot();
    delete instance;
    instance = nullptr;
}

YinSiZhengCeManager::YinSiZhengCeManager() : timer_(engine::Node::create()) {}

YinSiZhengCeManager::~YinSiZhengCeManager()
{
    // The retry must not outlive its target. With no director left there is no scheduler to clear.
    if (engine::Director* director = engine::Director::existingInstance())
        director->getScheduler().unscheduleAllForTarget(timer_.get());
}

std::string YinSiZhengCeManager::getYinSiNeiRong()
{
    return yinSiNeiRong_;
}

void YinSiZhengCeManager::setYinSiNeiRong(std::string text)
{
    yinSiNeiRong_ = std::move(text);
}

void YinSiZhengCeManager::addYinSiHttp()
{
    if (inFlight_ || retryWaiting_)
        return;
    send();
}

void YinSiZhengCeManager::addYinSiHttpNow()
{
    if (inFlight_)
        return;
    // The waiting timer has to go first, or it would fire later and ask a second time. nextDelay_
    // is left alone, so opening a viewer again and again does not reset the back-off.
    if (retryWaiting_) {
        engine::Director::getInstance().getScheduler().unschedule(kRetryKey, timer_.get());
        retryWaiting_ = false;
    }
    send();
}

void YinSiZhengCeManager::send()
{
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(PromotionAddress::url(kPathAndQuery));
    request->setTag(kTag);
    request->setMaxBodySize(kMaxReplyBytes);
    // The reply goes to whichever manager is alive when it comes.
    request->setResponseCallback([](engine::HttpClient* client, engine::HttpResponse* response) {
        if (YinSiZhengCeManager* manager = instanceSlot())
            manager->onResponseCallback(client, response);
    });
    // Set before the request is handed over, so that a reply delivered during the call would still
    // leave the flag cleared.
    inFlight_ = true;
    ++requestCount_;
    engine::HttpClient::getInstance().send(request);
}

void YinSiZhengCeManager::onResponseCallback(engine::HttpClient*, engine::HttpResponse* response)
{
    // Replies of other requests that share the client are none of ours.
    if (response && response->getHttpRequest() && response->getHttpRequest()->getTag() != kTag)
        return;
    // Cleared on every path from here on, before fail() or a new request can depend on it. A null
    // response also gets this far and counts as a failure.
    inFlight_ = false;
    if (!response || !response->isSucceed()) {
        fail(response ? response->getErrorBuffer() : "no response");
        return;
    }
    const std::vector<char>& data = response->getResponseData();
    // A body of exactly 1048576 bytes still passes.
    if (data.size() > kMaxReplyBytes) {
        fail("policy reply of " + std::to_string(data.size()) + " bytes is over the cap");
        return;
    }
    std::optional<std::string> content = parseReply(response->getResponseDataString());
    if (!content) {
        fail("policy reply is not a JSON object with data.p_content text");
        return;
    }
    // A good reply ends the back-off, so a later series of failures starts at 1 s again.
    nextDelay_ = kFirstRetryDelay;
    engine::log("http yinsizhengce neirong:%s", excerpt(*content, kLoggedBytes).c_str());
    decodeNeiRong(*content);
}

void YinSiZhengCeManager::fail(const std::string& why)
{
    if (!yinSiNeiRong_.empty()) {
        // A text from an earlier reply stays; nothing more to fetch.
        engine::log("http fail: %s", why.c_str());
        return;
    }
    // The present delay is used and the next one doubled: 1, 2, 4, 8, 16, 32, then 60, because 64
    // is cut to the maximum.
    const float delay = nextDelay_;
    nextDelay_ = std::min(nextDelay_ * 2.0f, kMaxRetryDelay);
    engine::log("http fail: %s (policy text: next try in %g s)", why.c_str(), static_cast<double>(delay));
    retryWaiting_ = true;
    currentWait_ = delay;
    // The pair of timer_ and kRetryKey identifies this timer; addYinSiHttpNow() cancels it by the
    // same pair.
    engine::Director::getInstance().getScheduler().schedule(
        [](float) {
            if (YinSiZhengCeManager* manager = instanceSlot()) {
                // Must come before the call below, since addYinSiHttp() returns at once while a
                // retry is marked as waiting.
                manager->retryWaiting_ = false;
                manager->addYinSiHttp();
            }
        },
        timer_.get(), 0.0f, 0, delay, false, kRetryKey);
}

float YinSiZhengCeManager::getRetryWait() const
{
    // The whole delay chosen by fail(), not the time that is left of it.
    return retryWaiting_ ? currentWait_ : 0.0f;
}

std::optional<std::string> YinSiZhengCeManager::parseReply(const std::string& body)
{
    rapidjson::Document document;
    document.Parse(body.data(), body.size());
    // The type checks here and below come before each FindMember() or GetString(), because
    // RapidJSON asserts when those are used on a value of another type.
    if (document.HasParseError() || !document.IsObject())
        return std::nullopt;
    auto data = document.FindMember("data");
    if (data == document.MemberEnd() || !data->value.IsObject())
        return std::nullopt;
    auto content = data->value.FindMember("p_content");
    if (content == data->value.MemberEnd() || !content->value.IsString())
        return std::nullopt;
    // Passing the length keeps text that follows an escaped NUL character.
    return std::string(content->value.GetString(), content->value.GetStringLength());
}

std::vector<std::string> YinSiZhengCeManager::decodeNeiRongQie(std::string text, std::string separator)
{
    std::vector<std::string> pieces;
    // An empty separator is found at every position without moving start forward, so the loop
    // below would never end.
    if (separator.empty())
        return {text};
    // With "|" as separator, "a||b|" gives "a", "" and "b": the empty middle piece stays, the
    // empty rest does not.
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    if (start < text.size())
        pieces.push_back(text.substr(start));
    // Only an empty text gets here without a piece, so callers always receive at least one.
    if (pieces.empty())
        pieces.push_back(text);
    return pieces;
}

namespace {

// One pass of the cleaning: each span from the first `open` to the first
// `close` after it is replaced, left to right, until either is missing. The
// text before a span holds no `open`, so scanning on from the end of the
// last span finds what searching from the start again would: the same
// result in one walk, also for a megabyte of entities.
std::string replaceSpans(const std::string& line, char open, char close, const char* replacement)
{
    std::string out;
    out.reserve(line.size());
    size_t from = 0;
    for (;;) {
        const size_t begin = line.find(open, from);
        const size_t end = begin == std::string::npos ? std::string::npos : line.find(close, begin);
        if (end == std::string::npos) {
            out.append(line, from, std::string::npos);
            return out;
        }
        out.append(line, from, begin - from);
        out += replacement;
        from = end + 1;
    }
}

} // namespace

std::string YinSiZhengCeManager::decodeNeiRongQu(std::string line)
{
    // Tags go first so that an '&' inside a tag cannot pair with a ';' in the text after it: in <a
    // href="?x&y">one; two the other order would swallow "one" as well.
    return replaceSpans(replaceSpans(line, '<', '>', ""), '&', ';', " ");
}

void YinSiZhengCeManager::decodeNeiRong(std::string html)
{
    setYinSiNeiRong(convertNeiRong(html));
}

std::string YinSiZhengCeManager::convertNeiRong(const std::string& html)
{
    std::string text;
    // "<p>A&nbsp;B</p><p>C<br/>D</p>" splits into "<p>A&nbsp;B" and "<p>C<br/>D" and ends as "A
    // B\nC\nD\n". Empty input gives "\n", so any converted reply leaves a text that is not empty,
    // which is what fail() tests for.
    for (const std::string& paragraph : decodeNeiRongQie(html, "</p>")) {
        for (const std::string& line : decodeNeiRongQie(paragraph, "<br/>")) {
            text += decodeNeiRongQu(line);
            text += '\n';
        }
    }
    return text;
}
