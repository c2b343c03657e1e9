// GlidingMonster: the shared glide walk (see GlidingMonster.h).
#include "monsters/GlidingMonster.h"

bool GlidingMonster::prepareGlider(MonsterHost* board, LevelData* levelData, const CreatureKind& kind,
                                   const std::string& firstFrame) {
    // initBody has to run first: loadAnimation looks the names up through kind_ and reads
    // levelData_, and both are set there.
    if (!initBody(board, levelData, kind, firstFrame) || !loadAnimation("walk", walkAnimation_) ||
        !loadAnimation("death", deathAnimation_))
        return false;
    walkCycleDuration_ = static_cast<float>(walkAnimation_->getLoopDuration());
    return true;
}

void GlidingMonster::enterAndWalk() {
    // Only the x counts here: the true makes enterBoard replace the zero height with a drawn one.
    // The walk needs the animation prepareGlider loaded.
    enterBoard(engine::Vec2(offLeftEdgeX(), 0.f), true);
    startWalking();
    startSchedules();
}

void GlidingMonster::startWalking() {
    runGlide(walkAnimation_.get());
}

void GlidingMonster::hurt(int damage, engine::Vec2 hitPoint) {
    standardHurt(damage, hitPoint);
}

void GlidingMonster::kill() {
    standardDeath(deathAnimation_.get());
}
