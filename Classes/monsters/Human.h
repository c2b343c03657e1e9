// Human: an innocent walking across the field, a man or a woman by a coin.
// It costs nothing when it gets through; shooting it loses the level.
#pragma once

#include "monsters/GlidingMonster.h"

class Human : public GlidingMonster {
  public:
    // Just off the left edge; null (after a log line) on missing content.
    static Human* createInGameboard(MonsterHost* board, LevelData* levelData);
    using GlidingMonster::init;  // the base's own, not hidden by this one
    bool init(MonsterHost* board, LevelData* levelData);

    void hurt(int damage, engine::Vec2 hitPoint) override;
    void kill() override;
};
