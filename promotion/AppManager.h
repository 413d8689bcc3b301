#pragma once
// The maker's other apps, as the promotion server lists them: three lists
// (exit dialog, new apps, hot apps), each filtered against the apps the host
// says are installed, and their icons, downloaded one by one and kept in
// memory for the run. Nothing received is stored or reaches a file path or
// a shell: names are shown, links go only to the host's onApp, icon links
// are fetched over http(s) only, and every reply is size-capped. A picture
// link is fetched once: every record that links to it, in any of the three
// lists, shares the one decoded icon.
//
// Requests that fail are tried again without limit, but not at once: the
// wait grows from 1 s, doubling to 60 s, separately for each list and each
// icon, and each failure writes one log line. A reply that arrives but is
// not a list of the expected shape counts as a failure too.
//
// The server's address is PromotionAddress (host/); without one every list
// request fails and is tried again with the growing wait.
//
// The host starts it all: each delivery of the installed-app list calls
// addXinAppHttp(), addHuoBaoAppHttp(), addTuiChuAppHttp().
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Node;
} // namespace engine

// One promoted app.
struct APP_TYPE {
    int app_id = 0;
    std::string app_name;
    std::string app_link;
    std::string app_image;
    std::string ac_image2;
    std::string ac_image1;
    // The decoded icon; null until it has arrived.
    engine::RefPtr<engine::Image> icon;
};

class AppManager {
public:
    // Which list a request or a record belongs to.
    enum class List { TuiChu = 0, Xin = 1, HuoBao = 2 };

    static constexpr const char* kTuiChuTag = "http_tuichu_app";
    static constexpr const char* kXinTag = "http_xin_app";
    static constexpr const char* kHuoBaoTag = "http_huobao_app";
    static constexpr const char* kPumpNodeName = "http_request_node";
    static constexpr float kPumpSeconds = 0.02f;
    // Reply caps: a list body, an icon body, an icon's decoded side.
    static constexpr std::size_t kMaxListBytes = 1u << 20;
    static constexpr std::size_t kMaxIconBytes = 2u << 20;
    static constexpr int kMaxIconSide = 1024;
    // Waits between tries of a failing request.
    static constexpr float kFirstRetrySeconds = 1;
    static constexpr float kLongestRetrySeconds = 60;
    // No hot-list position ever reaches this, so a badge drawn as it is
    // never shown.
    static constexpr int kNoBadTwins = 666;

    static AppManager* getInstance();
    // For tests and shutdown: forgets the lists, icons and pending retries.
    static void destroyInstance();

    // --- Lists -----------------------------------------------------------
    void addTuiChuAppHttp();
    void addXinAppHttp();
    void addHuoBaoAppHttp();
    void onResponseCallback(engine::HttpClient* client, engine::HttpResponse* response);

    // Parses a list reply: {"data":{"apps":[{...}, ...]}}. Elements that are
    // not objects are skipped; a missing or mistyped member reads as 0 or "".
    // False with the reason in error when the body is not of that shape.
    static bool parseAppList(const char* body, std::size_t size, std::vector<APP_TYPE>& apps, std::string& error);
    // The package the installed-check looks for: after the link's first
    // "=", or the whole link.
    static std::string getPackageName(const std::string& link);

    // --- Icons -----------------------------------------------------------
    // The icon of entry index of tuiChuApps, xinApps, huoBaoApps.
    void addPngHttp2(int index);
    void addPngHttp(int index);
    void addPngHttp3(int index);
    void onResponseCallbackApp(engine::HttpClient* client, engine::HttpResponse* response);
    // One step of the icon pump: asks for the next missing icon.
    void onPumpStep();

    // --- Badges ----------------------------------------------------------
    // Sorts bottomNew and names an entry too close to its neighbour, or
    // kNoBadTwins when every two are at least 2 apart.
    int getNotGoodIndex();
    int getNewBadgeLayout() const { return newBadgeLayout_; }
    // A number in [0, 2^31) for the promotion's own random choices (badges,
    // which app a slot shows). They come from a stream of their own, seeded
    // from the game's when this manager is made, because replies arrive by
    // the wall clock: drawing from the game's source then would make every
    // later random choice of the game depend on the network's timing.
    int randomNumber();
    const std::array<int, 6>& getBottomNew() const { return bottomNew_; }
    void setBottomNew(const std::array<int, 6>& positions) { bottomNew_ = positions; }

    // --- Membership --------------------------------------------------------
    static bool ishadValueFromVector(const std::vector<std::string>& values, const std::string& value);
    static bool ishadValueFromVector(const std::vector<APP_TYPE>& apps, const APP_TYPE& app);

    virtual bool getisFirst() { return isFirst_; }
    virtual void setisFirst(bool first) { isFirst_ = first; }

    // --- What the views read -----------------------------------------------
    bool getTuiChuReceived() const { return received_[0]; }
    bool getXinReceived() const { return received_[1]; }
    bool getHuoBaoReceived() const { return received_[2]; }
    std::vector<APP_TYPE>& getTuiChuApps() { return apps_[0]; }
    std::vector<APP_TYPE>& getXinApps() { return apps_[1]; }
    std::vector<APP_TYPE>& getHuoBaoApps() { return apps_[2]; }
    std::vector<APP_TYPE>& getApps(List list) { return apps_[static_cast<int>(list)]; }

    // For tests and the figures: requests sent per list and for icons, and
    // the wait that follows the next failure.
    int getListRequestCount(List list) const { return listRequests_[static_cast<int>(list)]; }
    int getIconRequestCount() const { return iconRequests_; }
    float getListRetryDelay(List list) const { return listBackoff_[static_cast<int>(list)]; }
    float getIconRetryDelay(const std::string& tag) const;
    const std::vector<std::string>& getSentIconTags() const { return sentIconTags_; }
    const std::vector<std::string>& getSentListTags() const { return sentListTags_; }
    // Game time seen by the manager (for the icon waits).
    double getClock() const { return clock_; }

    virtual ~AppManager();

private:
    AppManager();

    void requestList(List list);
    void takeList(List list, const std::vector<APP_TYPE>& apps);
    void listFailed(List list, const std::string& why);
    void drawBottomNew();
    void startPump();
    void addPngHttpFor(List list, int index);
    // The icon a record with this picture link already holds, or null.
    engine::Image* heldIcon(const std::string& link) const;
    // Whether a download of this picture link is under way for some record.
    bool iconUnderWay(const std::string& link) const;
    // The timer target and game clock; made on first use.
    engine::Node* timerNode();

    std::array<bool, 3> received_{};
    engine::Random random_;
    int newBadgeLayout_ = 0;
    std::array<int, 6> bottomNew_{1, 6, 10, 20, 30, 40};
    std::array<std::vector<APP_TYPE>, 3> apps_;
    std::vector<std::string> sentIconTags_;
    std::vector<std::string> sentListTags_;
    bool isFirst_ = true;

    std::array<float, 3> listBackoff_{};
    std::array<int, 3> listRequests_{};
    std::array<bool, 3> retryPending_{};
    struct IconWait {
        float delay = 0;
        double until = 0;
    };
    std::map<std::string, IconWait> iconBackoff_;
    int iconRequests_ = 0;
    double clock_ = 0;
    engine::RefPtr<engine::Node> timer_;

    static AppManager* instance_;
};
