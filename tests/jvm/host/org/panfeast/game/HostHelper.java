package org.panfeast.game;

import java.io.File;
import java.util.ArrayList;
import java.util.List;

// The host helper class of the JVM test: every static method the game may
// call, each recorded ("name" or "name(argument)") and answered the way the
// desktop host answers: a banner loads 0.5 s after it is asked for, an
// interstitial loads after 0.25 s and closes 3 s later, the banner strip is
// 100 pixels high. Reports go back through the native callbacks, posted to
// the game thread.
public final class HostHelper {
    public static final int BANNER_LOAD_FRAMES = 30;
    public static final int INTERSTITIAL_LOAD_FRAMES = 15;
    public static final int INTERSTITIAL_SHOW_FRAMES = 180;

    private static final List<String> calls = new ArrayList<>();
    private static String language = "2";
    private static String picturesDir = "";
    private static int pictures = 0;
    private static String lastPicture = null;
    private static boolean bannerShown = false;
    private static boolean exitRequested = false;

    private HostHelper() {}

    // --- For the test ------------------------------------------------------------
    public static void configure(String languageNumber, String picturesFolder) {
        language = languageNumber;
        picturesDir = picturesFolder;
    }

    public static List<String> takeCalls() {
        List<String> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }

    public static boolean isBannerShown() {
        return bannerShown;
    }

    public static boolean isExitRequested() {
        return exitRequested;
    }

    // The last path handed out for a screenshot; null before the first.
    public static String lastPicture() {
        return lastPicture;
    }

    // --- Advertising --------------------------------------------------------------
    public static void showBanner() {
        calls.add("showBanner");
        if (bannerShown || GameThread.isPending("banner")) {
            return;
        }
        GameThread.post(BANNER_LOAD_FRAMES, "banner", () -> {
            bannerShown = true;
            ADBannerManager.onBannerSuccess();
        });
    }

    public static void hideBanner() {
        calls.add("hideBanner");
        GameThread.cancel("banner");
        bannerShown = false;
    }

    public static String getBannerHeight() {
        calls.add("getBannerHeight");
        return "100";
    }

    public static void showInterstitial() {
        calls.add("showInterstitial");
        if (GameThread.isPending("interstitial")) {
            return;
        }
        GameThread.post(INTERSTITIAL_LOAD_FRAMES, "interstitial", () -> {
            ADInterstialManager.onInterstitialSuccess();
            GameThread.post(INTERSTITIAL_SHOW_FRAMES, "interstitial", ADInterstialManager::onInterstitialCloseComplete);
        });
    }

    public static void showSplash() {
        calls.add("showSplash");
    }

    // --- The app ----------------------------------------------------------------------
    public static void onAllInit() {
        calls.add("onAllInit");
    }

    public static void onExit() {
        calls.add("onExit");
        exitRequested = true;
    }

    public static void showCommon() {
        calls.add("showCommon");
    }

    public static void onCommon() {
        calls.add("onCommon");
    }

    public static void onApp(String link) {
        calls.add("onApp(" + link + ")");
    }

    public static String getLanguage() {
        calls.add("getLanguage");
        return language;
    }

    // --- Screenshots --------------------------------------------------------------------
    public static String getSDPictures() {
        calls.add("getSDPictures");
        if (picturesDir.isEmpty()) {
            return "";
        }
        new File(picturesDir).mkdirs();
        ++pictures;
        lastPicture = new File(picturesDir, String.format("pan-feast-%04d.png", pictures)).getPath();
        return lastPicture;
    }

    public static void savePrintScreen() {
        calls.add("savePrintScreen");
    }

    public static void sendEmailPrintScreen() {
        calls.add("sendEmailPrintScreen");
    }
}
