// Werewolf: creation from the catalogue (see Werewolf.h).
#include "monsters/Werewolf.h"

#include "engine/base/Create.h"

Werewolf* Werewolf::createInGameboard(MonsterHost* board, LevelData* levelData) {
    return engine::createAutoreleased<Werewolf>(board, levelData);
}

bool Werewolf::init(MonsterHost* board, LevelData* levelData) {
    const CreatureKind* kind = findKind(board, "Werewolf");
    // The kind is tested before it is dereferenced, and a failed preparation returns before
    // enterAndWalk(), so a werewolf with missing content does not start walking.
    if (!kind || !prepareGlider(board, levelData, *kind, kind->firstFrame)) return false;
    enterAndWalk();
    return true;
}
