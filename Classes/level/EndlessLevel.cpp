// EndlessLevel: borrowed scenery and a monster mix drawn from the budget.
#include "level/EndlessLevel.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "settings/UserSettings.h"
#include "text/LocalizedStrings.h"

using engine::Random;

namespace {

// Builds an endless level in two halves: a normal level file supplies scenery and walking band, a
// random draw supplies the creatures. generate() borrows first, wipes the rules that came with the
// file, places the scenery, and only then draws the special rule, whose price factor the monster
// draw needs. The random choices share one Random source, so the order of the calls decides what
// each draw gets. The chosen stage and level are kept in the settings, so a later call can borrow
// the same level again.
constexpr const char* kTag = "EndlessLevel";

// One kind the budget draw may take: its cost and its acceptance chance.
struct RandomMonster {
    RandomMonster(MonsterType type, float cost, int percent) : type(type), cost(cost), percent(percent) {}
    MonsterType type;
    float cost;
    // How many were taken so far; take() copies it into the kind's table entry.
    float picked = 0.f;
    int percent;
};

// A draw that keeps picking kinds it then turns down would never end with
// a broken random source; with a sound one this many refusals in a row
// never happen.
constexpr int kMaxRefusalsInARow = 100000;

// The special rule of the level and the factor it puts on every cost.
float drawSpecialRule(LevelData& data) {
    // Rolls 0 to 24 of 100 go on to a rule; the rest leave the costs unchanged.
    if (Random::next() % 100 > 24) return 1.f;
    switch (Random::next() & 3) {
        case 0:
            data.darkLevel = true;
            // A higher factor means fewer creatures for the same budget: at 1.25 a budget of 200
            // pays for at most 160 zombies instead of 200.
            return 1.25f;
        case 1:
            data.bloodSpots = true;
            return 1.5f;
        case 2:
            // The rune hops inside the band; a band it does not fit in gets no rune.
            if (!data.bandHoldsRune(LevelData::runeSize().height)) {
                engine::logWarning(kTag, "%s: the rune does not fit the walking band: no rune",
                                   LevelData::fileName(data.stage, data.level).c_str());
                return 1.f;
            }
            data.runeMode = true;
            return 1.4f;
        default:
            data.playerPoisoned = true;
            return 1.5f;
    }
}

// Must run after readLevel(), which fills these fields from the borrowed file. hasChrysalisItem
// stays as read, because generate() still uses it to choose a sentence.
void clearRules(LevelData& data) {
    data.dialogs.clear();
    data.darkLevel = false;
    data.bloodSpots = false;
    data.bossMode = false;
    data.runeMode = false;
    data.crisalida = false;
    data.playerPoisoned = false;
    data.timerModeTime = -1.f;
    data.monstersDamageIncrease = 1.f;
    data.monstersHealthIncrease = 1.f;
    data.monstersScale = 1.f;
    data.prize = 0;
}

// Finds or appends the kind's entry and raises its count by one. Humans count in the bag but not
// in monstersToSpawn.
void take(SpawnTables& tables, RandomMonster& candidate) {
    MonsterEntry* entry = nullptr;
    for (MonsterEntry& e : tables.monsterPossibilities) {
        if (e.type == candidate.type) entry = &e;
    }
    if (!entry) {
        tables.monsterPossibilities.push_back({candidate.type, 0});
        // This pointer holds only until the next push_back, which may move the elements.
        entry = &tables.monsterPossibilities.back();
    }
    candidate.picked += 1.f;
    entry->count = static_cast<int>(candidate.picked);
    ++tables.monstersInBag;
    if (candidate.type != MonsterTypeHuman) ++tables.monstersToSpawn;
}

void drawMonsters(SpawnTables& tables, float budget, float g, bool humans) {
    std::vector<RandomMonster> candidates = {
        {MonsterTypeZombie, g, 100},         {MonsterTypeRisingZombie, g, 100},
        {MonsterTypeWerewolf, 1.5f * g, 60}, {MonsterTypeBossZombie, 50 * g, 5},
        {MonsterTypeSkeleton, 2.5f * g, 50}, {MonsterTypeNurse, 2 * g, 50},
        {MonsterTypeDeformed, 3 * g, 50},    {MonsterTypeContortionist, 2 * g, 30},
        {MonsterTypeClown, 75 * g, 5},       {MonsterTypeDemon, 100 * g, 3},
    };
    if (humans) {
        candidates.emplace_back(MonsterTypeHuman, 5 * g, 100);
        // Pays in advance for the kHumansAdded humans that generate() appends: 20 at 5 * g each is
        // 100 * g. A first level at factor 1 has 100 of its 200 points left to draw with.
        budget -= 100 * g;
    }
    int refusals = 0;
    // Zombies cost exactly g and pass each roll, so while budget >= g something can still be
    // taken. The loop normally ends with less than g unspent.
    while (budget >= g && !candidates.empty() && refusals < kMaxRefusalsInARow) {
        const std::size_t index = Random::next() % candidates.size();
        RandomMonster& candidate = candidates[index];
        // The budget only falls, so a kind too dear now stays too dear and leaves the list for
        // good. Erasing invalidates the candidate reference, hence the continue.
        if (candidate.cost > budget) {
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        // The roll runs from 0 to 99 and is refused only above percent, so a kind at 100 is never
        // refused. A refusal costs no budget.
        if (static_cast<int>(Random::next() % 100) > candidate.percent) {
            ++refusals;
            continue;
        }
        refusals = 0;
        take(tables, candidate);
        budget -= candidate.cost;
    }
    if (refusals >= kMaxRefusalsInARow) {
        engine::logWarning(kTag, "the monster draw refused %d kinds in a row: stopped with %d in the bag",
                           refusals, tables.monstersInBag);
    }
}

// The table's text with its "%d" filled in.
std::string withNumber(std::string text, int number) {
    // Plain replacement instead of a printf call, so other percent signs in the text are left
    // alone; a text without "%d" comes back unchanged.
    const std::size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
    return text;
}

// Draws (when the settings hold none) and reads the level to borrow; false
// when every attempt was rejected.
bool borrowLevel(LevelData& data, UserSettings& settings, const std::string& language, std::string* error) {
    std::string lastFault;
    for (int attempt = 0; attempt < EndlessLevel::kMaxBorrowAttempts; ++attempt) {
        // One -1 is enough to draw both numbers anew. A choice already in the settings is tried
        // first.
        if (settings.endlessModeStage() == -1 || settings.endlessModeLevel() == -1) {
            const int stage = static_cast<int>(Random::next() & 3);
            const int level = static_cast<int>(Random::next() % LevelData::kLevelsPerStage);
            settings.setEndlessModeStage(stage);
            settings.setEndlessModeLevel(level);
        }
        const int stage = settings.endlessModeStage(), level = settings.endlessModeLevel();
        std::string fault;
        // With &fault passed, readLevel() hands the fault over instead of logging it; it is logged
        // here.
        if (!data.readLevel(stage, level, language, &fault)) {
            engine::logWarning(kTag, "cannot borrow %s", fault.c_str());
            lastFault = fault;
        } else if (data.isSingleLine()) {
            // data already holds this record, but nothing is on the board: generate() places
            // scenery only after a level was accepted.
            engine::logInfo(kTag, "CONGA 3");
            lastFault = LevelData::fileName(stage, level) + ": its creatures walk in a single line";
        } else {
            return true;
        }
        // Marks the choice as rejected. After the last attempt too, so the next call starts with a
        // new draw.
        settings.setEndlessModeLevel(-1);
    }
    const std::string message = "endless mode: no level to borrow after " +
                                std::to_string(EndlessLevel::kMaxBorrowAttempts) +
                                " draws (last: " + lastFault + ")";
    if (error) {
        *error = message;
    } else {
        engine::logWarning(kTag, "%s", message.c_str());
    }
    return false;
}

}  // namespace

float EndlessLevel::budgetForLevel(int number) {
    float budget = kFirstBudget;
    // Stopping at kMaxBudget ends the loop after some 128 rounds however large number is. A number
    // of 1 or less runs no round and gives 200.
    for (int i = 1; i < number && budget < kMaxBudget; ++i) budget += budget * kBudgetGrowth;
    return budget < kMaxBudget ? budget : kMaxBudget;
}

bool EndlessLevel::generate(LevelData& data, SpawnTables& tables, engine::Node* board,
                            std::vector<engine::RefPtr<SpriteOrderZ>>& items, UserSettings& settings,
                            std::string* error) {
    const std::string language = settings.language();
    if (!borrowLevel(data, settings, language, error)) return false;
    clearRules(data);
    data.placeScenery(board, items);

    // take() adds to these counters, so leftovers of an earlier level have to go first.
    tables = SpawnTables();
    const int number = settings.currentEndlessMode();
    const float g = drawSpecialRule(data);
    Random::next();  // drawn and unused, as the level mix always has been
    data.minTimeBetweenMonsters = kMinPauseMs;
    data.maxTimeBetweenMonsters = kMaxPauseMsStored;
    // Rolls 0 to 9 of 100. Decided before the draw because humans change both its candidates and
    // its budget.
    tables.endlessHumans = Random::next() % 100 <= 9;
    drawMonsters(tables, budgetForLevel(number), g, tables.endlessHumans);
    if (tables.endlessHumans) {
        // An entry of its own, beside one for humans the draw may have bought; like those, these
        // are left out of monstersToSpawn.
        tables.monsterPossibilities.push_back({MonsterTypeHuman, kHumansAdded});
        tables.monstersInBag += kHumansAdded;
    }

    data.dialogs.push_back(withNumber(LocalizedStrings::getLocalizedString("leveln", language), number));
    if (tables.endlessHumans) {
        data.dialogs.push_back(LocalizedStrings::getLocalizedString("levelnhumans", language));
    } else if (data.hasChrysalisItem) {
        data.dialogs.push_back(LocalizedStrings::getLocalizedString("levelncrisalidas", language));
    }
    return true;
}
