// Zombie: the commonest creature. It walks in from the left edge, or rises
// from the ground in the second quarter of the screen and then walks; it
// advances in steps, one per walk cycle, at a pace drawn for each zombie.
#pragma once

#include "monsters/Monster.h"

class Zombie : public Monster {
  public:
    // rising: comes up between 1/4 and 1/2 of the width; else walks in from
    // just off the left edge. Null (after a log line) on missing content.
    static Zombie* createInGameboard(MonsterHost* board, LevelData* levelData, bool rising);
    using Monster::init;  // the base's own, not hidden by this one
    bool init(MonsterHost* board, LevelData* levelData, bool rising);

    void hurt(int damage, engine::Vec2 hitPoint) override;
    void kill() override;

    // Forever: the walk once, then a jump right by the step.
    void startWalking();
    // The rise once, a jump of two steps, then the walk. It can be shot while rising.
    void riseFromGround();

    engine::Animation* getWalkAnimation() const { return walkAnimation_.get(); }

  private:
    engine::RefPtr<engine::Animation> riseAnimation_;
    engine::RefPtr<engine::Animation> walkAnimation_;
    engine::RefPtr<engine::Animation> deathAnimation_;
};
