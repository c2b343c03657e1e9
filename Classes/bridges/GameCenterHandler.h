// GameCenterHandler: the leaderboard bridge. The game signs the player in at
// launch and reports three running totals, each to its own leaderboard. This
// platform has no leaderboard service, so the boards are kept on this
// machine, in the store: each one's best score and its latest reports (a
// report equal to the one before adds nothing), which the scores screen
// shows. Callers need no platform checks.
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
