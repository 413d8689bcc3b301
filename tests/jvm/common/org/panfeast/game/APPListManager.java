package org.panfeast.game;

// Hands the game the installed apps, separated by commas.
public final class APPListManager {
    private APPListManager() {}

    public static native void setAppList(String list);
}
