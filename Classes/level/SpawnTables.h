// SpawnTables: what the board draws its creatures from, built from a level
// record: the random list with its counts (a bag without replacement on normal
// levels, weights on boss and timed levels), the boss schedule, and for
// endless mode a fresh list drawn from the difficulty budget.
#pragma once

#include <vector>

#include "level/LevelData.h"

struct SpawnTables {
    std::vector<MonsterEntry> monsterPossibilities;
    int monstersInBag = 0;    // sum of the counts
    int monstersToSpawn = 0;  // non-human monsters the level sends
    std::vector<ScheduledMonster> bosses;
    int bossesTotal = 0;
    bool endlessHumans = false;
    // Timed levels: the seconds left and their whole part as shown; -1 otherwise.
    float timeLeft = -1.f;
    int timeLeftShown = -1;

    // A normal level's tables from its record.
    static SpawnTables fromLevel(const LevelData& level);
};
