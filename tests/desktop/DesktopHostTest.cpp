/*
 * Drives a desktop host as a game would, calling its methods by name through the process's bridge,
 * and watches what comes back: counted callbacks, log lines, overlay state and files. Timed work
 * such as a banner load moves on as a test advances the engine's frames, so a report can be pinned
 * to one frame. Taps go to the host's touch methods or, as SDL events, to its event filter, and
 * the result tells whether the host kept them. The fixture builds a host before each test, so a
 * test that changes the clock, mail program or app list must build another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "desktop/DesktopHost.h"
#include "desktop/ParentalGate.h"
#include "desktop/PicturesFolder.h"
#include "engine/host/HostBridge.h"
#include "tests/desktop/DesktopHostTestSupport.h"
#include "tests/support/LogCapture.h"

using desktop::DesktopHost;
using engine::HostBridge;
namespace fs = std::filesystem;

namespace {

// Adds nothing to the fixture; the name groups these tests.
class DesktopHostTest : public testsupport::DesktopHostFixture {};

TEST_F(DesktopHostTest, AnswersEveryHostMethodTheGameCallsUnderItsSignature)
{
    const std::pair<const char*, const char*> methods[] = {
        {"showBanner", HostBridge::kVoid},
        {"hideBanner", HostBridge::kVoid},
        {"getBannerHeight", HostBridge::kReturnsString},
        {"showInterstitial", HostBridge::kVoid},
        {"showSplash", HostBridge::kVoid},
        {"onAllInit", HostBridge::kVoid},
        {"onExit", HostBridge::kVoid},
        {"showCommon", HostBridge::kVoid},
        {"onCommon", HostBridge::kVoid},
        {"onApp", HostBridge::kTakesString},
        {"getLanguage", HostBridge::kReturnsString},
        {"getSDPictures", HostBridge::kReturnsString},
        {"savePrintScreen", HostBridge::kVoid},
        {"sendEmailPrintScreen", HostBridge::kVoid},
    };
    for (const auto& [name, signature] : methods)
        EXPECT_TRUE(registry().has(name, signature)) << name << " " << signature;
    // The equal count makes the table complete: a method added to the host fails here until it is
    // listed with its signature.
    EXPECT_EQ(registry().getMethodCount(), std::size(methods));
    EXPECT_EQ(HostBridge::current(), &registry());
    EXPECT_EQ(ask("getBannerHeight"), "100");
}

TEST_F(DesktopHostTest, TheBannerReportsLoadedHalfASecondOfGameTimeAfterItIsAskedFor)
{
    call("showBanner");
    EXPECT_TRUE(host().isBannerLoading());
    // Frames last 1/60 s, so 29 of them make about 0.483 s, just short of the half second; the
    // 30th completes it.
    advanceFrames(29);
    EXPECT_EQ(bannerSuccesses_, 0);
    EXPECT_FALSE(host().isBannerShown());
    advanceFrames(1);
    EXPECT_EQ(bannerSuccesses_, 1);
    EXPECT_TRUE(host().isBannerShown());
    EXPECT_TRUE(host().getOverlay()->getChildren().front()->isVisible());

    // Asking again for a banner that is up reports nothing new.
    call("showBanner");
    // One second is twice the loading time, so a wrongly started second load would have reported
    // by now.
    advance(1.0);
    EXPECT_EQ(bannerSuccesses_, 1);

    call("hideBanner");
    EXPECT_FALSE(host().isBannerShown());
    EXPECT_FALSE(host().getOverlay()->getChildren().front()->isVisible());

    // Hidden while it loads: the report never comes.
    call("showBanner");
    // 10 of the 30 frames have passed when the banner is hidden. The full second that follows
    // would let the old timer fire if hiding did not cancel it.
    advanceFrames(10);
    call("hideBanner");
    advance(1.0);
    EXPECT_EQ(bannerSuccesses_, 1);
    EXPECT_FALSE(host().isBannerShown());

    // A cancelled load must not block later ones: this request runs its full time and takes the
    // count from 1 to 2.
    call("showBanner");
    advance(DesktopHost::kBannerLoadSeconds);
    EXPECT_EQ(bannerSuccesses_, 2);
}

TEST_F(DesktopHostTest, TheBannerKeepsTapsOnItsStripAndItsCloseButtonClosesIt)
{
    // Points have y up, so the strip covers y from 0 to kBannerHeight and the first point lies 10
    // above its top edge.
    const engine::Vec2 aboveTheStrip{270, DesktopHost::kBannerHeight + 10};
    const engine::Vec2 onTheStrip{100, DesktopHost::kBannerHeight / 2};
    EXPECT_FALSE(hostTap(onTheStrip)); // no banner yet

    call("showBanner");
    advance(DesktopHost::kBannerLoadSeconds);
    testsupport::LogCapture log;
    EXPECT_FALSE(hostTap(aboveTheStrip));
    EXPECT_TRUE(hostTap(onTheStrip));
    EXPECT_TRUE(log.contains("banner tapped"));
    EXPECT_TRUE(host().isBannerShown());
    EXPECT_EQ(bannerCloses_, 0);
    // The advertiser's page is a link out: the grown-up check comes first.
    ASSERT_NE(host().getGate(), nullptr);
    EXPECT_FALSE(log.contains("page would open"));
    // Back takes down the gate, not the banner under it, and counts as no answer, so the page
    // stays unopened.
    EXPECT_TRUE(host().backPressed());
    EXPECT_EQ(host().getGate(), nullptr);
    EXPECT_FALSE(log.contains("page would open"));

    // The close button wins over the strip around it: this tap closes the banner and reports it,
    // where the earlier one brought up the gate.
    EXPECT_TRUE(hostTap(host().getBannerCloseRect().center()));
    EXPECT_FALSE(host().isBannerShown());
    EXPECT_EQ(bannerCloses_, 1);
    EXPECT_FALSE(hostTap(onTheStrip));
}

TEST_F(DesktopHostTest, TheInterstitialReportsThenClosesByItselfOnATapOrOnBack)
{
    // Each way of closing gets a round of its own on the same host, so the totals must equal the
    // round number; a close reported twice or not at all shows at once.
    enum class Close { ByItself, Tap, Back };
    int round = 0;
    for (Close close : {Close::ByItself, Close::Tap, Close::Back}) {
        SCOPED_TRACE(static_cast<int>(close));
        ++round;
        call("showInterstitial");
        EXPECT_TRUE(host().isInterstitialLoading());
        EXPECT_FALSE(hostTap({270, 480})); // not up yet
        advance(DesktopHost::kInterstitialLoadSeconds);
        EXPECT_EQ(interstitialSuccesses_, round);
        EXPECT_TRUE(host().isInterstitialShown());

        // A second request while one is up changes nothing.
        call("showInterstitial");
        advance(0.5);
        EXPECT_EQ(interstitialSuccesses_, round);
        EXPECT_EQ(interstitialCloses_, round - 1);

        switch (close) {
        case Close::ByItself:
            // Half a second of the showing time is already used up. Waiting for the rest less 1/60
            // s stops one frame before the end, so the interstitial must still be up, and one more
            // frame closes it.
            advance(DesktopHost::kInterstitialSeconds - 0.5 - 1.0 / 60);
            EXPECT_TRUE(host().isInterstitialShown());
            advanceFrames(1);
            break;
        case Close::Tap:
            EXPECT_TRUE(hostTap({270, 480}));
            break;
        case Close::Back:
            EXPECT_TRUE(host().backPressed());
            break;
        }
        EXPECT_FALSE(host().isInterstitialShown());
        EXPECT_EQ(interstitialCloses_, round);
        // Its timer went with it.
        advance(DesktopHost::kInterstitialSeconds);
        // After a tap or back, the timer for closing by itself would have run out during this
        // wait; a second report would mean it was left running.
        EXPECT_EQ(interstitialCloses_, round);
    }
}

TEST_F(DesktopHostTest, APressThatBeganInTheGameEndsInTheGameEvenIfAnOverlayOpensMeanwhile)
{
    call("showInterstitial");
    // The interstitial is still loading at this moment, so the press belongs to the game.
    EXPECT_FALSE(host().filterEvent(mouse(SDL_MOUSEBUTTONDOWN, {270, 480})));
    advance(DesktopHost::kInterstitialLoadSeconds);
    ASSERT_TRUE(host().isInterstitialShown());
    // The finger the game holds moves and lifts in the game.
    EXPECT_FALSE(host().filterEvent(mouse(SDL_MOUSEMOTION, {280, 480})));
    // If the host kept this release, the game would hold a touch that never ends. It must not
    // close the interstitial either, as its press was not the host's.
    EXPECT_FALSE(host().filterEvent(mouse(SDL_MOUSEBUTTONUP, {280, 480})));
    EXPECT_TRUE(host().isInterstitialShown());

    // The next press is the interstitial's, all of it.
    EXPECT_TRUE(host().filterEvent(mouse(SDL_MOUSEBUTTONDOWN, {270, 480})));
    EXPECT_TRUE(host().filterEvent(mouse(SDL_MOUSEMOTION, {275, 480})));
    EXPECT_TRUE(host().filterEvent(mouse(SDL_MOUSEBUTTONUP, {275, 480})));
    EXPECT_FALSE(host().isInterstitialShown());
    EXPECT_EQ(interstitialCloses_, 1);
}

TEST_F(DesktopHostTest, OnExitAsksTheProgramToEnd)
{
    testsupport::LogCapture log;
    call("onAllInit");
    call("showSplash");
    // The two calls before are answered but have no say in ending the program.
    EXPECT_EQ(quits_, 0);
    call("onExit");
    EXPECT_EQ(quits_, 1);
    EXPECT_TRUE(log.contains("the game asks to end"));
}

TEST_F(DesktopHostTest, TheLanguageComesFromTheLocale)
{
    struct Case {
        const char* locale;
        int language;
    };
    // Region, encoding and modifier do not change the result, nor does the case of the letters.
    // Both "id" and "in" mean Indonesian. The code must match as a whole, so "zhx" is not Chinese;
    // it gets 2, as do languages without a number of their own, such as German.
    const Case cases[] = {
        {"zh_CN.UTF-8", 1}, {"zh-Hant", 1},   {"en_US.UTF-8", 2},  {"ar_EG", 3},  {"pt_BR.UTF-8", 4},
        {"es_ES@euro", 5},  {"vi_VN", 6},     {"id_ID", 7},        {"in_ID", 7},  {"ru_RU.KOI8-R", 8},
        {"fr", 9},          {"ko_KR.eucKR", 10}, {"JA_jp", 11},    {"th_TH", 12}, {"de_DE.UTF-8", 2},
        {"C", 2},           {"POSIX", 2},     {"C.UTF-8", 2},      {"", 2},       {"zhx_CN", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopHost::languageFromLocale(c.locale), c.language) << c.locale;

    // LC_ALL, then LC_MESSAGES, then LANG; empty ones do not count.
    using Env = std::map<std::string, std::string>;
    struct EnvCase {
        Env environment;
        int language;
    };
    // The last row shows that "C" counts as a set value: LC_ALL decides for 2, although LANG alone
    // would give 9.
    const EnvCase environments[] = {
        {{}, 2},
        {{{"LANG", "ru_RU.UTF-8"}}, 8},
        {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, 11},
        {{{"LC_ALL", "ko_KR"}, {"LC_MESSAGES", "ja_JP"}, {"LANG", "ru_RU"}}, 10},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "fr_FR"}}, 9},
        {{{"LC_ALL", "C"}, {"LANG", "fr_FR"}}, 2},
    };
    for (const EnvCase& c : environments) {
        // The host looks variables up through the fixture's map at the time of the call, so
        // changing the map is enough and no new host is needed.
        environment_ = c.environment;
        EXPECT_EQ(ask("getLanguage"), std::to_string(c.language)) << ::testing::PrintToString(c.environment);
    }
}

TEST_F(DesktopHostTest, ScreenshotsGetDatedFilesThatNeverOverwriteAndAreKeptOnceWritten)
{
    // A standing clock makes the file names predictable and puts all pictures in the same second.
    // The host receives its clock when it is built, hence the new host on the next line.
    clock_ = [] { return std::time_t(1798192800); };
    makeHost();
    testsupport::LogCapture log;
    call("savePrintScreen");
    EXPECT_TRUE(log.contains("before any picture"));

    const fs::path pictures = folder_.path() / "pictures";
    const std::string first = ask("getSDPictures");
    EXPECT_EQ(first, (pictures / desktop::PicturesFolder::fileName(1798192800, 1)).string());
    EXPECT_TRUE(fs::exists(first)) << "reserved at once";
    EXPECT_EQ(host().getLastPicturePath(), first);

    // The game has not written it: the host says so and frees the name.
    call("savePrintScreen");
    EXPECT_TRUE(log.contains("but " + first + " was not written"));
    // The reserved file must be gone, or the next request would have to move on to number 2.
    EXPECT_FALSE(fs::exists(first));

    const std::string again = ask("getSDPictures");
    EXPECT_EQ(again, first);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the host checks the file.
    std::ofstream(again) << "png";
    call("savePrintScreen");
    EXPECT_TRUE(log.contains("picture kept at " + again));

    // The same second again: a second name, the first file untouched.
    const std::string second = ask("getSDPictures");
    EXPECT_EQ(second, (pictures / desktop::PicturesFolder::fileName(1798192800, 2)).string());
    EXPECT_NE(second, first);
    std::ifstream kept(first);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "png");
}

TEST_F(DesktopHostTest, MailingAPictureAsksAGrownUpThenStartsTheMailProgramOrLogsWhyNot)
{
    // No such program exists, so the attempt to start it leaves "cannot start" in the log. The
    // test uses that line as the sign that the gate let the request through.
    mailProgram_ = "pf-no-such-mail-program";
    makeHost();
    testsupport::LogCapture log;
    call("sendEmailPrintScreen");
    EXPECT_TRUE(log.contains("sendEmailPrintScreen before any picture"));
    EXPECT_EQ(host().getGate(), nullptr);

    // This only reserves a name. Mailing must then stop at the unwritten file, before a grown-up
    // is asked anything.
    EXPECT_FALSE(ask("getSDPictures").empty());
    call("sendEmailPrintScreen");
    EXPECT_TRUE(log.contains("was not written"));
    EXPECT_EQ(host().getGate(), nullptr);

    const std::string written = ask("getSDPictures");
    std::ofstream(written) << "png";
    call("sendEmailPrintScreen");
    const desktop::ParentalGate* gate = host().getGate();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(log.contains("cannot start"));
    // A wrong answer: nothing starts.
    for (size_t i = 0; i < gate->getAnswers().size(); ++i) {
        // The place of the right answer is not assumed; the loop looks for the first wrong one.
        if (gate->getAnswers()[i] != gate->getCorrectAnswer()) {
            // The tap takes the gate down, so the loop has to end here rather than read the gate
            // again.
            EXPECT_TRUE(hostTap(gate->getAnswerRect(i).center()));
            break;
        }
    }
    EXPECT_EQ(host().getGate(), nullptr);
    EXPECT_FALSE(log.contains("cannot start"));

    call("sendEmailPrintScreen");
    // The earlier pointer belonged to a gate that is gone, so it must be fetched anew.
    gate = host().getGate();
    ASSERT_NE(gate, nullptr);
    for (size_t i = 0; i < gate->getAnswers().size(); ++i) {
        if (gate->getAnswers()[i] == gate->getCorrectAnswer()) {
            EXPECT_TRUE(hostTap(gate->getAnswerRect(i).center()));
            break;
        }
    }
    EXPECT_EQ(host().getGate(), nullptr);
    EXPECT_TRUE(log.contains("cannot start pf-no-such-mail-program to mail the picture"));
    // A mail program that fails to start must not cost the player the picture.
    EXPECT_TRUE(fs::exists(written));
}

TEST_F(DesktopHostTest, WithNowhereToKeepPicturesTheAnswerIsEmpty)
{
    // A file where the pictures folder should go.
    std::ofstream(folder_.path() / "pictures") << "in the way";
    testsupport::LogCapture log;
    // The empty string comes from the host itself; a method that was not found would give the
    // fixture's "<not found>".
    EXPECT_EQ(ask("getSDPictures"), "");
    EXPECT_TRUE(log.contains("cannot make the pictures folder"));
}

TEST_F(DesktopHostTest, StartHandsOverTheAppListAndScriptsCanCallEveryCallback)
{
    appList_ = "com.example.one,,com.example.two,";
    makeHost();
    host().start();
    // The list is handed over once and as it was given: the empty entry and the trailing comma are
    // still there.
    EXPECT_EQ(appLists_, std::vector<std::string>{"com.example.one,,com.example.two,"});

    struct Case {
        const char* name;
        const int* counter;
    };
    const Case cases[] = {
        {"bannerSuccess", &bannerSuccesses_},
        {"bannerClose", &bannerCloses_},
        {"interstitialSuccess", &interstitialSuccesses_},
        {"interstitialClose", &interstitialCloses_},
    };
    for (const Case& c : cases) {
        int before = *c.counter;
        EXPECT_TRUE(host().invokeCallback(c.name)) << c.name;
        EXPECT_EQ(*c.counter, before + 1) << c.name;
    }
    EXPECT_TRUE(host().invokeCallback("appList", "a,b"));
    EXPECT_EQ(appLists_.back(), "a,b");
    // Callback names are matched exactly; a name with "on" in front is refused, not mapped.
    EXPECT_FALSE(host().invokeCallback("onBannerSuccess"));

    // A banner the script closes goes from the screen too.
    call("showBanner");
    advance(DesktopHost::kBannerLoadSeconds);
    ASSERT_TRUE(host().isBannerShown());
    EXPECT_TRUE(host().invokeCallback("bannerClose"));
    EXPECT_FALSE(host().isBannerShown());

    // Callbacks the game left unset are refused.
    host().callbacks() = DesktopHost::Callbacks();
    EXPECT_FALSE(host().invokeCallback("bannerSuccess"));
    EXPECT_FALSE(host().invokeCallback("appList", "x"));
    testsupport::LogCapture log;
    host().start();
    EXPECT_TRUE(log.contains("takes no installed-app list"));
}

TEST_F(DesktopHostTest, AHostThatGoesLeavesTheBridgeAndItsTimersBehindNothing)
{
    call("showBanner");
    call("showInterstitial");
    // Both loads are still pending when the host is destroyed, which is the point of the test.
    host_.reset();
    EXPECT_EQ(HostBridge::current(), nullptr);
    // Its pending reports never fire (AddressSanitizer would catch them).
    advance(5.0);
    // The counters live in the fixture, so they can still be read after the host is gone.
    EXPECT_EQ(bannerSuccesses_, 0);
    EXPECT_EQ(interstitialSuccesses_, 0);
    // With no bridge installed, a call reports NotFound and does nothing else.
    EXPECT_EQ(HostBridge::callVoid("showBanner", HostBridge::kVoid), engine::HostCallStatus::NotFound);
}

} // namespace
