// Stands in for the application's activity class in the bridge tests: the
// static methods the game calls, recording the calls instead of drawing a
// banner or reaching a leaderboard service.
package com.mirthane.Hollowstrike;

public final class Hollowstrike {
    public static int showAdsCalls;
    public static int hideAdsCalls;
    public static String language = "ca";
    public static int signIns;
    public static int reports;
    public static int lastScore = -1;
    public static String lastLeaderboard = "";

    public static void showAds() {
        showAdsCalls++;
    }

    public static void hideAds() {
        hideAdsCalls++;
    }

    public static String getCurrentLanguage() {
        return language;
    }

    public static void authenticateLocalUser() {
        signIns++;
    }

    public static void reportScore(int score, String leaderboard) {
        reports++;
        lastScore = score;
        lastLeaderboard = leaderboard;
    }
}
