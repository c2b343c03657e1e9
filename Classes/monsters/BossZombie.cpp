// BossZombie: creation and the step walk (see BossZombie.h).
#include "monsters/BossZombie.h"

#include "engine/base/Create.h"

// Builds a walker that is entered on the board only after its body and both animations have
// loaded, then leaves stepping, injury and death to the shared Monster routines.
BossZombie* BossZombie::createInGameboard(MonsterHost* board, LevelData* levelData) {
    return engine::createAutoreleased<BossZombie>(board, levelData);
}

bool BossZombie::init(MonsterHost* board, LevelData* levelData) {
    const CreatureKind* kind = findKind(board, "BossZombie");
    if (!kind || !initBody(board, levelData, *kind, kind->firstFrame) ||
        !loadAnimation("walk", walkAnimation_) || !loadAnimation("death", deathAnimation_))
        return false;
    // A failed load has already returned above, so startWalking can count on walkAnimation_ being
    // filled.
    enterBoard(engine::Vec2(offLeftEdgeX(), 0.f), true);
    startWalking();
    startSchedules();
    return true;
}

void BossZombie::startWalking() {
    runStepWalk(walkAnimation_.get());
}

void BossZombie::hurt(int damage, engine::Vec2 hitPoint) {
    standardHurt(damage, hitPoint);
}

void BossZombie::kill() {
    standardDeath(deathAnimation_.get());
}
