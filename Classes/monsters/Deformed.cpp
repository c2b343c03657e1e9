// Deformed: creation and the split (see Deformed.h).
#include "monsters/Deformed.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "monsters/MonsterHost.h"

namespace {
constexpr float kSplitTime = 0.1f;
}

Deformed* Deformed::createInGameboard(MonsterHost* board, LevelData* levelData) {
    return engine::createAutoreleased<Deformed>(board, levelData);
}

bool Deformed::init(MonsterHost* board, LevelData* levelData) {
    const CreatureKind* kind = findKind(board, "Deformed");
    if (!kind || !prepareGlider(board, levelData, *kind, kind->firstFrame)) return false;
    kindTag_ = kDeformedTag;
    splitsLeft_ = kind->splits;
    enterAndWalk();
    return true;
}

void Deformed::kill() {
    if (dead_) return;
    if (splitsLeft_ > 0)
        split();
    else
        standardDeath(deathAnimation_.get());
}

void Deformed::split() {
    Deformed* twin = createInGameboard(gameboard_, levelData_);
    if (!twin) {
        engine::logError("Deformed", "no twin could be made; the deformed dies whole");
        splitsLeft_ = 0;
        standardDeath(deathAnimation_.get());
        return;
    }
    --splitsLeft_;
    twin->splitsLeft_ = splitsLeft_;

    // The twin stands just in front of this one and is never a scheduled boss.
    SpriteOrderZ* body = sprite_.get();
    SpriteOrderZ* twinBody = twin->getSprite();
    twinBody->setPosition(engine::Vec2(body->getPositionX(), body->getPositionY() - 1.f));
    twinBody->updateOrderZ();
    twin->setBoss(false);
    gameboard_->addMonsterToArray(twin);

    health_ = maxHealth_;
    damage_ /= 2;
    twin->damage_ = damage_;

    if (healthBar_) {
        healthBar_->stopAllActions();
        healthBarBackground_->stopAllActions();
        healthBar_->setScaleX(healthBarScale_);
        healthBar_->setVisible(false);
        healthBarBackground_->setVisible(false);
    }
    // The level now waits for the twin as well (the board counts it and
    // refreshes the monsters left).
    gameboard_->monsterHasSplit(this);

    // The halves move apart while they shrink. Moves stack with the glide, so
    // this one keeps walking throughout.
    const float scale = body->getScale() * 0.5f;
    const float w = body->getContentSize().width;
    body->runAction(engine::Spawn::create(engine::ScaleTo::create(kSplitTime, scale),
                                          engine::MoveBy::create(kSplitTime, engine::Vec2(-w / 4.f, 0.f))));
    twinBody->runAction(
        engine::Spawn::create(engine::ScaleTo::create(kSplitTime, scale),
                              engine::MoveBy::create(kSplitTime, engine::Vec2(w / 2.f, 0.f))));
    if (gameboard_->monstersFrozen()) twinBody->pauseSchedulerAndActions();
    twin_ = twin;
}
