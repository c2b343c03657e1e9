#include "bridges/GameCenterHandler.h"

#include "engine/base/Log.h"

namespace {

constexpr const char* kTag = "GameCenter";

}  // namespace

void GameCenterHandler::authenticateLocalUser() {
    engine::logDebug(kTag, "no leaderboard service; sign-in skipped");
}

void GameCenterHandler::reportScore(int score, const char* leaderboard) {
    engine::logDebug(kTag, "no leaderboard service; score %d for %s dropped", score,
                     leaderboard ? leaderboard : "(no leaderboard)");
}
