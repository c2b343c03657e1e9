// BossZombie: a huge, slow zombie that steps like the others and ends the
// level if it gets through.
#pragma once

#include "monsters/Monster.h"

class BossZombie : public Monster {
  public:
    // Just off the left edge; null (after a log line) on missing content.
    static BossZombie* createInGameboard(MonsterHost* board, LevelData* levelData);
    using Monster::init;  // the base's own, not hidden by this one
    bool init(MonsterHost* board, LevelData* levelData);

    void hurt(int damage, engine::Vec2 hitPoint) override;
    void kill() override;

    // Forever: the walk once, then a jump right by the step.
    void startWalking();

    engine::Animation* getWalkAnimation() const { return walkAnimation_.get(); }

  private:
    engine::RefPtr<engine::Animation> walkAnimation_;
    engine::RefPtr<engine::Animation> deathAnimation_;
};
