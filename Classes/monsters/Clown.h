// Clown: a heavy, slow glider that ends the level if it gets through.
#pragma once

#include "monsters/GlidingMonster.h"

class Clown : public GlidingMonster {
  public:
    // Builds it just off the left edge, puts it on the board and starts it;
    // null (after a log line) when its content is missing.
    static Clown* createInGameboard(MonsterHost* board, LevelData* levelData);
    using GlidingMonster::init;  // the base's own, not hidden by this one
    bool init(MonsterHost* board, LevelData* levelData);
};
