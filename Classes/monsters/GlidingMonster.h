// GlidingMonster: the kinds that glide, moving right by their step while the
// walk animation plays, and die the standard way unless they say otherwise
// (werewolf, skeleton, human, nurse, deformed, clown, demon).
#pragma once

#include <string>

#include "monsters/Monster.h"

class GlidingMonster : public Monster {
  public:
    void hurt(int damage, engine::Vec2 hitPoint) override;
    void kill() override;

    // Starts the endless glide on the body.
    void startWalking();
    float getWalkCycleDuration() const { return walkCycleDuration_; }

  protected:
    // Body, figures and the walk and death animations of the kind; nothing
    // is on the board yet. False (after a log line) on missing content.
    bool prepareGlider(MonsterHost* board, LevelData* levelData, const CreatureKind& kind,
                       const std::string& firstFrame);
    // Just off the left edge at a drawn height, gliding, checked every 0.5 s.
    void enterAndWalk();

    float walkCycleDuration_ = 0.f;
    engine::RefPtr<engine::Animation> walkAnimation_;
    engine::RefPtr<engine::Animation> deathAnimation_;
};
