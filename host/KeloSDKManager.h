#pragma once
// The game's single door to the host platform (the Java activity on a
// phone, the desktop program here): advertising, the end of the app, the
// store page, other apps and the device language live on the other side.
// Each operation calls one static method of the host helper class by name
// and JNI signature through the engine's host bridge. A method the host
// does not have is skipped silently and the game goes on as if the call had
// been made. Nothing here has state: the flags live in KeloData.
#include <optional>
#include <string>
#include <vector>

class KeloSDKManager {
public:
    KeloSDKManager() = delete;

    // Height of the banner strip in root-scene units: the host's answer
    // read as a leading integer ("12abc" is 12, "abc" is 0) plus a margin
    // of 15; 15 when the host has no such method.
    static float getBannerHeight();
    // Hands the host's language number to LanguageManager; nothing when the
    // host has no such method.
    static void getLanguage();

    // The host shows its splash ad.
    static void showSplash();
    // The game has started after consent; the host may initialise its SDKs.
    static void onAllInit();
    // The host ends the app.
    static void onExit();
    // The comment button of the button bar.
    static void showCommon();
    // The host opens the store's rating page.
    static void onCommon();
    // The host opens or installs the app behind the link.
    static void onApp(std::string link);

    // The host's text read as a leading decimal integer, as atoi would
    // (spaces and a sign first, clamped to the int range); 0 without digits.
    static int readLeadingInteger(const std::string& text);

    // --- Banner and interstitial -------------------------------------------
    // Asks for a banner from the make-dough scene on, unless the player
    // closed one less than 120 s ago; a banner already loaded is laid out
    // at once.
    static void showBanner();
    // Hides the strip, drops the main layer back to 0 and tells the host.
    static void hideBanner();
    // Shows the strip and lifts the main layer by the banner height.
    static void changeBanner();
    // One interstitial per 10 s at most (the button bar's gate).
    static void showInterstial();
    // The host's banner reports, also reached by the exported callbacks.
    static void onBannerSuccess();
    static void onBannerClose();

    // --- Any host method -----------------------------------------------------
    // For the few calls that belong to one feature (the screenshot's).
    // Looks the method up and calls it; a missing method does nothing and
    // logs nothing. True when the host ran it.
    static bool callHost(const char* name, const char* signature, const std::vector<std::string>& arguments = {});
    // The same for a method that answers text; null when it did not run.
    static std::optional<std::string> callHostForText(const char* name, const char* signature);
};
