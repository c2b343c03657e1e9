// GameCenterHandler: the leaderboards, kept on this machine (see GameCenterHandler.h).
#include "bridges/GameCenterHandler.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "bridges/JavaCalls.h"
#include "engine/base/Log.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/JavaBridge.h"

namespace {

constexpr const char* kTag = GameCenterHandler::kTag;
constexpr const char* kSignInMethod = "authenticateLocalUser";
constexpr const char* kReportMethod = "reportScore";

// The choice is made on the first call and then lives in this one static. Returning a reference
// lets setService overwrite it in place.
GameCenterHandler::Service& currentService() {
    static GameCenterHandler::Service service = GameCenterHandler::platformService();
    return service;
}
constexpr const char* kBestPrefix = "LEADERBOARD_BEST_";
constexpr const char* kHistoryPrefix = "LEADERBOARD_HISTORY_";

// True only when the whole text is one number: "12" passes, while "12x" fails because end stops at
// the x. errno is cleared first since strtoll sets it on overflow but never resets it.
bool parseNumber(const std::string& text, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size();
}

// Splits at each bar, then at the first @ of the piece: "5@100|7@200" gives score 5 at time 100,
// then 7 at 200.
std::vector<GameCenterHandler::Entry> readHistory(const std::string& id, const std::string& text) {
    std::vector<GameCenterHandler::Entry> out;
    // An empty text would otherwise pass through the loop once and be logged as a damaged entry.
    if (text.empty()) return out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t bar = text.find('|', start);
        if (bar == std::string::npos) bar = text.size();
        const std::string piece = text.substr(start, bar - start);
        const std::size_t at = piece.find('@');
        long long score = 0, time = 0;
        // The range is checked while score is still a long long, so the cast to int below cannot
        // change the value.
        if (at != std::string::npos && parseNumber(piece.substr(0, at), score) &&
            parseNumber(piece.substr(at + 1), time) && score >= 0 && score <= INT32_MAX && time >= 0) {
            out.push_back({static_cast<int>(score), time});
        } else {
            engine::logWarning(kTag, "the score entry \"%s\" of %s is damaged; it is skipped", piece.c_str(),
                               id.c_str());
        }
        start = bar + 1;
    }
    // Drops from the front, where the oldest are: 12 entries lose the first 2.
    if (out.size() > static_cast<std::size_t>(GameCenterHandler::kHistoryLength))
        out.erase(out.begin(), out.end() - GameCenterHandler::kHistoryLength);
    return out;
}

}  // namespace

GameCenterHandler::Service GameCenterHandler::platformService() {
#ifdef __ANDROID__
    return Service::JavaSide;
#else
    return Service::None;
#endif
}

GameCenterHandler::Service GameCenterHandler::service() {
    return currentService();
}

void GameCenterHandler::setService(Service service) {
    currentService() = service;
}

void GameCenterHandler::authenticateLocalUser() {
    if (service() == Service::JavaSide) {
        engine::JavaBridge::callStaticVoidMethod(kActivityClassPath, kSignInMethod, kTag);
        return;
    }
    engine::logDebug(kTag, "no leaderboard service; the scores are kept on this machine");
}

void GameCenterHandler::reportScore(int score, const char* leaderboard) {
    reportScoreAt(score, leaderboard, static_cast<long long>(std::time(nullptr)));
    // Runs after the local record is written, and also for a repeated score, which reportScoreAt
    // leaves out of the history.
    if (service() == Service::JavaSide && leaderboard && score >= 0)
        engine::JavaBridge::callStaticVoidMethodIntString(kActivityClassPath, kReportMethod, score,
                                                          leaderboard, kTag);
}

GameCenterHandler::Board GameCenterHandler::localBoard(const char* leaderboard) {
    Board board;
    if (!leaderboard) return board;
    const std::string id = leaderboard;
    engine::KeyValueStore* kv = engine::KeyValueStore::getInstance();
    board.history = readHistory(id, kv->getStringForKey(kHistoryPrefix + id, ""));
    const int best = kv->getIntegerForKey(kBestPrefix + id, 0);
    if (best < 0)
        engine::logWarning(kTag, "the best score of %s is damaged (%d); the history's best is used",
                           id.c_str(), best);
    int fromHistory = 0;
    for (const Entry& e : board.history) fromHistory = std::max(fromHistory, e.score);
    // The stored best can exceed the whole history once its entry has been pushed out. A stored -5
    // with scores 40 and 70 gives 70.
    board.best = std::max(std::max(best, 0), fromHistory);
    return board;
}

void GameCenterHandler::reportScoreAt(int score, const char* leaderboard, long long time) {
    if (!leaderboard || score < 0) {
        engine::logDebug(kTag, "score %d for %s dropped", score,
                         leaderboard ? leaderboard : "(no leaderboard)");
        return;
    }
    const std::string id = leaderboard;
    Board board = localBoard(leaderboard);
    // Only the latest entry is compared, so 5, 7, 5 keeps all three, while 5, 5 keeps the first
    // with its time.
    if (!board.history.empty() && board.history.back().score == score) return;
    board.history.push_back({score, time});
    // readHistory has already capped the list, so it is at most one entry over here.
    if (board.history.size() > static_cast<std::size_t>(kHistoryLength))
        board.history.erase(board.history.begin());
    // Must stay in the form readHistory splits.
    std::string text;
    for (const Entry& e : board.history) {
        if (!text.empty()) text += '|';
        text += std::to_string(e.score) + "@" + std::to_string(e.time);
    }
    engine::KeyValueStore* kv = engine::KeyValueStore::getInstance();
    kv->beginBatch();
    kv->setStringForKey(kHistoryPrefix + id, text);
    // board.best was worked out before this score joined the history, so the two are compared
    // again.
    kv->setIntegerForKey(kBestPrefix + id, std::max(board.best, score));
    kv->commitBatch();
}
