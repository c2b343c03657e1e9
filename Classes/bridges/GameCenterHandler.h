// GameCenterHandler: the leaderboard bridge. The game signs the player in at
// launch and reports three running totals, each to its own leaderboard. This
// platform has no leaderboard service: the calls are accepted and dropped
// (with a debug line), so callers need no platform checks.
#pragma once

class GameCenterHandler {
  public:
    // Leaderboard identifiers.
    static constexpr const char* kMonstersKilled = "MRTH_HOLLOWSTRIKE_MONSTERSKILLED";
    static constexpr const char* kLevelsCompleted = "MRTH_HOLLOWSTRIKE_LEVELS_COMPLETED";
    static constexpr const char* kStarsObtained = "MRTH_HOLLOWSTRIKE_STARS_OBTAINED";

    static void authenticateLocalUser();
    static void reportScore(int score, const char* leaderboard);
};
