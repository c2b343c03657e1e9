// MonsterHost: what a creature needs from the board it walks on. The game
// board implements it; tests use a small stand-in, so the creatures are built
// and stepped without a level, a display or equipment.
#pragma once

#include <vector>

#include "board/GameboardState.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class LevelData;
class Monster;
class SpriteOrderZ;
class CreatureCatalogue;

class MonsterHost {
  public:
    virtual ~MonsterHost() = default;

    // The node the bodies, splashes and twins are added to.
    virtual engine::Node* boardNode() = 0;
    virtual GameboardState boardState() const = 0;
    virtual LevelData* levelData() const = 0;
    virtual const CreatureCatalogue& creatures() const = 0;
    // Scenery items; each one's tag is the depth of its footprint (-1 for the chrysalis).
    virtual const std::vector<engine::RefPtr<SpriteOrderZ>>& items() const = 0;
    // The rune of a rune level, else null.
    virtual engine::Sprite* rune() const = 0;
    // A time grenade holds every creature.
    virtual bool monstersFrozen() const = 0;

    // A creature died (counted, credited, taken out of the live list).
    virtual void monsterHasBeenKilled(Monster* monster) = 0;
    // A creature walked past the right edge.
    virtual void monsterHasLeftScreen(Monster* monster) = 0;
    // A new creature joined the board outside the spawn draw (a deformed's twin).
    virtual void addMonsterToArray(Monster* monster) = 0;
    // A deformed split: the level now waits for one more ordinary monster.
    virtual void monsterHasSplit(Monster* monster) = 0;
};
