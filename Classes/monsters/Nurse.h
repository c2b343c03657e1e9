// Nurse: a slow glider; on fixed-speed levels every nurse takes the same step.
#pragma once

#include "monsters/GlidingMonster.h"

class Nurse : public GlidingMonster {
  public:
    // Builds it just off the left edge, puts it on the board and starts it;
    // null (after a log line) when its content is missing.
    static Nurse* createInGameboard(MonsterHost* board, LevelData* levelData);
    using GlidingMonster::init;  // the base's own, not hidden by this one
    bool init(MonsterHost* board, LevelData* levelData);
};
