package org.panfeast.game;

import java.util.ArrayList;
import java.util.List;

// A host helper that has only the banner and interstitial methods: every
// other method the game calls is missing, which the game takes as a normal
// answer. Its loads and closes are reported as the full helper's are.
public final class HostHelper {
    public static final int BANNER_LOAD_FRAMES = 30;
    public static final int INTERSTITIAL_LOAD_FRAMES = 15;
    public static final int INTERSTITIAL_SHOW_FRAMES = 180;

    private static final List<String> calls = new ArrayList<>();

    private HostHelper() {}

    public static void configure(String languageNumber, String picturesFolder) {}

    public static List<String> takeCalls() {
        List<String> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }

    public static boolean isBannerShown() {
        return false;
    }

    public static String lastPicture() {
        return null;
    }

    public static boolean isExitRequested() {
        return false;
    }

    public static void showBanner() {
        calls.add("showBanner");
        GameThread.post(BANNER_LOAD_FRAMES, "banner", ADBannerManager::onBannerSuccess);
    }

    public static void hideBanner() {
        calls.add("hideBanner");
        GameThread.cancel("banner");
    }

    public static void showInterstitial() {
        calls.add("showInterstitial");
        GameThread.post(INTERSTITIAL_LOAD_FRAMES, "interstitial", () -> {
            ADInterstialManager.onInterstitialSuccess();
            GameThread.post(INTERSTITIAL_SHOW_FRAMES, "interstitial", ADInterstialManager::onInterstitialCloseComplete);
        });
    }
}
