// Contortionist: unfolds standing, lunges forward a long way while its move
// plays, then folds up standing again.
#pragma once

#include "monsters/Monster.h"

class Contortionist : public Monster {
  public:
    // Just off the left edge; null (after a log line) on missing content.
    static Contortionist* createInGameboard(MonsterHost* board, LevelData* levelData);
    using Monster::init;  // the base's own, not hidden by this one
    bool init(MonsterHost* board, LevelData* levelData);

    void hurt(int damage, engine::Vec2 hitPoint) override;
    void kill() override;

    // Forever: unfold, move by the step, fold.
    void startWalking();
    float getMoveDuration() const { return moveDuration_; }

  private:
    float moveDuration_ = 0.f;
    engine::RefPtr<engine::Animation> unfoldAnimation_;
    engine::RefPtr<engine::Animation> moveAnimation_;
    engine::RefPtr<engine::Animation> foldAnimation_;
    engine::RefPtr<engine::Animation> deathAnimation_;
};
