#pragma once
// The phone's host, played by the desktop: answers every host method the
// game calls (through a HostMethodRegistry installed as the process's host
// bridge) the way a desktop user would expect, and calls the game back the
// way the phone's Java host does.
//
// Host methods and what the desktop does with them:
//   showBanner ()V            a stand-in strip along the bottom of the window;
//                             "loaded" is reported kBannerLoadSeconds later
//   hideBanner ()V            takes the strip down (and any pending load)
//   getBannerHeight ()String  the strip's height in window points, as text
//   showInterstitial ()V      a full-window stand-in, reported loaded after
//                             kInterstitialLoadSeconds; it closes after
//                             kInterstitialSeconds or on a tap, and reports
//                             the close
//   showSplash ()V            a log line: a splash would only hold up a run
//   onAllInit ()V             a log line
//   onExit ()V                asks the program to end after this frame
//   onApp (String)V           opens an http(s) link in the browser, after the
//                             grown-up check (ParentalGate)
//   onCommon ()V, showCommon ()V
//                             the same with the game's store page: the
//                             PANFEAST_STORE_LINK environment variable, else
//                             kDefaultStoreLink
//   getLanguage ()String      the language number (1..12) of the locale in
//                             LC_ALL, LC_MESSAGES or LANG; English (2) when
//                             none is known
//   getSDPictures ()String    a new, dated file in the pictures folder
//                             (PicturesFolder), made empty so no later name
//                             falls on it; "" when the folder cannot be
//                             written to
//   savePrintScreen ()V       keeps that file (the game wrote it) and logs it
//   sendEmailPrintScreen ()V  after the grown-up check, the mail program
//                             with the file attached (MailProgram)
// Every call is recorded by the registry (getRegistry().getCalls()).
//
// The other direction: the game exports its native callbacks with JNI
// names, e.g.
//     Java_org_panfeast_game_ADBannerManager_onBannerSuccess(JNIEnv*, jclass)
//     Java_org_panfeast_game_APPListManager_setAppList(JNIEnv*, jclass, jstring)
// On the desktop there is no Java VM and so no jstring: the game's wiring
// fills callbacks() with functions that call the native side of those
// callbacks directly, the app list as UTF-8 text. start() hands over the
// installed-app list once the game has launched (the --app-list text, ""
// by default), as the phone's host does after loading the library.
//
// Drawing and input: the stand-ins are a small tree of HostPanels that the
// frame loop draws over the game (draw()). While the interstitial or the
// grown-up check is up the host sees all input first and keeps it
// (filterEvent()); the banner strip keeps the taps that land on it, as a
// real ad would. Timers run on the director's scheduler, so they follow
// game time: a fixed-step run sees the banner load on the same frame every
// time.
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include <SDL2/SDL_events.h>

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/host/HostMethodRegistry.h"
#include "engine/scene/Node.h"

namespace engine {
class Renderer;
} // namespace engine

namespace desktop {

class HostPanel;
class LinkOpener;
class MailProgram;
class PicturesFolder;
class ParentalGate;

class DesktopHost {
public:
    // The game's native callbacks, by the host class they belong to.
    struct Callbacks {
        std::function<void()> bannerSuccess;       // ADBannerManager.onBannerSuccess
        std::function<void()> bannerClose;         // ADBannerManager.onBannerClose
        std::function<void()> interstitialSuccess; // ADInterstialManager.onInterstitialSuccess
        std::function<void()> interstitialClose;   // ADInterstialManager.onInterstitialCloseComplete
        std::function<void(const std::string& list)> appList; // APPListManager.setAppList
    };

    // Looks up an environment variable; null when unset.
    using Environment = std::function<const char*(const char* name)>;

    struct Config {
        engine::Size window{540, 960};
        // The game's data folder.
        std::string dataDir;
        // Where pictures go; empty: <dataDir>/pictures.
        std::string picturesDir;
        // The mail program; empty: xdg-email, only logged when headless.
        std::string mailProgram;
        // The time pictures are named after; null: the system clock.
        std::function<std::time_t()> clock;
        // The installed-app list start() hands over.
        std::string appList;
        // The store page; empty: PANFEAST_STORE_LINK, else kDefaultStoreLink.
        std::string storeLink;
        float bannerHeight = kBannerHeight;
        // Null: the browser, or only log lines when headless.
        std::shared_ptr<LinkOpener> opener;
        bool headless = false;
        // Ends the program after the current frame (onExit).
        std::function<void()> quit;
        // For the grown-up check's sums.
        uint32_t seed = 1;
        // Null: the process environment.
        Environment environment;
    };

    static constexpr float kBannerHeight = 100;
    static constexpr float kBannerLoadSeconds = 0.5f;
    static constexpr float kInterstitialLoadSeconds = 0.25f;
    static constexpr float kInterstitialSeconds = 3.0f;
    static constexpr const char* kDefaultStoreLink = "https://play.google.com/store/apps/details?id=org.panfeast.game";
    static constexpr const char* kStoreLinkVariable = "PANFEAST_STORE_LINK";
    // The mail program the desktop program starts instead of xdg-email.
    static constexpr const char* kMailProgramVariable = "PANFEAST_MAIL_PROGRAM";

    explicit DesktopHost(Config config);
    // Leaves the host bridge (if it is this host's), stops its timers.
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Makes this host's registry the process's host bridge.
    void install();
    // Hands the game the installed-app list.
    void start();

    engine::HostMethodRegistry& getRegistry() { return *registry_; }
    Callbacks& callbacks() { return callbacks_; }
    // Calls a game callback by its name in Callbacks ("bannerSuccess", ...,
    // "appList" with the text), for scripts. "bannerClose" and
    // "interstitialClose" also take the stand-in down, as if the player had
    // closed it. False for an unknown name or a callback the game left unset.
    bool invokeCallback(const std::string& name, const std::string& text = "");

    // --- Drawing and input ------------------------------------------------------
    void draw(engine::Renderer& renderer);
    // True when the host keeps the event from the game.
    bool filterEvent(const SDL_Event& event);
    // The same in window points (y up); true when the host takes the touch.
    bool touchBegan(const engine::Vec2& at);
    void touchEnded(const engine::Vec2& at);
    // True when the back key closed something of the host's.
    bool backPressed();

    // --- State, for tests and scripts ---------------------------------------------
    bool isBannerShown() const { return bannerShown_; }
    bool isBannerLoading() const;
    bool isInterstitialShown() const { return interstitialShown_; }
    bool isInterstitialLoading() const;
    // The open grown-up check, or null.
    const ParentalGate* getGate() const { return gate_.get(); }
    const std::string& getStoreLink() const { return config_.storeLink; }
    const MailProgram& getMailProgram() const { return *mail_; }
    // The last file name getSDPictures handed out ("" before).
    const std::string& getLastPicturePath() const { return lastPicture_; }
    engine::Rect getBannerRect() const;
    engine::Rect getBannerCloseRect() const;
    engine::Node* getOverlay() const { return root_.get(); }

    // --- Language -------------------------------------------------------------------
    // The game's language number of a locale name ("pt_BR.UTF-8" -> 4);
    // 2 (English) for one we have no language for, "C" and "".
    static int languageFromLocale(std::string_view locale);
    // From the first of LC_ALL, LC_MESSAGES, LANG that is set and not empty.
    static int languageFromEnvironment(const Environment& environment);

private:
    void registerMethods();
    void buildOverlay();
    // A one-shot timer on the director's scheduler, replacing one of that key.
    void after(float seconds, const char* key, std::function<void()> action);
    void cancel(const char* key);
    bool isPending(const char* key) const;

    void showBanner();
    void hideBanner();
    void bannerLoaded();
    void closeBannerByPlayer();
    void showInterstitial();
    void interstitialLoaded();
    void closeInterstitial(bool report);
    void askBeforeOpening(const std::string& link, const char* what);
    // Puts up the grown-up check; `passed` runs once when it is answered
    // right. False (logged) when a check is open already.
    bool openGate(const std::string& link, const char* what, std::function<void()> passed);
    void closeGate();
    std::string nextPicturePath();
    // Whether the game wrote the last picture; logs one line when not.
    bool lastPictureWritten(const char* what);
    void mailPicture();

    Config config_;
    std::shared_ptr<engine::HostMethodRegistry> registry_;
    Callbacks callbacks_;
    std::mt19937 random_;

    engine::RefPtr<engine::Node> root_;
    HostPanel* banner_ = nullptr;
    HostPanel* bannerClose_ = nullptr;
    HostPanel* interstitial_ = nullptr;
    std::unique_ptr<ParentalGate> gate_;
    std::function<void()> gatePassed_;
    bool bannerShown_ = false;
    bool interstitialShown_ = false;

    // A press the host took, so its motion and release stay with the host.
    bool pressed_ = false;
    engine::Vec2 pressAt_;
    bool mouseClaimed_ = false;
    bool backClaimed_ = false;

    std::string lastPicture_;
    std::unique_ptr<PicturesFolder> pictures_;
    std::unique_ptr<MailProgram> mail_;
};

} // namespace desktop
