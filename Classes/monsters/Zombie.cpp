// Zombie: creation, rising and the step walk (see Zombie.h).
#include "monsters/Zombie.h"

#include <cstdint>

#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/base/Random.h"

Zombie* Zombie::createInGameboard(MonsterHost* board, LevelData* levelData, bool rising) {
    return engine::createAutoreleased<Zombie>(board, levelData, rising);
}

bool Zombie::init(MonsterHost* board, LevelData* levelData, bool rising) {
    const CreatureKind* kind = findKind(board, "Zombie");
    if (!kind) return false;
    const float width = canvasWidth();
    float startX = 0.f;
    if (rising) {
        // On a canvas 480 wide the quarter is 120; the draw below that number is added to 120,
        // which puts the zombie in the second quarter.
        const auto quarter = static_cast<std::uint32_t>(static_cast<int>(width * 0.25f));
        startX = static_cast<float>(engine::Random::below(quarter)) + width * 0.25f;
    }
    // A kind without a rising frame starts from its ordinary first frame.
    const std::string& first =
        rising && !kind->risingFirstFrame.empty() ? kind->risingFirstFrame : kind->firstFrame;
    if (!initBody(board, levelData, *kind, first)) return false;
    // The rise is loaded only for a rising zombie; a walker keeps riseAnimation_ null, so
    // riseFromGround() needs an init with rising set.
    if ((rising && !loadAnimation("rise", riseAnimation_)) || !loadAnimation("walk", walkAnimation_) ||
        !loadAnimation("death", deathAnimation_))
        return false;
    enterBoard(engine::Vec2(rising ? startX : offLeftEdgeX(), 0.f), true);
    if (rising)
        riseFromGround();
    else
        startWalking();
    startSchedules();
    return true;
}

void Zombie::startWalking() {
    runStepWalk(walkAnimation_.get());
}

void Zombie::riseFromGround() {
    // The jump takes no time, and the walk starts from the last action, so the endless walk does
    // not run together with the rise.
    sprite_->runAction(engine::Sequence::create(engine::Animate::create(riseAnimation_.get()),
                                                engine::MoveBy::create(0.f, engine::Vec2(2.f * step_, 0.f)),
                                                engine::CallFunc::create(this, [this] { startWalking(); })));
}

void Zombie::hurt(int damage, engine::Vec2 hitPoint) {
    standardHurt(damage, hitPoint);
}

void Zombie::kill() {
    standardDeath(deathAnimation_.get());
}
