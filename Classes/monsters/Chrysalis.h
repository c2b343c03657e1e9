// Chrysalis: an innocent that hangs where the level's "crisalida.png" item
// stands, stirring forever; shooting it loses the level.
#pragma once

#include "monsters/Monster.h"

class Chrysalis : public Monster {
  public:
    // At position exactly (no height draw); null (after a log line) on
    // missing content.
    static Chrysalis* createInGameboard(MonsterHost* board, LevelData* levelData, engine::Vec2 position);
    using Monster::init;  // the base's own, not hidden by this one
    bool init(MonsterHost* board, LevelData* levelData, engine::Vec2 position);

    void hurt(int damage, engine::Vec2 hitPoint) override;
    void kill() override;

    // The idle animation, forever, in place.
    void startWalking();

  private:
    engine::RefPtr<engine::Animation> idleAnimation_;
    engine::RefPtr<engine::Animation> deathAnimation_;
};
