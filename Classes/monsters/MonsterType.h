// MonsterType: the numbers level files use for the creature kinds. They are
// written in the 80 level files and in the creature catalogue, so they never
// change; any other number names no creature and creates nothing.
#pragma once

enum MonsterType : int {
    MonsterTypeNone = 0,
    MonsterTypeRisingZombie = 1,
    MonsterTypeZombie = 2,
    MonsterTypeWerewolf = 3,
    MonsterTypeBossZombie = 4,
    MonsterTypeSkeleton = 5,
    MonsterTypeHuman = 6,
    MonsterTypeNurse = 7,
    MonsterTypeDeformed = 8,
    MonsterTypeContortionist = 9,
    MonsterTypeClown = 10,
    MonsterTypeDemon = 11,
};

constexpr MonsterType kFirstMonsterType = MonsterTypeRisingZombie;
constexpr MonsterType kLastMonsterType = MonsterTypeDemon;

inline bool isKnownMonsterType(int value) {
    return value >= kFirstMonsterType && value <= kLastMonsterType;
}
