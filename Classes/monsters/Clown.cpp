// Clown: creation from the catalogue (see Clown.h).
#include "monsters/Clown.h"

#include "engine/base/Create.h"

// Creates a glider whose init only finds its catalogue kind and prepares it, leaving before
// enterAndWalk if either fails; GlidingMonster supplies the rest.
Clown* Clown::createInGameboard(MonsterHost* board, LevelData* levelData) {
    return engine::createAutoreleased<Clown>(board, levelData);
}

bool Clown::init(MonsterHost* board, LevelData* levelData) {
    const CreatureKind* kind = findKind(board, "Clown");
    if (!kind || !prepareGlider(board, levelData, *kind, kind->firstFrame)) return false;
    enterAndWalk();
    return true;
}
