// The automatic player on a real board: it never shoots a person standing
// in or next to the creature it aims at, still shoots a creature with the
// person well away; throws no grenade that could reach a person, one on the
// board or one walking in at the left edge; and calls its air strike when it
// pays (a big crowd, a big creature half way in) but never with a person on
// the board, nor a burning one on a level that sends people.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/AutoPlayer.h"
#include "engine/base/Random.h"
#include "game_board/BoardFixture.h"
#include "monsters/Monster.h"
#include "monsters/MonsterFactory.h"
#include "presentation/SpriteOrderZ.h"
#include "settings/UserSettings.h"
#include "weapons/SpecialSkill.h"
#include "weapons/SpecialWeapon.h"
#include "weapons/Weapon.h"

using boardtest::BoardFixture;
using engine::Vec2;

namespace {

class AutoPlayerTest : public BoardFixture {
  protected:
    // A level in play (the first: walking zombies, long pauses) with the
    // weapon, the air strike and the special weapon.
    Gameboard* play(SpecialSkillType strike, WeaponType weapon = WeaponTypeRifle, int stage = 0,
                    int level = 0, SpecialWeaponType special = SpecialWeaponTypeNone) {
        UserSettings* settings = UserSettings::sharedInstance();
        if (special != SpecialWeaponTypeNone) settings->setNewSpecialWeaponOrUpgradeObtained(special, 0);
        settings->setDefaultSpecialWeapon(special);
        settings->setDefaultSpecialWeaponUpgrade(0);
        settings->setNewWeaponOrUpgradeObtained(weapon, 0);
        settings->setDefaultWeapon(weapon);
        settings->setDefaultWeaponUpgrade(0);
        if (strike != SpecialSkillTypeNone) settings->setNewSpecialSkillOrUpgradeObtained(strike, 0);
        settings->setDefaultSpecialSkill(strike);
        engine::Random::seed(5);
        Gameboard* b = startLevel(stage, level);
        if (b) skipSentences(b);
        return b;
    }
    // A creature of the kind standing still with its feet at `at`.
    static Monster* add(Gameboard* b, MonsterType type, Vec2 at) {
        Monster* m = MonsterFactory::create(type, b, b->levelData());
        if (!m) return nullptr;
        b->addMonsterToArray(m);
        m->getSprite()->stopAllActions();
        m->getSprite()->setPosition(at);
        m->getSprite()->updateOrderZ();
        return m;
    }
    void run(AutoPlayer& player, Gameboard* b, float seconds) {
        for (int f = 0; f < framesFor(seconds) && b->getState() == StatePlaying; ++f) {
            player.step(*b, gameapptest::kFrame);
            step(1);
        }
    }
};

TEST_F(AutoPlayerTest, NeverShootsAPersonByItsTarget) {
    // People overlapping the creature in front and behind, and standing by it
    // at up to about one impact picture and one aim spread away, on both
    // sides: a shot stray by the spread, or a hit at a point beside the
    // person, would take them. The person well away lets the creature fall.
    std::vector<Vec2> near;
    for (float dx : {18.f, 30.f, 45.f, 60.f, 75.f, 90.f})
        for (float dy : {-12.f, 12.f}) {
            near.emplace_back(dx, dy);
            near.emplace_back(-dx, dy);
        }
    Gameboard* b = nullptr;
    WeaponType weapon = WeaponTypeRifle;
    auto trial = [&](Vec2 offset, std::uint64_t seed, bool mustFall) {
        if (!b || b->getState() != StatePlaying || b->getWeapon()->getType() != weapon) {
            // The level's own zombies are done, or another weapon: again.
            engine::Director::resetForTests();
            drawFrames();
            b = play(SpecialSkillTypeNone, weapon);
            ASSERT_NE(b, nullptr);
        }
        const float low = static_cast<float>(b->levelData()->lowerPosition) + 30.f;
        const Vec2 feet(700, low);
        engine::RefPtr<Monster> target(add(b, MonsterTypeZombie, feet));
        engine::RefPtr<Monster> person(add(b, MonsterTypeHuman, feet + offset));
        ASSERT_TRUE(target && person);
        AutoPlayer player(seed);
        run(player, b, mustFall ? 8.f : 2.f);  // the shotgun reloads for 3 s after a miss
        ASSERT_FALSE(b->rules().humanKilled())
            << "person at " << offset.x << ", " << offset.y << ", seed " << seed;
        if (mustFall) {
            EXPECT_TRUE(target->isDead()) << "seed " << seed;
        }
        if (!target->isDead()) b->monsterHasLeftScreen(target.get());
        b->monsterHasLeftScreen(person.get());
    };
    // Single shots, a held automatic weapon, and the shotgun's wide spread.
    for (WeaponType w : {WeaponTypeRifle, WeaponTypeAssaultRifle, WeaponTypeShotgun}) {
        SCOPED_TRACE(w);
        weapon = w;
        for (const Vec2& offset : near)
            for (std::uint64_t seed = 1; seed <= 3; ++seed) trial(offset, seed, false);
        for (std::uint64_t seed = 1; seed <= 3; ++seed) trial(Vec2(-420, 0), seed, true);
    }
}

TEST_F(AutoPlayerTest, ThrowsNoGrenadeThatCouldReachAPerson) {
    // On the first level with people, at a group of four.
    struct Case {
        const char* what;
        float groupX;
        float personX;  // 0: none
        bool thrown;
    };
    const Case cases[] = {
        {"in the open", 520, 0, true},
        {"a person a blast and a walk away", 520, 330, false},
        {"at the left edge, where people come in", 40, 0, false},
    };
    for (const Case& c : cases) {
        Gameboard* b = play(SpecialSkillTypeNone, WeaponTypeRifle, 1, 3, SpecialWeaponTypeGrenade);
        ASSERT_NE(b, nullptr);
        const int grenades = b->getSpecialWeapon()->getAmmunition();
        ASSERT_GT(grenades, 0);
        const float low = static_cast<float>(b->levelData()->lowerPosition) + 30.f;
        for (int i = 0; i < 4; ++i)
            ASSERT_NE(add(b, MonsterTypeZombie, Vec2(c.groupX + 30 * i, low + 20 * (i % 2))), nullptr);
        if (c.personX > 0) {
            ASSERT_NE(add(b, MonsterTypeHuman, Vec2(c.personX, low)), nullptr);
        }
        AutoPlayer player(3);
        run(player, b, 0.3f);
        EXPECT_EQ(b->getSpecialWeapon()->getAmmunition() < grenades, c.thrown) << c.what;
        engine::Director::resetForTests();
        drawFrames();
    }
}

TEST_F(AutoPlayerTest, CallsTheAirStrikeWhenItPaysAndNeverNearAPerson) {
    struct Case {
        const char* what;
        int zombies;
        float boss;  // where a big one stands, 0: none
        bool person;
        bool called;
        SpecialSkillType strike = SpecialSkillTypeBombardment;
        int stage = 0, level = 0;
    };
    const Case cases[] = {
        {"a crowd of eight", 8, 0, false, true},
        {"a big one past the middle", 0, 600, false, true},
        {"a big one just in at the left", 0, 60, false, false},
        {"a crowd of eight and a person", 8, 0, true, false},
        {"two zombies with more to come", 2, 0, false, false},
        {"a crowd of eight on a level with people, bombed", 8, 0, false, true, SpecialSkillTypeBombardment, 1,
         3},
        {"a crowd of eight on a level with people, burnt", 8, 0, false, false, SpecialSkillTypeNapalmBomb, 1,
         3},
    };
    for (const Case& c : cases) {
        Gameboard* b = play(c.strike, WeaponTypeRifle, c.stage, c.level);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->getSpecialSkill()->getUses(), 1);
        const float low = static_cast<float>(b->levelData()->lowerPosition) + 20.f;
        for (int i = 0; i < c.zombies; ++i)
            ASSERT_NE(add(b, MonsterTypeZombie, Vec2(120 + 90 * i, low + 25 * (i % 3))), nullptr);
        if (c.boss > 0) {
            ASSERT_NE(add(b, MonsterTypeBossZombie, Vec2(c.boss, low + 40)), nullptr);
        }
        if (c.person) {
            ASSERT_NE(add(b, MonsterTypeHuman, Vec2(150, low + 60)), nullptr);
        }
        AutoPlayer player(3);
        run(player, b, 0.6f);  // a reaction's time, before any shot
        EXPECT_EQ(b->getSpecialSkill()->getUses() == 0, c.called) << c.what;
        engine::Director::resetForTests();
        drawFrames();
    }
}

}  // namespace
