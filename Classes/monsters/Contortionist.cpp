// Contortionist: creation and the fold walk (see Contortionist.h).
#include "monsters/Contortionist.h"

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"

// Builds a creature that advances in lunges, its init loading four animations before it enters the
// board and starts the repeating walk.
Contortionist* Contortionist::createInGameboard(MonsterHost* board, LevelData* levelData) {
    return engine::createAutoreleased<Contortionist>(board, levelData);
}

bool Contortionist::init(MonsterHost* board, LevelData* levelData) {
    const CreatureKind* kind = findKind(board, "Contortionist");
    if (!kind || !initBody(board, levelData, *kind, kind->firstFrame) ||
        !loadAnimation("unfold", unfoldAnimation_) || !loadAnimation("move", moveAnimation_) ||
        !loadAnimation("fold", foldAnimation_) || !loadAnimation("death", deathAnimation_))
        return false;
    // Read after the loads, because it dereferences moveAnimation_, and before startWalking, which
    // times the lunge with it.
    moveDuration_ = static_cast<float>(moveAnimation_->getLoopDuration());
    enterBoard(engine::Vec2(offLeftEdgeX(), 0.f), true);
    startWalking();
    startSchedules();
    return true;
}

void Contortionist::startWalking() {
    using engine::Animate;
    // The Spawn makes the slide last as long as the move frames, while unfolding and folding
    // happen on the spot. With step_ at 100, each cycle gains 100 points, all of them in the
    // middle part.
    sprite_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        Animate::create(unfoldAnimation_.get()),
        engine::Spawn::create(Animate::create(moveAnimation_.get()),
                              engine::MoveBy::create(moveDuration_, engine::Vec2(step_, 0.f))),
        Animate::create(foldAnimation_.get()))));
}

void Contortionist::hurt(int damage, engine::Vec2 hitPoint) {
    standardHurt(damage, hitPoint);
}

void Contortionist::kill() {
    standardDeath(deathAnimation_.get());
}
