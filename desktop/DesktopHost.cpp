/*
 * Answers the game's host calls on the desktop and reports back through stored callbacks. Requests
 * for the banner or interstitial start a timer on the director's scheduler; when it fires, a
 * prebuilt overlay panel turns visible and the game is told. Links, mail and banner taps share a
 * single gate slot, and the action stored with it runs only after a pass. Input enters at
 * filterEvent() and is offered to the gate first, then the interstitial, then the banner. The game
 * reaches these methods through the bridge only after install(), and the callbacks have to be
 * filled before start().
 */
#include "desktop/DesktopHost.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "desktop/BrowserLinkOpener.h"
#include "desktop/HostPanel.h"
#include "desktop/LinkOpener.h"
#include "desktop/MailProgram.h"
#include "desktop/ParentalGate.h"
#include "desktop/PicturesFolder.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/host/HostBridge.h"

namespace desktop {

namespace {
// Scheduler keys, used together with root_ as the target. Load and close have separate keys so
// either can be cancelled or queried alone.
constexpr const char* kBannerTimer = "pf-host-banner";
constexpr const char* kInterstitialLoadTimer = "pf-host-interstitial-load";
constexpr const char* kInterstitialCloseTimer = "pf-host-interstitial-close";

const engine::Color4B kStrip{46, 46, 56, 255};
const engine::Color4B kCloseButton{90, 90, 104, 255};
const engine::Color4B kInterstitial{28, 36, 72, 255};
const engine::Color4B kText{255, 255, 255, 255};

bool isBackKey(SDL_Keycode key)
{
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

// The language part of a locale name: "pt_BR.UTF-8" -> "pt", lower case.
std::string languageCode(std::string_view locale)
{
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@')
            break;
        // std::tolower is undefined for negative values, so bytes above 127 go through unsigned
        // char first.
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}
} // namespace

DesktopHost::DesktopHost(Config config)
    : config_(std::move(config)), registry_(std::make_shared<engine::HostMethodRegistry>()), random_(config_.seed)
{
    // Has to come before the store link lookup, which calls config_.environment without checking
    // it.
    if (!config_.environment)
        config_.environment = [](const char* name) -> const char* { return std::getenv(name); };
    if (config_.storeLink.empty()) {
        // An unset variable and one set to an empty string are treated alike: both lead to the
        // default link.
        const char* fromEnvironment = config_.environment(kStoreLinkVariable);
        config_.storeLink = fromEnvironment && *fromEnvironment ? fromEnvironment : kDefaultStoreLink;
    }
    if (!config_.opener)
        config_.opener = std::make_shared<BrowserLinkOpener>("xdg-open", config_.headless);
    // When both folders are empty, picturesDir stays empty and PicturesFolder is given that.
    if (config_.picturesDir.empty() && !config_.dataDir.empty())
        config_.picturesDir = (std::filesystem::path(config_.dataDir) / "pictures").string();
    pictures_ = std::make_unique<PicturesFolder>(config_.picturesDir, config_.clock);
    // A mail program named on purpose is started even headless.
    mail_ = config_.mailProgram.empty() ? std::make_unique<MailProgram>(MailProgram::kDefaultProgram, config_.headless)
                                        : std::make_unique<MailProgram>(config_.mailProgram, false);
    buildOverlay();
    registerMethods();
}

DesktopHost::~DesktopHost()
{
    // The timer actions capture this, so they must be gone before the members are. With no
    // director there are no timers to drop.
    if (engine::Director* director = engine::Director::existingInstance())
        director->getScheduler().unscheduleAllForTarget(root_.get());
    // Another host may have been installed since; its bridge is left in place.
    if (engine::HostBridge::current() == registry_.get())
        engine::HostBridge::setCurrent(nullptr);
    // Whoever still holds the registry must not reach this host.
    registry_->clear();
}

void DesktopHost::install()
{
    engine::HostBridge::setCurrent(registry_);
}

void DesktopHost::start()
{
    if (!callbacks_.appList) {
        engine::log("desktop: the game takes no installed-app list");
        return;
    }
    engine::log("desktop: installed apps \"%s\"", config_.appList.c_str());
    callbacks_.appList(config_.appList);
}

// The game's callback is checked before any panel is touched, so a false result leaves the screen
// as it was. The two success names only call the game: they neither show a panel nor stop a load
// timer.
bool DesktopHost::invokeCallback(const std::string& name, const std::string& text)
{
    if (name == "bannerClose") {
        if (!callbacks_.bannerClose)
            return false;
        // The player closed it: the strip goes, then the game hears of it.
        hideBanner();
        callbacks_.bannerClose();
        return true;
    }
    if (name == "interstitialClose") {
        if (!callbacks_.interstitialClose)
            return false;
        // False keeps closeInterstitial() from reporting, since the next line does. The game hears
        // of it exactly once, even when no interstitial was up.
        closeInterstitial(false);
        callbacks_.interstitialClose();
        return true;
    }
    // A null pointer means the name is not one of these two, while a pointer to an empty function
    // means the game left that callback unset.
    const std::function<void()>* plain = name == "bannerSuccess"         ? &callbacks_.bannerSuccess
                                         : name == "interstitialSuccess" ? &callbacks_.interstitialSuccess
                                                                         : nullptr;
    if (plain) {
        if (!*plain)
            return false;
        (*plain)();
        return true;
    }
    if (name == "appList" && callbacks_.appList) {
        callbacks_.appList(text);
        return true;
    }
    return false;
}

// --- Host methods -------------------------------------------------------------------

void DesktopHost::registerMethods()
{
    // Most of these lambdas capture this, which is why the destructor clears the registry.
    engine::HostMethodRegistry& r = *registry_;
    r.defineVoid("showBanner", [this] { showBanner(); });
    r.defineVoid("hideBanner", [this] { hideBanner(); });
    r.defineString("getBannerHeight", [this] {
        char text[32];
        // The cast drops the fraction: a height of 100 gives "100", and 62.5 gives "62".
        std::snprintf(text, sizeof(text), "%d", static_cast<int>(config_.bannerHeight));
        return std::string(text);
    });
    r.defineVoid("showInterstitial", [this] { showInterstitial(); });
    r.defineVoid("showSplash", [] { engine::log("desktop: no splash on the desktop"); });
    r.defineVoid("onAllInit", [] { engine::log("desktop: the game has started"); });
    r.defineVoid("onExit", [this] {
        engine::log("desktop: the game asks to end");
        if (config_.quit)
            config_.quit();
    });
    r.defineTakingString("onApp", [this](const std::string& link) { askBeforeOpening(link, "onApp"); });
    r.defineVoid("onCommon", [this] { askBeforeOpening(config_.storeLink, "onCommon"); });
    r.defineVoid("showCommon", [this] { askBeforeOpening(config_.storeLink, "showCommon"); });
    r.defineString("getLanguage", [this] { return std::to_string(languageFromEnvironment(config_.environment)); });
    r.defineString("getSDPictures", [this] { return nextPicturePath(); });
    r.defineVoid("savePrintScreen", [this] {
        if (lastPictureWritten("savePrintScreen"))
            engine::log("desktop: picture kept at %s", lastPicture_.c_str());
    });
    r.defineVoid("sendEmailPrintScreen", [this] {
        if (lastPictureWritten("sendEmailPrintScreen"))
            mailPicture();
    });
}

// --- Timers -----------------------------------------------------------------------------

void DesktopHost::after(float seconds, const char* key, std::function<void()> action)
{
    engine::Scheduler& scheduler = engine::Director::getInstance().getScheduler();
    // Dropping the old timer of this key makes the full delay count from the newest call.
    scheduler.unschedule(key, root_.get());
    scheduler.schedule([action = std::move(action)](float) { action(); }, root_.get(), 0, 0, seconds, false, key);
}

void DesktopHost::cancel(const char* key)
{
    if (engine::Director* director = engine::Director::existingInstance())
        director->getScheduler().unschedule(key, root_.get());
}

bool DesktopHost::isPending(const char* key) const
{
    // The scheduled timer is itself the loading state, so no separate flag has to be kept in step
    // with it.
    engine::Director* director = engine::Director::existingInstance();
    return director && director->getScheduler().isScheduled(key, root_.get());
}

bool DesktopHost::isBannerLoading() const
{
    return isPending(kBannerTimer);
}

bool DesktopHost::isInterstitialLoading() const
{
    return isPending(kInterstitialLoadTimer);
}

// --- Banner -----------------------------------------------------------------------------

void DesktopHost::buildOverlay()
{
    // The tree is built once and panels are shown or hidden by visibility alone. The panel members
    // are plain pointers; root_ is the owning reference that the tree hangs from.
    root_ = engine::Node::create();
    root_->setContentSize(config_.window);

    banner_ = HostPanel::create(getBannerRect(), kStrip);
    // The text is 30 points for the default height of 100; a height of 30 would give 9, so the
    // floor of 12 applies.
    banner_->setText("Advertisement", std::max(12.0f, config_.bannerHeight * 0.3f), kText);
    banner_->setVisible(false);
    root_->addChild(banner_);
    // This rectangle is in window points. Only y needs shifting for the child panel, because the
    // strip starts at x 0.
    engine::Rect close = getBannerCloseRect();
    // The close button in the strip's own space.
    bannerClose_ = HostPanel::create(engine::Rect(close.origin.x, close.origin.y - banner_->getPositionY(),
                                                  close.size.width, close.size.height),
                                     kCloseButton);
    bannerClose_->setText("x", close.size.height * 0.6f, kText);
    banner_->addChild(bannerClose_);

    interstitial_ = HostPanel::create(engine::Rect(0, 0, config_.window.width, config_.window.height), kInterstitial);
    const float textSize = config_.window.width / 18;
    // Only a label with a transparent background: touchEnded() closes the interstitial wherever
    // the tap lands. In a 540 by 960 window it sits at y 288, is 60 high and has 21 point text.
    HostPanel* tapToClose = HostPanel::create(
        engine::Rect(0, config_.window.height * 0.3f, config_.window.width, textSize * 2), engine::Color4B(0, 0, 0, 0));
    tapToClose->setText("Tap to close", textSize * 0.7f, kText);
    interstitial_->addChild(tapToClose);
    interstitial_->setText("Advertisement", textSize, kText);
    interstitial_->setVisible(false);
    root_->addChild(interstitial_);
}

engine::Rect DesktopHost::getBannerRect() const
{
    return {0, 0, config_.window.width, config_.bannerHeight};
}

engine::Rect DesktopHost::getBannerCloseRect() const
{
    // With a 540 wide window and height 100, side is 50 and margin 25, so the box spans x 465 to
    // 515 and y 25 to 75. It is centred vertically because margin, side and margin add up to the
    // height.
    const float side = config_.bannerHeight * 0.5f;
    const float margin = config_.bannerHeight * 0.25f;
    return {config_.window.width - side - margin, margin, side, side};
}

void DesktopHost::showBanner()
{
    // A repeated request is dropped, so it neither restarts the wait nor causes a second success
    // report.
    if (bannerShown_ || isBannerLoading())
        return;
    after(kBannerLoadSeconds, kBannerTimer, [this] { bannerLoaded(); });
}

void DesktopHost::bannerLoaded()
{
    // State and panel are updated before the game is told, so a hideBanner() call from inside the
    // callback takes effect and stays.
    bannerShown_ = true;
    banner_->setVisible(true);
    if (callbacks_.bannerSuccess)
        callbacks_.bannerSuccess();
}

void DesktopHost::hideBanner()
{
    // Without this, a banner hidden while still loading would appear when its timer fired. The
    // game gets no success report for a load cancelled here.
    cancel(kBannerTimer);
    bannerShown_ = false;
    banner_->setVisible(false);
}

void DesktopHost::closeBannerByPlayer()
{
    // Hiding first lets the game ask for a new banner from its close callback, as the guard in
    // showBanner() then lets it through. A hideBanner call by the game itself reports nothing.
    hideBanner();
    engine::log("desktop: the player closed the banner");
    if (callbacks_.bannerClose)
        callbacks_.bannerClose();
}

// --- Interstitial -----------------------------------------------------------------------

void DesktopHost::showInterstitial()
{
    if (interstitialShown_ || isInterstitialLoading())
        return;
    after(kInterstitialLoadSeconds, kInterstitialLoadTimer, [this] { interstitialLoaded(); });
}

void DesktopHost::interstitialLoaded()
{
    interstitialShown_ = true;
    interstitial_->setVisible(true);
    // Armed before the success report, so that a close made from inside that callback can still
    // cancel it. Left alone, an interstitial asked for at 0 s shows at 0.25 s and closes at 3.25
    // s.
    after(kInterstitialSeconds, kInterstitialCloseTimer, [this] { closeInterstitial(true); });
    if (callbacks_.interstitialSuccess)
        callbacks_.interstitialSuccess();
}

void DesktopHost::closeInterstitial(bool report)
{
    // Both timers go before the shown check, so a close during loading also cancels the load,
    // without a report.
    cancel(kInterstitialLoadTimer);
    cancel(kInterstitialCloseTimer);
    if (!interstitialShown_)
        return;
    // Cleared before the report, so the game may request the next interstitial from its close
    // callback.
    interstitialShown_ = false;
    interstitial_->setVisible(false);
    if (report && callbacks_.interstitialClose)
        callbacks_.interstitialClose();
}

// --- Links and the grown-up check ---------------------------------------------------------

void DesktopHost::askBeforeOpening(const std::string& link, const char* what)
{
    std::string whyNot;
    if (!LinkOpener::isAllowed(link, &whyNot)) {
        // Not the link itself: it may hold anything, line breaks included.
        engine::log("desktop: %s: refusing the link (%s)", what, whyNot.c_str());
        return;
    }
    // The link is captured by value because the check is answered in a later input event, when the
    // caller's string may be gone.
    if (openGate(link, what, [this, link] { config_.opener->open(link); }))
        engine::log("desktop: %s: asking a grown-up before opening %s", what, link.c_str());
}

bool DesktopHost::openGate(const std::string& link, const char* what, std::function<void()> passed)
{
    // Requests are not queued: a second one is dropped, and the open check keeps its own action.
    if (gate_) {
        engine::log("desktop: %s: a grown-up check is open already", what);
        return false;
    }
    gate_ = std::make_unique<ParentalGate>(link, config_.window, random_);
    gatePassed_ = std::move(passed);
    root_->addChild(gate_->getNode());
    return true;
}

void DesktopHost::closeGate()
{
    if (!gate_)
        return;
    // The node leaves the tree before the gate that supplied it is destroyed. The stored action is
    // discarded here, not run, which is all that refusing or cancelling takes.
    gate_->getNode()->removeFromParent();
    gate_.reset();
    gatePassed_ = nullptr;
}

// --- Drawing and input ------------------------------------------------------------------

void DesktopHost::draw(engine::Renderer& renderer)
{
    root_->visit(renderer, engine::AffineTransform::identity());
}

bool DesktopHost::touchBegan(const engine::Vec2& at)
{
    // The gate and the interstitial claim the whole window, the banner only its own strip. The
    // press point is kept because a tap is judged by where it began and where it ended.
    if (gate_ || interstitialShown_ || (bannerShown_ && getBannerRect().containsPoint(at))) {
        pressed_ = true;
        pressAt_ = at;
        return true;
    }
    return false;
}

void DesktopHost::touchEnded(const engine::Vec2& at)
{
    if (!pressed_)
        return;
    pressed_ = false;
    if (gate_) {
        // Open leaves the check up for further taps; the other two outcomes close it.
        switch (gate_->tap(pressAt_, at)) {
        case ParentalGate::Outcome::Open:
            break;
        case ParentalGate::Outcome::Refused:
            engine::log("desktop: the grown-up check was not passed; nothing opens");
            closeGate();
            break;
        case ParentalGate::Outcome::Passed: {
            // Moved out first because closeGate() clears gatePassed_. Running it after the gate is
            // gone also leaves the slot free, should the action need a check of its own.
            std::function<void()> passed = std::move(gatePassed_);
            closeGate();
            if (passed)
                passed();
            break;
        }
        }
        // One tap serves one layer: it must not go on to close an interstitial under the gate.
        return;
    }
    if (interstitialShown_) {
        closeInterstitial(true);
        return;
    }
    if (bannerShown_) {
        engine::Rect close = getBannerCloseRect();
        // Press and release must both be in the close box. With the default sizes, a press at
        // (490, 50) released there closes the banner; released at (200, 50) it counts as a tap on
        // the advertisement, and released above the strip it does nothing.
        if (close.containsPoint(pressAt_) && close.containsPoint(at))
            closeBannerByPlayer();
        else if (getBannerRect().containsPoint(at) &&
                 openGate("", "banner", [] { engine::log("desktop: banner: an advertiser's page would open"); }))
            // An advertiser's page is a link out like any other.
            engine::log("desktop: banner tapped; asking a grown-up first");
    }
}

bool DesktopHost::backPressed()
{
    // Each press removes one layer, the gate before the interstitial. The banner does not react to
    // the back key, so with only the strip up the game gets it.
    if (gate_) {
        engine::log("desktop: the grown-up check was cancelled; nothing opens");
        closeGate();
        // Forgets a press still held down; otherwise its release would act on the layer below,
        // such as closing the interstitial.
        pressed_ = false;
        return true;
    }
    if (interstitialShown_) {
        closeInterstitial(true);
        pressed_ = false;
        return true;
    }
    return false;
}

bool DesktopHost::filterEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Other buttons never act on the host. They are kept from the game only while the gate or
        // interstitial covers it, and pass through over the banner.
        if (event.button.button != SDL_BUTTON_LEFT)
            return gate_ || interstitialShown_;
        // SDL counts y down from the top while the overlay counts up from the bottom: in a 960
        // high window, an event at y 910 becomes 50.
        mouseClaimed_ = touchBegan({static_cast<float>(event.button.x),
                                    config_.window.height - static_cast<float>(event.button.y)});
        return mouseClaimed_;
    case SDL_MOUSEMOTION:
        return mouseClaimed_;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT)
            return gate_ || interstitialShown_;
        // A release follows its press: if the game got the press it also gets the release, even
        // when a gate has opened in between.
        if (!mouseClaimed_)
            return false;
        mouseClaimed_ = false;
        touchEnded({static_cast<float>(event.button.x), config_.window.height - static_cast<float>(event.button.y)});
        return true;
    case SDL_KEYDOWN:
        if (!isBackKey(event.key.keysym.sym))
            return false;
        // Key repeats go wherever the first press went and close nothing more, so holding the key
        // removes a single layer.
        if (event.key.repeat)
            return backClaimed_;
        backClaimed_ = backPressed();
        return backClaimed_;
    case SDL_KEYUP:
        // The game sees the key go up only if the host did not take it going down.
        if (!isBackKey(event.key.keysym.sym) || !backClaimed_)
            return false;
        backClaimed_ = false;
        return true;
    default:
        return false;
    }
}

// --- Pictures ---------------------------------------------------------------------------

std::string DesktopHost::nextPicturePath()
{
    // Each call replaces the remembered path, so saving and mailing refer to the newest picture
    // asked for.
    lastPicture_ = pictures_->reserve();
    return lastPicture_;
}

bool DesktopHost::lastPictureWritten(const char* what)
{
    if (lastPicture_.empty()) {
        engine::log("desktop: %s before any picture was asked for", what);
        return false;
    }
    std::error_code error;
    // With the error_code overload a missing file sets error instead of throwing. Size 0 means the
    // reserved placeholder was never filled.
    const auto size = std::filesystem::file_size(lastPicture_, error);
    if (!error && size > 0)
        return true;
    // The empty file reserved for it goes; the name is free again.
    engine::log("desktop: %s, but %s was not written", what, lastPicture_.c_str());
    // No error at this point means the file exists and is empty, so a picture with content is
    // never removed.
    if (!error)
        std::filesystem::remove(lastPicture_, error);
    return false;
}

void DesktopHost::mailPicture()
{
    // Copied because the game may ask for another picture while the check is open, which would
    // change lastPicture_.
    const std::string picture = lastPicture_;
    // Mailing leaves the game like a link does: a grown-up says yes first.
    if (openGate("", "sendEmailPrintScreen", [this, picture] { mail_->send(picture); }))
        engine::log("desktop: sendEmailPrintScreen: asking a grown-up before mailing %s", picture.c_str());
}

// --- Language ---------------------------------------------------------------------------

int DesktopHost::languageFromLocale(std::string_view locale)
{
    // Names must be lower case here, since languageCode() lowers its result before the comparison.
    static const std::pair<const char*, int> kLanguages[] = {
        {"zh", 1}, {"en", 2}, {"ar", 3}, {"pt", 4}, {"es", 5},  {"vi", 6},  {"id", 7},
        // Java (and so Android) still says "in" for Indonesian.
        {"in", 7}, {"ru", 8}, {"fr", 9}, {"ko", 10}, {"ja", 11}, {"th", 12},
    };
    // For example, "zh_TW" is cut to "zh" and gives 1, while "de_DE" becomes "de", matches nothing
    // and gives 2.
    const std::string code = languageCode(locale);
    for (const auto& [name, number] : kLanguages)
        if (code == name)
            return number;
    return 2;
}

int DesktopHost::languageFromEnvironment(const Environment& environment)
{
    // The first non-empty variable decides, even if its language is unknown: LC_ALL=C with
    // LANG=fr_FR gives 2, not 9. An empty Environment falls back to std::getenv, so this static
    // method also works without a host.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment ? environment(variable) : std::getenv(variable);
        if (value && *value)
            return languageFromLocale(value);
    }
    return 2;
}

} // namespace desktop
