// Skeleton: creation, the bloodless hit and revival (see Skeleton.h).
#include "monsters/Skeleton.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "level/LevelData.h"

Skeleton* Skeleton::createInGameboard(MonsterHost* board, LevelData* levelData) {
    return engine::createAutoreleased<Skeleton>(board, levelData);
}

bool Skeleton::init(MonsterHost* board, LevelData* levelData) {
    const CreatureKind* kind = findKind(board, "Skeleton");
    if (!kind || !prepareGlider(board, levelData, *kind, kind->firstFrame) ||
        !loadAnimation("rise", riseAnimation_))
        return false;
    // With one revival, the first kill() lowers this to 0 and the skeleton gets up; the second
    // finds 0 and takes the standard death.
    revivesLeft_ = kind->revives;
    reviveHealth_ = health_;
    enterAndWalk();
    return true;
}

void Skeleton::hurt(int damage, engine::Vec2 hitPoint) {
    standardHurt(damage, hitPoint, false);
}

void Skeleton::kill() {
    if (dead_) return;
    // Tested before the timer rule below, so a kind with no revivals at all dies for good even on
    // a timer level.
    if (revivesLeft_ <= 0) {
        standardDeath(deathAnimation_.get());
        return;
    }
    // Stays set while it falls, lies and rises, so another kill() in that time returns at the top;
    // revive() clears it.
    dead_ = true;
    // Must come before runAction() below, or it would cancel the revival sequence too.
    sprite_->stopAllActions();
    setDefaultShader();
    // Timer levels never use up the revival: the skeleton always comes back.
    if (!levelData_->isTimed()) --revivesLeft_;
    sprite_->runAction(engine::Sequence::create(
        engine::Animate::create(deathAnimation_.get()), engine::DelayTime::create(kind_->reviveDelay),
        engine::Animate::create(riseAnimation_.get()), engine::CallFunc::create(this, [this] { revive(); })));
}

void Skeleton::revive() {
    dead_ = false;
    health_ = reviveHealth_;
    startWalking();
    startSchedules();
}
