// EndlessLevel: an endless-mode level. It borrows the scenery, band, music
// and walking style of a normal level drawn at random (kept in the settings
// until that endless level is cleared), clears the borrowed level's rules and
// draws a fresh monster mix from a difficulty budget that grows by 5 % with
// each endless level: 200 points for the first, 210 for the second, 220.5 for
// the third. One level in four adds a rule (darkness, blood, the rune or
// poison) that makes every creature dearer; one in ten sends humans.
//
// Borrowed levels whose creatures walk in a single line, and files that are
// refused, are drawn again, a bounded number of times; a rejected level leaves
// nothing on the board.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "level/LevelData.h"
#include "level/SpawnTables.h"

namespace engine {
class Node;
}
class SpriteOrderZ;
class UserSettings;

class EndlessLevel {
  public:
    static constexpr float kFirstBudget = 200.f;
    static constexpr float kBudgetGrowth = 0.05f;
    // Far beyond any level played (some 130 levels in, hours of creatures):
    // keeps the draw short and every count inside an int however large the
    // stored level number is.
    static constexpr float kMaxBudget = 100000.f;
    // Borrowed levels drawn before giving up.
    static constexpr int kMaxBorrowAttempts = 100;
    static constexpr int kMinPauseMs = 500;
    static constexpr int kMaxPauseMsStored = 1001;  // pauses of 500 to 1000 ms
    static constexpr int kHumansAdded = 20;

    // The budget of the number-th endless level (1 for the first).
    static float budgetForLevel(int number);

    // Builds the current endless level (settings' currentEndlessMode) into
    // data and tables and puts the borrowed scenery on board (may be null).
    // Draws a new level to borrow when the settings hold none and writes the
    // choice back. False, with *error (or a log line when error is null), when
    // no playable level could be borrowed; nothing is then on the board.
    static bool generate(LevelData& data, SpawnTables& tables, engine::Node* board,
                         std::vector<engine::RefPtr<SpriteOrderZ>>& items, UserSettings& settings,
                         std::string* error);
};
