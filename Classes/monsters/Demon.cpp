// Demon: creation from the catalogue (see Demon.h).
#include "monsters/Demon.h"

#include "engine/base/Create.h"

Demon* Demon::createInGameboard(MonsterHost* board, LevelData* levelData) {
    return engine::createAutoreleased<Demon>(board, levelData);
}

bool Demon::init(MonsterHost* board, LevelData* levelData) {
    const CreatureKind* kind = findKind(board, "Demon");
    // The null test must come first, since the rest of the condition dereferences kind. The body
    // joins the board in enterAndWalk, so a failure here leaves the board unchanged.
    if (!kind || !prepareGlider(board, levelData, *kind, kind->firstFrame)) return false;
    enterAndWalk();
    return true;
}
