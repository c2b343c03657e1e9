// Skeleton: a glider that does not bleed and gets up again after its first
// death (after every death on timer levels).
#pragma once

#include "monsters/GlidingMonster.h"

class Skeleton : public GlidingMonster {
  public:
    // Just off the left edge; null (after a log line) on missing content.
    static Skeleton* createInGameboard(MonsterHost* board, LevelData* levelData);
    using GlidingMonster::init;  // the base's own, not hidden by this one
    bool init(MonsterHost* board, LevelData* levelData);

    // The bar, then a blink or death; no blood.
    void hurt(int damage, engine::Vec2 hitPoint) override;
    // Falls and, while it has revivals left, lies a while and gets up
    // without the board being told; otherwise the standard death.
    void kill() override;
    // Up again with its starting health, walking and checked.
    void revive();

    int getRevivesLeft() const { return revivesLeft_; }

  private:
    engine::RefPtr<engine::Animation> riseAnimation_;
    int revivesLeft_ = 0;
    int reviveHealth_ = 0;
};
