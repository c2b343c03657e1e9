// Nurse: creation from the catalogue (see Nurse.h).
#include "monsters/Nurse.h"

#include "engine/base/Create.h"

Nurse* Nurse::createInGameboard(MonsterHost* board, LevelData* levelData) {
    return engine::createAutoreleased<Nurse>(board, levelData);
}

bool Nurse::init(MonsterHost* board, LevelData* levelData) {
    // A null kind or a failed preparation ends the init before enterAndWalk(), so a nurse with
    // missing content is not put on the board.
    const CreatureKind* kind = findKind(board, "Nurse");
    if (!kind || !prepareGlider(board, levelData, *kind, kind->firstFrame)) return false;
    enterAndWalk();
    return true;
}
