// GameCenterHandler: the leaderboard bridge. The game signs the player in at
// launch and reports three running totals, each to its own leaderboard.
// Every report is kept on this machine, in the store: each board's best
// score and its latest reports (a report equal to the one before adds
// nothing), which the scores screen shows. Where the platform has a
// leaderboard service, the sign-in and each report also go to it: a phone's
// through the application's Java side, whose activity class offers
// static void authenticateLocalUser() and static void reportScore(int score,
// String leaderboard); a failed call is logged at debug level under kTag
// ("Failed to find class of ...", "Failed to find static method id of ...")
// and dropped, never retried, and the local record stands. The desktop has
// no service. Callers need no platform checks.
//
// Store (the save-file contract): "LEADERBOARD_BEST_<id>" an integer, and
// "LEADERBOARD_HISTORY_<id>" entries "score@seconds since the epoch" joined
// by "|", oldest first, at most kHistoryLength. A damaged entry is skipped
// with a log line and dropped by the next report; a damaged best is rebuilt
// from the history.
#pragma once

#include <string>
#include <vector>

class GameCenterHandler {
  public:
    // Leaderboard identifiers.
    static constexpr const char* kMonstersKilled = "MRTH_HOLLOWSTRIKE_MONSTERSKILLED";
    static constexpr const char* kLevelsCompleted = "MRTH_HOLLOWSTRIKE_LEVELS_COMPLETED";
    static constexpr const char* kStarsObtained = "MRTH_HOLLOWSTRIKE_STARS_OBTAINED";
    static constexpr int kHistoryLength = 10;
    static constexpr const char* kTag = "GameCenter";

    // Where the sign-in and the reports go besides this machine's record.
    enum class Service { None, JavaSide };
    // This build's: the Java side on a phone, none on the desktop.
    static Service platformService();
    // The service in use (platformService() until a host or a test sets one).
    static Service service();
    static void setService(Service service);

    struct Entry {
        int score = 0;
        long long time = 0;  // seconds since the epoch
    };
    struct Board {
        int best = 0;
        std::vector<Entry> history;  // oldest first
    };

    static void authenticateLocalUser();
    static void reportScore(int score, const char* leaderboard);
    // The same, at a given time (tests).
    static void reportScoreAt(int score, const char* leaderboard, long long time);

    // What this machine keeps of a leaderboard.
    static Board localBoard(const char* leaderboard);
};
