package org.panfeast.game;

// The interstitial's reports to the game.
public final class ADInterstialManager {
    private ADInterstialManager() {}

    public static native void onInterstitialSuccess();
    public static native void onInterstitialCloseComplete();
}
