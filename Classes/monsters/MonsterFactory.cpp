// MonsterFactory: the registry of creature kinds (see MonsterFactory.h).
#include "monsters/MonsterFactory.h"

#include "engine/base/Log.h"
#include "monsters/BossZombie.h"
#include "monsters/Clown.h"
#include "monsters/Contortionist.h"
#include "monsters/Deformed.h"
#include "monsters/Demon.h"
#include "monsters/Human.h"
#include "monsters/Nurse.h"
#include "monsters/Skeleton.h"
#include "monsters/Werewolf.h"
#include "monsters/Zombie.h"

namespace {

using Create = Monster* (*)(MonsterHost*, LevelData*);

// One row per creature number. The lambdas in the table capture nothing, so they convert to the
// plain function pointer, and each returns its kind's pointer as a Monster*. Two rows may share a
// class: both zombie numbers call Zombie and differ only in the flag they pass.
struct Entry {
    MonsterType type;
    Create create;
};

// The chrysalis has no number: the board makes it from the scenery at level start.
const Entry kRegistry[] = {
    {MonsterTypeRisingZombie,
     [](MonsterHost* b, LevelData* l) -> Monster* { return Zombie::createInGameboard(b, l, true); }},
    {MonsterTypeZombie,
     [](MonsterHost* b, LevelData* l) -> Monster* { return Zombie::createInGameboard(b, l, false); }},
    {MonsterTypeWerewolf,
     [](MonsterHost* b, LevelData* l) -> Monster* { return Werewolf::createInGameboard(b, l); }},
    {MonsterTypeBossZombie,
     [](MonsterHost* b, LevelData* l) -> Monster* { return BossZombie::createInGameboard(b, l); }},
    {MonsterTypeSkeleton,
     [](MonsterHost* b, LevelData* l) -> Monster* { return Skeleton::createInGameboard(b, l); }},
    {MonsterTypeHuman,
     [](MonsterHost* b, LevelData* l) -> Monster* { return Human::createInGameboard(b, l); }},
    {MonsterTypeNurse,
     [](MonsterHost* b, LevelData* l) -> Monster* { return Nurse::createInGameboard(b, l); }},
    {MonsterTypeDeformed,
     [](MonsterHost* b, LevelData* l) -> Monster* { return Deformed::createInGameboard(b, l); }},
    {MonsterTypeContortionist,
     [](MonsterHost* b, LevelData* l) -> Monster* { return Contortionist::createInGameboard(b, l); }},
    {MonsterTypeClown,
     [](MonsterHost* b, LevelData* l) -> Monster* { return Clown::createInGameboard(b, l); }},
    {MonsterTypeDemon,
     [](MonsterHost* b, LevelData* l) -> Monster* { return Demon::createInGameboard(b, l); }},
};

const Entry* find(MonsterType type) {
    // Rows are compared in table order, so if a number were listed twice the first row would win.
    // The result points into the constant table and must not be freed.
    for (const Entry& e : kRegistry)
        if (e.type == type) return &e;
    return nullptr;
}

}  // namespace

Monster* MonsterFactory::create(MonsterType type, MonsterHost* board, LevelData* levelData) {
    // A null result has two causes: a number without a row, logged here, or a kind whose own
    // creation failed. Callers have to test for it either way.
    const Entry* entry = find(type);
    if (!entry) {
        engine::logWarning("MonsterFactory", "creature number %d names no kind; nothing created",
                           static_cast<int>(type));
        return nullptr;
    }
    return entry->create(board, levelData);
}

bool MonsterFactory::knows(MonsterType type) {
    // Tells only that the number has a row. create can still return null for it, for instance when
    // the board is null or the catalogue lacks the kind.
    return find(type) != nullptr;
}
