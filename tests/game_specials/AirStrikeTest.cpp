// Air strikes on a shipped level: fifteen missiles over strips that tile the
// screen, each type's strip damage and burn, a new burn replacing a running
// one, and strikes whose creatures die while they are being hit.
#include <gtest/gtest.h>

#include <set>

#include "engine/actions/ActionManager.h"
#include "engine/runtime/Director.h"
#include "game_specials/SpecialsFixture.h"

using engine::Vec2;
using specialstest::Equipment;

namespace {

class AirStrike : public specialstest::SpecialsFixture {
  protected:
    static float bandMiddle(Gameboard* b) {
        return (b->levelData()->lowerPosition + b->levelData()->upperPosition) / 2.f;
    }
    static float strip(Gameboard* b) { return director()->getWinSize().width / 15.f; }
    // A creature whose lower-left corner stands a little inside strip i.
    static Monster* putInStrip(Gameboard* b, MonsterType type, int i) {
        Monster* m = put(b, type, Vec2(0, bandMiddle(b)));
        m->getSprite()->setPositionX(strip(b) * static_cast<float>(i) + 8.f);
        return m;
    }
    // A creature held still just off the left edge, where no missile falls.
    static Monster* putEntering(Gameboard* b, MonsterType type) {
        Monster* m = put(b, type, Vec2(0, bandMiddle(b)));
        m->getSprite()->setPositionX(-30.f);
        m->getSprite()->pauseSchedulerAndActions();
        return m;
    }
};

TEST_F(AirStrike, EachTypeHitsItsStripsOnceAndTheBurningOnesBurnEveryoneForFifteenSeconds) {
    struct Case {
        SpecialSkillType type;
        int level;
        int damage, fireDamage;
    };
    const Case cases[] = {
        {SpecialSkillTypeBombardment, 0, 50, 0},   {SpecialSkillTypeBombardment, 3, 150, 0},
        {SpecialSkillTypeNapalmBomb, 0, 30, 5},    {SpecialSkillTypeNapalmBomb, 3, 100, 30},
        {SpecialSkillTypeNuclearBomb, 0, 500, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        Equipment e;
        e.skill = c.type;
        e.skillLevel = c.level;
        Gameboard* b = play(e);
        ASSERT_NE(b, nullptr);
        std::vector<Monster*> struck;
        for (int i : {0, 5, 9}) struck.push_back(putInStrip(b, MonsterTypeDemon, i));
        Monster* entering = putEntering(b, MonsterTypeDemon);

        callAirStrike(b);
        EXPECT_EQ(missiles(b).size(), 15u);
        step(framesFor(0.2f));
        EXPECT_TRUE(explosions(b).empty()) << "the first lands after its 0.25 s flight";
        step(framesFor(0.6f));
        EXPECT_TRUE(missiles(b).empty()) << "all landed by 0.72 s";
        for (Monster* m : struck) EXPECT_EQ(m->getHealth(), 1000 - c.damage);
        EXPECT_EQ(entering->getHealth(), 1000);
        const bool burns = c.fireDamage > 0;
        EXPECT_EQ(flames(b).size(), burns ? 45u : 0u);
        for (engine::Sprite* f : flames(b)) {
            EXPECT_GE(f->getPositionY(), b->levelData()->lowerPosition);
            EXPECT_LT(f->getPositionY(), b->levelData()->upperPosition);
        }
        EXPECT_EQ(b->getBombingAction() != nullptr, burns);

        // The burn's clock started at the press: its first tick is at 1 s, wherever one stands.
        step(framesFor(0.25f));
        EXPECT_EQ(entering->getHealth(), 1000 - c.fireDamage);
        step(framesFor(14.f));
        EXPECT_EQ(entering->getHealth(), 1000 - 15 * c.fireDamage);
        EXPECT_EQ(b->getBombingAction(), nullptr) << "cleared at its end";
        step(framesFor(2.f));
        EXPECT_EQ(entering->getHealth(), 1000 - 15 * c.fireDamage);
    }
}

TEST_F(AirStrike, ANewBurnStopsTheRunningOneAndRunsItsFullFifteenTicks) {
    Equipment e;
    e.skill = SpecialSkillTypeNapalmBomb;  // 5 a second
    Gameboard* b = play(e);
    ASSERT_NE(b, nullptr);
    Monster* held = putEntering(b, MonsterTypeDemon);
    callAirStrike(b);
    step(framesFor(4.5f));
    EXPECT_EQ(held->getHealth(), 1000 - 4 * 5);

    // Used up, the skill refuses; given a fresh use it strikes again.
    callAirStrike(b);
    EXPECT_EQ(missiles(b).size(), 0u);
    b->getSpecialSkill()->initWithType(SpecialSkillTypeNapalmBomb, 0);
    callAirStrike(b);
    EXPECT_EQ(missiles(b).size(), 15u);
    step(framesFor(20.f));
    EXPECT_EQ(held->getHealth(), 1000 - (4 + 15) * 5);
    EXPECT_EQ(b->getBombingAction(), nullptr);
}

TEST_F(AirStrike, CreaturesDyingDuringAStrikeOrItsBurnAreNeitherSkippedNorCountedTwice) {
    Equipment e;
    e.skill = SpecialSkillTypeNapalmBomb;
    e.skillLevel = 1;  // 50 a strip, 10 a second
    Gameboard* b = play(e);
    ASSERT_NE(b, nullptr);
    // Several in each strip, next to each other in the live list, and a row
    // off the edge that only the burn reaches (a zombie has 10 health).
    std::vector<Monster*> zombies;
    for (int i = 0; i < 15; ++i)
        for (int k = 0; k < 2; ++k) zombies.push_back(putInStrip(b, MonsterTypeZombie, i));
    for (int k = 0; k < 6; ++k) zombies.push_back(putEntering(b, MonsterTypeZombie));
    std::set<Monster*> seen;
    for (const auto& m : b->getMonsters()) seen.insert(m.get());
    const int killsBefore = b->rules().monstersKilled();

    callAirStrike(b);
    for (int f = 0; f < framesFor(1.1f); ++f) {
        step(1);
        for (const auto& m : b->getMonsters()) seen.insert(m.get());
    }
    for (Monster* z : zombies) EXPECT_TRUE(z->isDead());
    // Whoever left the live list died, and each death was counted once.
    for (const auto& m : b->getMonsters()) EXPECT_FALSE(m->isDead());
    EXPECT_EQ(static_cast<std::size_t>(b->rules().monstersKilled() - killsBefore),
              seen.size() - b->getMonsters().size());
}

TEST_F(AirStrike, LeavingTheLevelDuringAFreezeAndABurnLeavesNothingBehind) {
    // Run under the sanitizers this shows that the board, its display and
    // the running effects go together, with no call into a freed board.
    Equipment e;
    e.weapon = SpecialWeaponTypeTimeGrenade;
    e.skill = SpecialSkillTypeNuclearBomb;
    Gameboard* b = play(e);
    ASSERT_NE(b, nullptr);
    putInStrip(b, MonsterTypeDemon, 3);
    throwAt(b, Vec2(400, bandMiddle(b)));
    callAirStrike(b);
    step(framesFor(1.5f));
    ASSERT_TRUE(b->monstersFrozen());
    ASSERT_NE(b->getBombingAction(), nullptr);
    b->exitGame(nullptr);
    step(framesFor(1.f));
    EXPECT_EQ(board(), nullptr);
    engine::Director::resetForTests();
}

}  // namespace
