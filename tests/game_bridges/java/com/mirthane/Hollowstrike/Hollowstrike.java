// Stands in for the application's activity class in the bridge tests: the
// static methods the game calls, recording the calls instead of drawing a
// banner.
package com.mirthane.Hollowstrike;

public final class Hollowstrike {
    public static int showAdsCalls;
    public static int hideAdsCalls;
    public static String language = "ca";

    public static void showAds() {
        showAdsCalls++;
    }

    public static void hideAds() {
        hideAdsCalls++;
    }

    public static String getCurrentLanguage() {
        return language;
    }
}
