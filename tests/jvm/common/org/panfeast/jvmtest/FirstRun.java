package org.panfeast.jvmtest;

import java.io.File;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import org.panfeast.game.ADBannerManager;
import org.panfeast.game.ADInterstialManager;
import org.panfeast.game.APPListManager;
import org.panfeast.game.GameThread;
import org.panfeast.game.HostHelper;
import org.panfeast.game.PanFeast;

// Loads libpanfeast.so as a host activity does, starts the game headless and
// plays the first run: consent, logo, home, start, make dough. Checks the
// host calls the game made (names, arguments, order) and delivers the
// host's callbacks from Java on the game thread.
//
//   java -Xcheck:jni -Djava.library.path=LIB -cp CLASSES \
//       org.panfeast.jvmtest.FirstRun CONTENT DATA full|sparse
//
// "full" runs against the helper with every host method, "sparse" against
// one that has only the advertising methods. Exits 0 when every check passed.
public final class FirstRun {
    private static final int WIDTH = 540;
    private static final int HEIGHT = 960;

    // Every host method of the full helper with its JNI signature.
    private static final String[][] HOST_METHODS = {
        {"getBannerHeight", "()Ljava/lang/String;"},
        {"getLanguage", "()Ljava/lang/String;"},
        {"getSDPictures", "()Ljava/lang/String;"},
        {"hideBanner", "()V"},
        {"onAllInit", "()V"},
        {"onApp", "(Ljava/lang/String;)V"},
        {"onCommon", "()V"},
        {"onExit", "()V"},
        {"savePrintScreen", "()V"},
        {"sendEmailPrintScreen", "()V"},
        {"showBanner", "()V"},
        {"showCommon", "()V"},
        {"showInterstitial", "()V"},
        {"showSplash", "()V"},
    };
    // What the helper has for the test itself, not for the game.
    private static final List<String> TEST_ONLY =
        Arrays.asList("configure", "takeCalls", "isBannerShown", "isExitRequested", "lastPicture");

    // An app name in each of the game's twelve languages, then one with an
    // emoji (past U+FFFF: two UTF-16 units, six bytes of modified UTF-8).
    private static final String[] NAMES = {
        "\u4e2d\u6587\u83dc\u8c31", "Noodle Chef", "\u0637\u0628\u0627\u062e", "Cozinha F\u00e1cil",
        "Cocina Peque\u00f1a", "N\u1ea5u \u0102n Vi\u1ec7t", "Masak Mie", "\u041a\u0443\u0445\u043d\u044f",
        "Cr\u00e8me Br\u00fbl\u00e9e", "\uc694\ub9ac \uac8c\uc784", "\u6599\u7406\u30b2\u30fc\u30e0",
        "\u0e17\u0e33\u0e2d\u0e32\u0e2b\u0e32\u0e23", "Ramen \ud83c\udf5c Bar",
    };

    // Where the button bar's gear stands in make dough on the first run.
    private static float[] barGear = null;

    private static int passed = 0;
    private static int failed = 0;

    public static void main(String[] args) {
        if (args.length != 3 || !(args[2].equals("full") || args[2].equals("sparse"))) {
            System.err.println("usage: FirstRun CONTENT DATA full|sparse");
            System.exit(2);
        }
        final boolean full = args[2].equals("full");
        HostHelper.configure("2", args[1] + "/pictures");
        listHostMethods(full);
        listNatives();

        System.loadLibrary("panfeast");
        // A folder without the content list is a broken installation.
        check("a content folder that fails its check does not start",
            !PanFeast.start(args[1] + "/no-content", args[1], WIDTH, HEIGHT, true) && PanFeast.currentScene() == 0);
        HostHelper.takeCalls();
        if (!PanFeast.start(args[0], args[1], WIDTH, HEIGHT, true)) {
            System.err.println("FAIL: the game did not start");
            System.exit(1);
        }

        playFirstRun(full);
        deliverCallbacks(full);
        useTheButtons(full);

        PanFeast.stop();
        check("nothing runs after stop", PanFeast.currentScene() == 0 && PanFeast.installedApps().length == 0);
        startAgain(args[0], args[1], full);
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }

    private static void playFirstRun(boolean full) {
        GameThread.run(60);
        check("the consent dialog is up first", PanFeast.currentScene() == 0 && PanFeast.nodeCentre("di/agree") != null);
        // The stored language is asked for and the banner strip measured for
        // its placeholders; no splash before consent.
        expectCalls("launch", full ? List.of("getLanguage", "getBannerHeight") : List.of());

        // Agreeing asks for the splash, then builds the logo at once.
        tap("di/agree");
        GameThread.runSeconds(0.5);
        check("agreeing shows the logo", PanFeast.currentScene() == 1);
        expectCalls("agree", full ? List.of("showSplash", "hideBanner", "onAllInit") : List.of("hideBanner"));

        GameThread.runSeconds(6);
        check("the logo leads home", PanFeast.currentScene() == 2);
        expectCalls("logo", List.of("hideBanner"));

        tap("start");
        runUntilScene(4, 5);
        check("start builds make dough behind the curtain", PanFeast.currentScene() == 4);
        expectCalls("the scene change", List.of("hideBanner"));
        check("no banner strip before the host has one", PanFeast.nodeCentre("banner_bg") == null);
    }

    private static void deliverCallbacks(boolean full) {
        // On arrival the game asks for a banner and an interstitial. The
        // host's banner loads while the game wants one: the strip goes up at
        // the banner's height.
        GameThread.runSeconds(2);
        check("the loaded banner shows its strip", PanFeast.nodeCentre("banner_bg") != null);
        barGear = PanFeast.nodeCentre("bar_gear");
        check("the button bar's gear is there to tap", barGear != null);
        expectCalls("arrival and banner loaded", full ? List.of("showBanner", "showInterstitial", "getBannerHeight")
                                                       : List.of("showBanner", "showInterstitial"));
        // The interstitial loads and closes by itself.
        GameThread.run(HostHelper.INTERSTITIAL_LOAD_FRAMES + HostHelper.INTERSTITIAL_SHOW_FRAMES);
        expectCalls("interstitial closed", List.of());
        check("the game runs on after the interstitial", PanFeast.currentScene() == 4);

        // A report from a thread other than the game's waits for the next frame.
        Thread other = new Thread(ADBannerManager::onBannerClose);
        other.start();
        try {
            other.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        check("a report from another thread is not run there", PanFeast.nodeCentre("banner_bg") != null);
        GameThread.run(1);
        check("it runs on the game thread at the next frame", PanFeast.nodeCentre("banner_bg") == null);
        expectCalls("banner closed", List.of());

        // 500 installed apps, every name crossing in modified UTF-8. The
        // final comma leaves no empty entry.
        List<String> apps = new ArrayList<>();
        for (int i = 0; i < 500; ++i) {
            apps.add(NAMES[i % NAMES.length] + " " + i);
        }
        APPListManager.setAppList(String.join(",", apps) + ",");
        String[] kept = PanFeast.installedApps();
        check("500 apps are kept", kept.length == 500);
        int same = 0;
        for (int i = 0; i < Math.min(kept.length, apps.size()); ++i) {
            if (kept[i].equals(apps.get(i))) {
                ++same;
            } else if (same == i) {
                System.out.println("  first difference at " + i + ": " + codePoints(kept[i]) + " for "
                    + codePoints(apps.get(i)));
            }
        }
        check("every app name arrives and comes back unchanged", same == 500);
        ADInterstialManager.onInterstitialSuccess();
        GameThread.run(1);
        expectCalls("app list", List.of());
    }

    // The rest of the host methods, reached the way a child reaches them in
    // make dough: the comment button, the screenshot panel's photo and
    // e-mail, then the back key's exit dialog.
    private static void useTheButtons(boolean full) {
        HostHelper.takeCalls();
        tap("bar_gear");
        GameThread.runSeconds(1);
        tap("bar_comment");
        GameThread.runSeconds(0.5);
        expectCalls("the comment button", full ? List.of("showCommon") : List.of());

        tap("bar_save");
        GameThread.runSeconds(0.5);
        tap("photo");
        GameThread.runSeconds(0.5);
        tap("email");
        GameThread.runSeconds(0.5);
        // The banner was closed above, so the panel has none to hide.
        expectCalls("photo and e-mail",
            full ? List.of("getSDPictures", "savePrintScreen", "sendEmailPrintScreen") : List.of());
        String picture = HostHelper.lastPicture();
        check("the screenshot is written where the host said",
            !full || (picture != null && new File(picture).length() > 0));
        tap("close");
        GameThread.runSeconds(0.5);

        PanFeast.back();
        GameThread.runSeconds(1);
        tap("tuichu_view/tuichu");
        GameThread.runSeconds(0.5);
        expectCalls("the exit dialog", full ? List.of("hideBanner", "onExit") : List.of("hideBanner"));
        check("confirming the exit dialog asks the host to end the app", !full || HostHelper.isExitRequested());
    }

    // The host re-creates its activity: the game starts again in the same
    // process on the same data folder, where consent is stored now.
    // The host's reports may come while no game runs, as an app list handed
    // over before the activity starts the game: they wait for its first frame.
    private static void startAgain(String content, String data, boolean full) {
        GameThread.reset();
        APPListManager.setAppList(NAMES[NAMES.length - 1] + "," + NAMES[0] + ",");
        ADBannerManager.onBannerClose();
        check("the game starts again after stop", PanFeast.start(content, data, WIDTH, HEIGHT, true));
        check("a second start while it runs is refused", !PanFeast.start(content, data, WIDTH, HEIGHT, true));
        check("reports from before the start wait for its first frame", PanFeast.installedApps().length == 0);
        GameThread.run(1);
        check("with consent stored the logo comes at once", PanFeast.currentScene() == 1
            && PanFeast.nodeCentre("di/agree") == null);
        check("the app list from before the start is kept",
            Arrays.equals(PanFeast.installedApps(), new String[] {NAMES[NAMES.length - 1], NAMES[0]}));
        expectCalls("the second start", full ? List.of("getBannerHeight", "showSplash", "hideBanner", "onAllInit")
                                              : List.of("hideBanner"));

        GameThread.runSeconds(6);
        expectCalls("home in the second game", List.of("hideBanner"));
        tap("rateus/common");
        GameThread.runSeconds(0.5);
        expectCalls("the home screen's rating badge", full ? List.of("onCommon") : List.of());

        tap("start");
        runUntilScene(4, 5);
        GameThread.runSeconds(2);
        check("the second game reaches make dough", PanFeast.currentScene() == 4);
        float[] gear = PanFeast.nodeCentre("bar_gear");
        check("the button bar is laid out as in the first game",
            gear != null && barGear != null && Math.abs(gear[0] - barGear[0]) < 0.5f
                && Math.abs(gear[1] - barGear[1]) < 0.5f);
        // The banner closed before the start holds the banner back there.
        expectCalls("make dough in the second game", List.of("hideBanner", "showInterstitial"));
        PanFeast.stop();
    }

    // --- Helpers ---------------------------------------------------------------------------

    private static void tap(String path) {
        float[] at = PanFeast.nodeCentre(path);
        if (!check("\"" + path + "\" is there to tap", at != null)) {
            return;
        }
        PanFeast.touch(PanFeast.TOUCH_DOWN, 0, at[0], at[1]);
        GameThread.run(1);
        PanFeast.touch(PanFeast.TOUCH_UP, 0, at[0], at[1]);
        GameThread.run(1);
    }

    private static void runUntilScene(int scene, double seconds) {
        for (int frame = 0; frame < seconds * 60 && PanFeast.currentScene() != scene; ++frame) {
            GameThread.run(1);
        }
    }

    private static boolean check(String what, boolean ok) {
        if (ok) {
            ++passed;
            System.out.println("ok: " + what);
        } else {
            ++failed;
            System.out.println("FAIL: " + what);
        }
        return ok;
    }

    private static void expectCalls(String when, List<String> expected) {
        List<String> got = HostHelper.takeCalls();
        if (!check("host calls at " + when + ": " + expected, got.equals(expected))) {
            System.out.println("  the host saw " + got);
        }
    }

    private static String codePoints(String text) {
        StringBuilder out = new StringBuilder();
        text.codePoints().forEach(c -> out.append(String.format("U+%04X ", c)));
        return out.toString().trim();
    }

    private static String jniType(Class<?> type) {
        if (type == void.class) {
            return "V";
        }
        if (type == boolean.class) {
            return "Z";
        }
        if (type == int.class) {
            return "I";
        }
        if (type == float.class) {
            return "F";
        }
        if (type.isArray()) {
            return "[" + jniType(type.getComponentType());
        }
        return "L" + type.getName().replace('.', '/') + ";";
    }

    private static String signature(Method method) {
        StringBuilder text = new StringBuilder("(");
        for (Class<?> parameter : method.getParameterTypes()) {
            text.append(jniType(parameter));
        }
        return text.append(')').append(jniType(method.getReturnType())).toString();
    }

    // The host methods as the game sees them, by reflection over the
    // helper that is on the class path.
    private static void listHostMethods(boolean full) {
        Map<String, String> found = new TreeMap<>();
        for (Method method : HostHelper.class.getDeclaredMethods()) {
            int modifiers = method.getModifiers();
            if (Modifier.isPublic(modifiers) && Modifier.isStatic(modifiers) && !TEST_ONLY.contains(method.getName())) {
                found.put(method.getName(), signature(method));
            }
        }
        for (Map.Entry<String, String> entry : found.entrySet()) {
            System.out.println("host method " + entry.getKey() + " " + entry.getValue());
        }
        if (full) {
            Map<String, String> expected = new TreeMap<>();
            for (String[] method : HOST_METHODS) {
                expected.put(method[0], method[1]);
            }
            check("the helper has every host method with its signature", found.equals(expected));
        }
    }

    private static void listNatives() {
        for (Class<?> type : List.of(ADBannerManager.class, ADInterstialManager.class, APPListManager.class,
                 PanFeast.class)) {
            for (Method method : type.getDeclaredMethods()) {
                if (Modifier.isNative(method.getModifiers())) {
                    System.out.println("native " + type.getSimpleName() + "." + method.getName() + " "
                        + signature(method));
                }
            }
        }
    }
}
