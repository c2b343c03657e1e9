// SpawnTables: a normal level's spawn tables from its record.
#include "level/SpawnTables.h"

SpawnTables SpawnTables::fromLevel(const LevelData& level) {
    SpawnTables tables;
    // The record keeps whole counts, so the bag's running total is their sum;
    // the reader refuses a list whose sum would not fit.
    for (const MonsterEntry& entry : level.monstersType) {
        tables.monsterPossibilities.push_back(entry);
        tables.monstersInBag += entry.count;
        if (entry.type != MonsterTypeHuman) tables.monstersToSpawn += entry.count;
    }
    tables.bosses = level.bossesType;
    tables.bossesTotal = static_cast<int>(tables.bosses.size());
    tables.timeLeft = level.timerModeTime;
    tables.timeLeftShown = static_cast<int>(level.timerModeTime);
    return tables;
}
