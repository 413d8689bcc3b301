package org.panfeast.hosttest;

// Stands in for the host helper class in the JNI bridge's test: records
// which methods were called, keeps the last argument, and answers fixed
// strings. Answers that describe text list its code points in ASCII, so the
// test sees exactly what Java received, not a round trip through the same
// conversion.
public final class RecordingHostHelper {
    private static final StringBuilder calls = new StringBuilder();
    private static String lastArgument = "";

    private RecordingHostHelper() {}

    private static void record(String call) {
        if (calls.length() > 0) {
            calls.append(',');
        }
        calls.append(call);
    }

    public static void showBanner() {
        record("showBanner");
    }

    public static String getBannerHeight() {
        record("getBannerHeight");
        return "100";
    }

    public static void onApp(String link) {
        record("onApp");
        lastArgument = link;
    }

    public static String join(String first, String second) {
        record("join");
        return first + "|" + second;
    }

    public static String answerNull() {
        record("answerNull");
        return null;
    }

    public static void fail() {
        record("fail");
        throw new IllegalStateException("the host gave up");
    }

    // Chinese, an accented Latin letter, a character past U+FFFF and a NUL.
    public static String answerNonAscii() {
        return "\u4e2d\u6587 caf\u00e9 \ud83c\udf5c\u0000!";
    }

    // The text whose code points are listed, as "U+4E2D U+1F35C".
    public static String textOfCodePoints(String codePoints) {
        StringBuilder out = new StringBuilder();
        for (String point : codePoints.trim().split(" ")) {
            out.appendCodePoint(Integer.parseInt(point.substring(2), 16));
        }
        return out.toString();
    }

    public static String lastArgumentCodePoints() {
        StringBuilder out = new StringBuilder();
        lastArgument.codePoints().forEach(c -> {
            if (out.length() > 0) {
                out.append(' ');
            }
            out.append(String.format("U+%04X", c));
        });
        return out.toString();
    }

    public static String takeCalls() {
        String recorded = calls.toString();
        calls.setLength(0);
        return recorded;
    }
}
