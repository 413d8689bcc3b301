package org.panfeast.game;

// The banner's reports to the game.
public final class ADBannerManager {
    private ADBannerManager() {}

    public static native void onBannerSuccess();
    public static native void onBannerClose();
}
