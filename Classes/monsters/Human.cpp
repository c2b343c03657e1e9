// Human: creation and the innocent's reactions (see Human.h).
#include "monsters/Human.h"

#include <cstdint>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Random.h"
#include "monsters/MonsterHost.h"

Human* Human::createInGameboard(MonsterHost* board, LevelData* levelData) {
    return engine::createAutoreleased<Human>(board, levelData);
}

bool Human::init(MonsterHost* board, LevelData* levelData) {
    if (!findKind(board, "Human")) return false;
    std::vector<const CreatureKind*> figures;
    for (const CreatureKind& kind : board->creatures().kinds())
        if (kind.className == "Human") figures.push_back(&kind);
    // An odd coin gives the first figure in the catalogue (the man), an even
    // one the next (the woman).
    const std::uint32_t coin = engine::Random::next();
    const CreatureKind& kind = *figures[(coin + 1u) % figures.size()];
    if (!prepareGlider(board, levelData, kind, kind.firstFrame)) return false;
    enterAndWalk();
    return true;
}

void Human::hurt(int damage, engine::Vec2 hitPoint) {
    innocentHurt(damage, hitPoint);
}

void Human::kill() {
    innocentDeath(deathAnimation_.get());
}
