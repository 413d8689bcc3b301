package org.panfeast.game;

// The game's own entry in libpanfeast.so. Every method runs on the thread
// that called start(), the game-loop thread.
public final class PanFeast {
    public static final int TOUCH_DOWN = 0;
    public static final int TOUCH_UP = 1;
    public static final int TOUCH_MOVE = 2;
    public static final int TOUCH_CANCEL = 3;

    private PanFeast() {}

    // Opens the engine on the content and data folders and launches the game.
    public static native boolean start(String contentDir, String dataDir, int width, int height, boolean headless);
    // Runs that many frames of 1/60 s.
    public static native void step(int frames);
    public static native void stop();
    // A finger in window pixels, y going down.
    public static native void touch(int action, int finger, float x, float y);
    public static native void back();
    public static native void pause();
    public static native void resume();

    // For UI tests.
    public static native int currentScene();
    // {x, y} in touch coordinates; null for a missing or hidden node.
    public static native float[] nodeCentre(String path);
    public static native String[] installedApps();
}
