// Chrysalis: creation and the innocent's reactions (see Chrysalis.h).
#include "monsters/Chrysalis.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"

// Builds a creature that stays where the caller puts it: init loads both animations before
// entering the board, and injury and death go to the innocent routines instead of the standard
// ones.
Chrysalis* Chrysalis::createInGameboard(MonsterHost* board, LevelData* levelData, engine::Vec2 position) {
    return engine::createAutoreleased<Chrysalis>(board, levelData, position);
}

bool Chrysalis::init(MonsterHost* board, LevelData* levelData, engine::Vec2 position) {
    const CreatureKind* kind = findKind(board, "Chrysalis");
    if (!kind || !initBody(board, levelData, *kind, kind->firstFrame) ||
        !loadAnimation("idle", idleAnimation_) || !loadAnimation("death", deathAnimation_))
        return false;
    enterBoard(position, false);
    startWalking();
    startSchedules();
    return true;
}

void Chrysalis::startWalking() {
    // No move runs beside the Animate, so the frames repeat while the body keeps its position.
    sprite_->runAction(engine::RepeatForever::create(engine::Animate::create(idleAnimation_.get())));
}

void Chrysalis::hurt(int damage, engine::Vec2 hitPoint) {
    innocentHurt(damage, hitPoint);
}

void Chrysalis::kill() {
    innocentDeath(deathAnimation_.get());
}
