// MonsterFactory: the one registry from a level file's creature number to
// the kind that builds it. The board's spawning, the boss schedule and the
// tests all create creatures through it.
#pragma once

#include "monsters/MonsterType.h"

class LevelData;
class Monster;
class MonsterHost;

class MonsterFactory {
  public:
    // Builds the creature on board and starts it (the caller adds it to its
    // live list). Null, after one log line, for a number that names no kind
    // or when the kind's content is missing.
    static Monster* create(MonsterType type, MonsterHost* board, LevelData* levelData);
    // True when the number names a kind in the registry.
    static bool knows(MonsterType type);
};
