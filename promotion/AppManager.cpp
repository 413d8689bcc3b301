/*
 * Fetches three lists of promoted apps, drops the installed ones and downloads an icon for each
 * remaining record. A list goes from requestList() through onResponseCallback() and parseAppList()
 * to takeList(); once all three are in, a pump node in the running scene asks for missing icons
 * step by step, next to direct requests through the addPngHttp methods. The vectors of sent tags
 * stop a request from being made twice, and failures are tried again after growing waits. Lists
 * wait on a scheduler timer, icons on clock_, and both hang on timerNode(). Reply callbacks go
 * through instance_, so a reply arriving after destroyInstance() is dropped.
 */
#include "promotion/AppManager.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include <rapidjson/document.h>

#include "app/KeloData.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "host/PromotionAddress.h"

AppManager* AppManager::instance_ = nullptr;

namespace {

// What sets one list apart from the others. The tag names its request, its entry in sentListTags_
// and its retry timer; iconPrefix keeps icon tags of the same app apart between lists.
struct ListInfo {
    const char* tag;
    const char* query;
    const char* iconPrefix;
    const char* word; // for the log lines
};

// Indexed by the value of List, as are apps_, received_, retryPending_ and listBackoff_, so the
// rows must keep the order of that enum.
const ListInfo kLists[3] = {
    {AppManager::kTuiChuTag, "/port/api/appList?type=1&source_id=4", "tuichu_", "tuichu_app"},
    {AppManager::kXinTag, "/port/api/appList?type=2&source_id=4", "xin_", "xin_app"},
    {AppManager::kHuoBaoTag, "/port/api/appList?type=5&source_id=4", "huobao_", "huobao_app"},
};

bool isWebLink(const std::string& link)
{
    auto startsWith = [&](const char* prefix) {
        const std::size_t n = std::char_traits<char>::length(prefix);
        if (link.size() <= n)
            return false;
        for (std::size_t i = 0; i < n; ++i) {
            char c = link[i];
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
            if (c != prefix[i])
                return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// Doubles the previous wait up to the cap; zero or less means there was no failure before. A first
// wait of w is followed by 2w, then 4w, until kLongestRetrySeconds holds it.
float nextWait(float last)
{
    if (last <= 0)
        return AppManager::kFirstRetrySeconds;
    return std::min(last * 2, AppManager::kLongestRetrySeconds);
}

// A missing member and one that is not a string both give an empty string, so an incomplete record
// does not spoil the whole list.
std::string memberText(const rapidjson::Value& object, const char* name)
{
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString())
        return std::string();
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

} // namespace

AppManager* AppManager::getInstance()
{
    // Created on first use. The allocation does not throw, so the result is null if memory runs
    // out.
    if (!instance_)
        instance_ = new (std::nothrow) AppManager();
    return instance_;
}

void AppManager::destroyInstance()
{
    delete instance_;
    instance_ = nullptr;
}

AppManager::AppManager()
{
    // One draw from the engine's generator seeds the manager's own, so later draws here do not
    // shift the engine's sequence.
    random_.seed(static_cast<uint64_t>(engine::Random::getInstance().randomInt(0, 0x7fffffff)));
    newBadgeLayout_ = randomNumber() % 6;
}

// Never negative, so the remainder by a positive n is a valid index from 0 to n - 1.
int AppManager::randomNumber()
{
    return random_.randomInt(0, 0x7fffffff);
}

AppManager::~AppManager()
{
    if (timer_) {
        // The clock and the list retries capture this and must not fire after the delete.
        // existingInstance() may give null, in which case there is no scheduler to clean up.
        if (engine::Director* director = engine::Director::existingInstance())
            director->getScheduler().unscheduleAllForTarget(timer_.get());
    }
}

engine::Node* AppManager::timerNode()
{
    if (!timer_) {
        timer_ = engine::Node::create();
        // The manager's own clock: icon waits are measured in game time, so
        // a fixed-step run retries on the same frame every time.
        engine::Director::getInstance().getScheduler().scheduleUpdate(timer_.get(), 0, false,
                                                                      [this](float dt) { clock_ += dt; });
    }
    return timer_.get();
}

// --- Lists -------------------------------------------------------------------

void AppManager::addTuiChuAppHttp()
{
    requestList(List::TuiChu);
}

void AppManager::addXinAppHttp()
{
    requestList(List::Xin);
}

void AppManager::addHuoBaoAppHttp()
{
    requestList(List::HuoBao);
}

// Sends at most one request per list at a time. The tag stays in sentListTags_ after a good reply
// as well, so a list that was fetched is not asked for again; listFailed() is what takes it out.
void AppManager::requestList(List list)
{
    const int i = static_cast<int>(list);
    const ListInfo& info = kLists[i];
    if (ishadValueFromVector(sentListTags_, info.tag))
        return;
    // A retry is already waiting for its time: the host's second delivery
    // of the installed apps does not jump the queue.
    if (retryPending_[i])
        return;
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(PromotionAddress::url(info.query));
    request->setTag(info.tag);
    request->setMaxBodySize(kMaxListBytes);
    request->setResponseCallback([](engine::HttpClient* client, engine::HttpResponse* response) {
        if (instance_)
            instance_->onResponseCallback(client, response);
    });
    engine::HttpClient::getInstance().send(request);
    sentListTags_.push_back(info.tag);
    ++listRequests_[i];
}

void AppManager::onResponseCallback(engine::HttpClient*, engine::HttpResponse* response)
{
    if (!response || !response->getHttpRequest())
        return;
    const std::string tag = response->getHttpRequest()->getTag();
    int i = -1;
    // The reply is matched to its list by the request's tag; an unknown tag is ignored.
    for (int k = 0; k < 3; ++k) {
        if (tag == kLists[k].tag)
            i = k;
    }
    if (i < 0)
        return;
    const List list = static_cast<List>(i);
    if (!response->isSucceed()) {
        listFailed(list, response->getErrorBuffer());
        return;
    }
    if (received_[i])
        return;
    const std::vector<char>& body = response->getResponseData();
    std::vector<APP_TYPE> apps;
    std::string error;
    // A reply that arrives but cannot be read takes the same path as a failed transfer, so it is
    // asked for again after a wait.
    if (!parseAppList(body.data(), body.size(), apps, error)) {
        listFailed(list, error);
        return;
    }
    listBackoff_[i] = 0;
    takeList(list, apps);
}

void AppManager::listFailed(List list, const std::string& why)
{
    const int i = static_cast<int>(list);
    const ListInfo& info = kLists[i];
    // The tag has to go, or requestList() would take the list as still under way and the retry
    // would do nothing.
    sentListTags_.erase(std::remove(sentListTags_.begin(), sentListTags_.end(), std::string(info.tag)),
                        sentListTags_.end());
    const float wait = nextWait(listBackoff_[i]);
    listBackoff_[i] = wait;
    char line[64];
    std::snprintf(line, sizeof line, "; %s again in %g s", info.tag, wait);
    engine::log("http fail: %s", (why + line).c_str());
    retryPending_[i] = true;
    engine::Director::getInstance().getScheduler().schedule(
        [this, list, i](float) {
            // Cleared before the call, since requestList() returns at once while a retry is
            // pending.
            retryPending_[i] = false;
            requestList(list);
        },
        timerNode(), 0, 0, wait, false, info.tag);
}

// Expects an object "data" holding an array "apps". Anything else gives false with the reason in
// error, while an empty array is a valid reply with no apps. Elements that are not objects are
// skipped, and wrong or missing fields keep their defaults or become empty.
bool AppManager::parseAppList(const char* body, std::size_t size, std::vector<APP_TYPE>& apps, std::string& error)
{
    apps.clear();
    if (!body || size == 0) {
        error = "empty app list reply";
        return false;
    }
    rapidjson::Document doc;
    // Parsing stops at the end of the first JSON value, so bytes following it do not make the
    // reply fail.
    doc.Parse<rapidjson::kParseStopWhenDoneFlag>(body, size);
    if (doc.HasParseError()) {
        error = "app list reply is not JSON (at byte " + std::to_string(doc.GetErrorOffset()) + ")";
        return false;
    }
    if (!doc.IsObject()) {
        error = "app list reply is not an object";
        return false;
    }
    // Looked up through a const view: clang finds the non-const iterators'
    // comparison ambiguous in C++20.
    const rapidjson::Value& root = doc;
    auto data = root.FindMember("data");
    if (data == root.MemberEnd() || !data->value.IsObject()) {
        error = "app list reply has no \"data\" object";
        return false;
    }
    auto list = data->value.FindMember("apps");
    if (list == data->value.MemberEnd() || !list->value.IsArray()) {
        error = "app list reply has no \"apps\" array";
        return false;
    }
    for (const rapidjson::Value& element : list->value.GetArray()) {
        if (!element.IsObject())
            continue;
        APP_TYPE app;
        auto id = element.FindMember("app_id");
        if (id != element.MemberEnd() && id->value.IsInt())
            app.app_id = id->value.GetInt();
        app.app_name = memberText(element, "app_name");
        app.app_link = memberText(element, "app_link");
        app.app_image = memberText(element, "app_image");
        app.ac_image1 = memberText(element, "ac_image1");
        app.ac_image2 = memberText(element, "ac_image2");
        apps.push_back(std::move(app));
    }
    return true;
}

// Takes what follows the first '=': "details?id=com.example.game" gives "com.example.game", and
// "id=a&b=c" gives "a&b=c". A link without '=' comes back whole.
std::string AppManager::getPackageName(const std::string& link)
{
    const std::size_t equals = link.find('=');
    return equals == std::string::npos ? link : link.substr(equals + 1);
}

// Keeps the apps that are neither installed nor already in the list, judged by package name and by
// link. The list counts as received once one app has been looked at, even if it is installed, so a
// received list can be empty.
void AppManager::takeList(List list, const std::vector<APP_TYPE>& apps)
{
    const int i = static_cast<int>(list);
    const ListInfo& info = kLists[i];
    const std::vector<std::string> installed = KeloData::getInstance()->getAppList();
    std::vector<APP_TYPE>& kept = apps_[i];
    for (const APP_TYPE& app : apps) {
        const std::string package = getPackageName(app.app_link);
        if (ishadValueFromVector(installed, package)) {
            engine::log("AppList : package_name = %s is installed", package.c_str());
            received_[i] = true;
            continue;
        }
        engine::log("AppList : package_name = %s is not installed", package.c_str());
        if (ishadValueFromVector(kept, app))
            continue;
        received_[i] = true;
        kept.push_back(app);
        kept.back().icon.reset();
        engine::log("AppList : %s", info.tag);
        engine::log("http %s name:%s\niamge:%s\nimage1:%s\nimage2:%s", info.word, app.app_name.c_str(),
                    app.app_image.c_str(), app.ac_image1.c_str(), app.ac_image2.c_str());
    }
    if (received_[0] && received_[1] && received_[2])
        KeloData::getInstance()->setISAPPQUEST(true);
    // The badge draw depends on the length of the hot list, so it comes after the list is filled.
    if (list == List::HuoBao)
        drawBottomNew();
    startPump();
}

// Runs after each list but does nothing until the third is in. The pump is a child of the running
// scene and goes away with it; its name keeps a scene from getting a second one.
void AppManager::startPump()
{
    if (!(received_[0] && received_[1] && received_[2]))
        return;
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene || scene->getChildByName(kPumpNodeName))
        return;
    engine::Node* pump = engine::Node::create();
    pump->setName(kPumpNodeName);
    scene->addChild(pump);
    pump->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(kPumpSeconds), engine::CallFunc::create([] {
                                     if (instance_)
                                         instance_->onPumpStep();
                                 }))));
}

// --- Badges ------------------------------------------------------------------

void AppManager::drawBottomNew()
{
    const int n = static_cast<int>(apps_[2].size());
    // The first number is 0 to 3 whatever the list holds. The others are indexes into the hot
    // list, or plain random numbers when it is empty.
    bottomNew_[0] = randomNumber() % 4;
    for (int k = 1; k < 6; ++k)
        bottomNew_[k] = n > 0 ? randomNumber() % n : randomNumber();
    // Longer lists get numbers at least two apart. Six such numbers span at least 11 places, as in
    // 0, 2, 4, 6, 8, 10; with 14 apps or fewer the draw stays as it is, repeats included.
    if (n <= 14)
        return;
    for (;;) {
        const int bad = getNotGoodIndex();
        if (bad == kNoBadTwins)
            break;
        // The index refers to the order getNotGoodIndex() has just sorted, so it must be used
        // before the next call. One number is replaced per round, then all are checked again.
        bottomNew_[bad] = randomNumber() % n;
        engine::log("AppList : while (true)");
    }
}

// Sorts bottomNew_ in place, then returns the position of the first number too close to its
// neighbour, or kNoBadTwins. For 3, 7, 8, 12, 15, 20 the gap from 7 to 8 is 1, so it returns 2;
// for two equal numbers it returns the first of them.
int AppManager::getNotGoodIndex()
{
    std::sort(bottomNew_.begin(), bottomNew_.end());
    for (int k = 0; k < 6; ++k)
        engine::log("AppList : Bottom_New[%d] = %d", k, bottomNew_[k]);
    for (int k = 0; k < 5; ++k) {
        if (bottomNew_[k + 1] - bottomNew_[k] < 2)
            return bottomNew_[k + 1] > bottomNew_[k] ? k + 1 : k;
    }
    return kNoBadTwins;
}

// --- Icons -------------------------------------------------------------------

void AppManager::addPngHttp2(int index)
{
    // The numbering of these methods does not follow the order of List: 2 is TuiChu, the plain
    // name Xin, 3 HuoBao.
    addPngHttpFor(List::TuiChu, index);
}

void AppManager::addPngHttp(int index)
{
    addPngHttpFor(List::Xin, index);
}

void AppManager::addPngHttp3(int index)
{
    addPngHttpFor(List::HuoBao, index);
}

// Gives the length of the last wait, not the time left of it, and 0 when the tag has no failure on
// record. The tag includes the list's prefix.
float AppManager::getIconRetryDelay(const std::string& tag) const
{
    auto it = iconBackoff_.find(tag);
    return it == iconBackoff_.end() ? 0 : it->second.delay;
}

// Brings one record closer to having its icon and returns at once when there is nothing to do, so
// callers may repeat it freely; AddMoreView does so every 0.1 s while it waits. An index outside
// the list is ignored.
void AppManager::addPngHttpFor(List list, int index)
{
    const int i = static_cast<int>(list);
    std::vector<APP_TYPE>& apps = apps_[i];
    if (index < 0 || index >= static_cast<int>(apps.size()))
        return;
    APP_TYPE& app = apps[index];
    if (app.icon)
        return;
    const std::string tag = kLists[i].iconPrefix + app.app_name;
    // The same app in another list (or another app with the same picture)
    // may have brought this icon already: no second download and decode.
    if (engine::Image* held = heldIcon(app.app_image)) {
        app.icon = held;
        iconBackoff_.erase(tag);
        return;
    }
    // The tag catches a request for this very record, iconUnderWay() one for the same picture made
    // under another record's tag.
    if (ishadValueFromVector(sentIconTags_, tag) || iconUnderWay(app.app_image))
        return;
    // Makes sure clock_ is running before a wait is measured against it; on a clock standing still
    // a wait would never end.
    timerNode();
    auto wait = iconBackoff_.find(tag);
    if (wait != iconBackoff_.end() && clock_ < wait->second.until)
        return;
    if (!isWebLink(app.app_image)) {
        // Not something we fetch; treated as a failed download so it is
        // looked at again only after the wait.
        IconWait& w = iconBackoff_[tag];
        w.delay = nextWait(w.delay);
        w.until = clock_ + w.delay;
        engine::log("http fail: %s", (tag + ": icon link is not http(s)").c_str());
        return;
    }
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(app.app_image);
    request->setTag(tag);
    request->setMaxBodySize(kMaxIconBytes);
    // Asks for the reply as a decoded picture, which onResponseCallbackApp() takes from
    // getImage().
    request->setPictureReply(kMaxIconSide);
    request->setResponseCallback([](engine::HttpClient* client, engine::HttpResponse* response) {
        if (instance_)
            instance_->onResponseCallbackApp(client, response);
    });
    engine::HttpClient::getInstance().send(request);
    sentIconTags_.push_back(tag);
    ++iconRequests_;
}

// Handles at most one record per step: lists in order, each from its last entry to its first. If
// that record's icon is still loading, addPngHttpFor() sends nothing and the step ends there, so
// the pump does not start a second download beside it.
void AppManager::onPumpStep()
{
    for (int i = 0; i < 3; ++i) {
        const std::vector<APP_TYPE>& apps = apps_[i];
        for (int index = static_cast<int>(apps.size()) - 1; index >= 0; --index) {
            if (apps[index].icon)
                continue;
            // An icon that failed waits out its time; the next one goes on.
            const std::string tag = kLists[i].iconPrefix + apps[index].app_name;
            auto wait = iconBackoff_.find(tag);
            if (wait != iconBackoff_.end() && clock_ < wait->second.until && !ishadValueFromVector(sentIconTags_, tag))
                continue;
            addPngHttpFor(static_cast<List>(i), index);
            return;
        }
    }
}

void AppManager::onResponseCallbackApp(engine::HttpClient*, engine::HttpResponse* response)
{
    if (!response || !response->getHttpRequest())
        return;
    const std::string tag = response->getHttpRequest()->getTag();
    // Decoded on the client's worker: a picture that would not decode, or
    // one over the size cap, arrives here as a failure with its reason.
    std::string error;
    engine::Image* image = nullptr;
    if (!response->isSucceed())
        error = response->getErrorBuffer();
    else if (!(image = response->getImage()))
        error = "reply holds no picture";
    // Removed on success and failure alike; after a failure the tag left here would block the next
    // try for good.
    sentIconTags_.erase(std::remove(sentIconTags_.begin(), sentIconTags_.end(), tag), sentIconTags_.end());
    if (!image) {
        IconWait& w = iconBackoff_[tag];
        w.delay = nextWait(w.delay);
        w.until = clock_ + w.delay;
        char line[48];
        std::snprintf(line, sizeof line, "; again in %g s", w.delay);
        engine::log("http fail: %s", (tag + ": " + error + line).c_str());
        return;
    }
    // Forgets earlier failures, so a later one would start from the shortest wait again.
    iconBackoff_.erase(tag);
    // Every record waiting for this picture takes it: those of the tag, and
    // those in any list that link to the same picture.
    const std::string& link = response->getHttpRequest()->getUrl();
    for (int i = 0; i < 3; ++i) {
        for (APP_TYPE& app : apps_[i]) {
            if (app.icon)
                continue;
            const std::string appTag = kLists[i].iconPrefix + app.app_name;
            // For example, a picture fetched as "xin_A" also goes to the hot list's "huobao_A" if
            // both records have the same image link.
            if (appTag == tag || (!link.empty() && app.app_image == link)) {
                app.icon = image;
                // The other record may have been waiting after a failure of its own; with the
                // picture in place that wait is void.
                if (appTag != tag)
                    iconBackoff_.erase(appTag);
                engine::log("http png success");
            }
        }
    }
}

// sentIconTags_ holds tags and no links, so this goes through the records that share the link and
// looks for the tag of each. An empty link matches nothing, or records without a picture would
// block one another.
bool AppManager::iconUnderWay(const std::string& link) const
{
    if (link.empty())
        return false;
    for (int i = 0; i < 3; ++i) {
        for (const APP_TYPE& app : apps_[i]) {
            if (app.app_image == link && ishadValueFromVector(sentIconTags_, kLists[i].iconPrefix + app.app_name))
                return true;
        }
    }
    return false;
}

// The pointer is borrowed from the record that holds the image; addPngHttpFor() stores it in the
// asking record's own icon.
engine::Image* AppManager::heldIcon(const std::string& link) const
{
    if (link.empty())
        return nullptr;
    for (const std::vector<APP_TYPE>& apps : apps_) {
        for (const APP_TYPE& app : apps) {
            if (app.icon && app.app_image == link)
                return app.icon.get();
        }
    }
    return nullptr;
}

// --- Membership ----------------------------------------------------------------

bool AppManager::ishadValueFromVector(const std::vector<std::string>& values, const std::string& value)
{
    // Exact, case-sensitive comparison, used for tags and package names alike.
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool AppManager::ishadValueFromVector(const std::vector<APP_TYPE>& apps, const APP_TYPE& app)
{
    // Two records are the same app when their links are equal; name, id and pictures play no part,
    // so apps sharing a name but not a link are both kept.
    return std::any_of(apps.begin(), apps.end(), [&](const APP_TYPE& a) { return a.app_link == app.app_link; });
}
