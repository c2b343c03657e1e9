// Statistics of every special weapon and skill at every upgrade level, and
// the fallbacks for levels and types outside the tables. (The normal weapons'
// figures are checked by what they do, in WeaponFireTest.)
#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "weapons/SpecialSkill.h"
#include "weapons/SpecialWeapon.h"
#include "weapons/Weapon.h"

namespace {

// Base of the statistics tests, which create objects directly without a scene. Draining the shared
// autorelease pool after each test keeps objects pending there from being carried into the next
// one.
class StatsTest : public ::testing::Test {
  protected:
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }
};

using SpecialWeaponStats = StatsTest;
using SpecialSkillStats = StatsTest;

TEST_F(SpecialWeaponStats, EveryTypeAtEveryLevel) {
    // The four-element arrays are indexed by upgrade level 0 to 3; the single values hold for all
    // four levels. Row 1 at level 3, for example, expects damage 100, 3 shots and radius 210,
    // against 50, 1 and 175 at level 0.
    struct Row {
        int type;
        int damage[4];
        int ammunition[4];
        float radius[4];
        int scatter;
        float flight;
        float arc;
        int fireDamage[4];
        float fireDuration;
        float freeze[4];
        bool all;
    };
    // type, damage, ammunition, radius, scatter, flight, arc, fire damage, fire duration, freeze, all
    // clang-format off
    const Row rows[] = {
        {1, {50, 50, 100, 100},    {1, 3, 3, 3}, {175, 175, 175, 210}, 100, 0.75f, 280, {0, 0, 0, 0},   0,  {0, 0, 0, 0}, false},
        {2, {100, 100, 150, 150},  {1, 3, 3, 3}, {300, 300, 300, 360}, 0,   0.1f,  0,   {0, 0, 0, 0},   0,  {0, 0, 0, 0}, false},
        {3, {30, 30, 50, 50},      {1, 3, 3, 3}, {175, 175, 175, 210}, 100, 0.75f, 280, {5, 5, 10, 10}, 15, {0, 0, 0, 0}, false},
        {4, {0, 0, 0, 0},          {1, 3, 3, 3}, {300, 300, 300, 300}, 0,   0.75f, 280, {0, 0, 0, 0},   0,  {5, 5, 7, 9}, true},
        {5, {500, 700, 700, 1000}, {1, 1, 2, 2}, {400, 400, 400, 400}, 0,   0.75f, 280, {0, 0, 0, 0},   0,  {0, 0, 0, 0}, true},
    };
    // clang-format on
    for (const Row& r : rows) {
        for (int level = 0; level <= 3; ++level) {
            SCOPED_TRACE("type " + std::to_string(r.type) + " level " + std::to_string(level));
            // The RefPtr holds the weapon for the length of one pass, so the getters below do not
            // depend on when the pool is drained.
            engine::RefPtr<SpecialWeapon> w =
                SpecialWeapon::createWithType(static_cast<SpecialWeaponType>(r.type), level);
            EXPECT_EQ(w->getType(), r.type);
            EXPECT_EQ(w->getUpgradeLevel(), level);
            EXPECT_EQ(w->getDamage(), r.damage[level]);
            // Nothing has been fired yet, so this is the starting load.
            EXPECT_EQ(w->getAmmunition(), r.ammunition[level]);
            EXPECT_FLOAT_EQ(w->getRadius(), r.radius[level]);
            // The cool-down is the same for each type and level, so it is checked here and has no
            // column in the table.
            EXPECT_FLOAT_EQ(w->getCooldown(), 10.f);
            EXPECT_EQ(w->getScatter(), r.scatter);
            EXPECT_FLOAT_EQ(w->getFlightTime(), r.flight);
            EXPECT_FLOAT_EQ(w->getArcHeight(), r.arc);
            EXPECT_EQ(w->getFireDamage(), r.fireDamage[level]);
            EXPECT_FLOAT_EQ(w->getFireDuration(), r.fireDuration);
            EXPECT_FLOAT_EQ(w->getFreezeDuration(), r.freeze[level]);
            EXPECT_EQ(w->affectsAll(), r.all);
            EXPECT_FALSE(w->isBusy());
        }
    }
}

TEST_F(SpecialSkillStats, EveryTypeAtEveryLevel) {
    // Same layout as the weapon rows: arrays by level, fireDuration for all levels. Row 2 at level
    // 3 expects damage 100 and fire damage 30 over a duration of 15.
    struct Row {
        int type;
        int damage[4];
        int fireDamage[4];
        float fireDuration;
    };
    const Row rows[] = {
        {1, {50, 75, 100, 150}, {0, 0, 0, 0}, 0},
        {2, {30, 50, 75, 100}, {5, 10, 20, 30}, 15},
        {3, {500, 600, 700, 900}, {30, 60, 90, 140}, 15},
    };
    for (const Row& r : rows) {
        for (int level = 0; level <= 3; ++level) {
            SCOPED_TRACE("type " + std::to_string(r.type) + " level " + std::to_string(level));
            engine::RefPtr<SpecialSkill> s =
                SpecialSkill::createWithType(static_cast<SpecialSkillType>(r.type), level);
            EXPECT_EQ(s->getType(), r.type);
            EXPECT_EQ(s->getUpgradeLevel(), level);
            EXPECT_EQ(s->getDamage(), r.damage[level]);
            EXPECT_EQ(s->getFireDamage(), r.fireDamage[level]);
            EXPECT_FLOAT_EQ(s->getFireDuration(), r.fireDuration);
            // Upgrades raise the damage but not the uses: there is one at each level. The launch
            // figures below do not vary with type or level either.
            EXPECT_EQ(s->getUses(), 1);
            EXPECT_FLOAT_EQ(s->getCooldown(), 10.f);
            EXPECT_EQ(s->getMissileCount(), 15);
            EXPECT_FLOAT_EQ(s->getExplosionRadius(), 200.f);
            EXPECT_FLOAT_EQ(s->getMissileFlightTime(), 0.25f);
            EXPECT_FLOAT_EQ(s->getLaunchWindow(), 0.5f);
            EXPECT_FALSE(s->isBusy());
        }
    }
}

// Upgrade levels outside 1-3 (a damaged save) give the level-0 figures but
// keep the level that was asked for.
TEST_F(StatsTest, LevelsOutsideTheTableGiveLevelZeroFigures) {
    // One level just above the table, one below it and one far outside.
    for (int level : {4, -1, 100}) {
        SCOPED_TRACE(level);
        engine::RefPtr<Weapon> w = Weapon::createWithType(WeaponTypeMinigun, level);
        // Shows a fall back to level 0 rather than a clamp to the nearest level: the minigun's
        // damage is 13 at levels 1 to 3, and its magazine is 80 at level 3.
        EXPECT_EQ(w->getDamage(), 8);
        EXPECT_EQ(w->getMagazine(), 50);
        EXPECT_FLOAT_EQ(w->getReloadTime(), 5.0f);
        EXPECT_EQ(w->getUpgradeLevel(), level);
        engine::RefPtr<SpecialWeapon> sw =
            SpecialWeapon::createWithType(SpecialWeaponTypeNuclearGrenade, level);
        // Clamping level 4 to 3 would give 1000 damage and 2 shots here, and 100 and 30 for the
        // napalm bomb below.
        EXPECT_EQ(sw->getDamage(), 500);
        EXPECT_EQ(sw->getAmmunition(), 1);
        engine::RefPtr<SpecialSkill> sk = SpecialSkill::createWithType(SpecialSkillTypeNapalmBomb, level);
        EXPECT_EQ(sk->getDamage(), 30);
        EXPECT_EQ(sk->getFireDamage(), 5);
    }
}

TEST_F(StatsTest, UnknownTypesHaveNoStatistics) {
    // The list serves all three classes, so a value must be unknown to each of them; 4 and 5, for
    // instance, are not skills but are special weapons.
    for (int type : {0, 7, -3, 99}) {
        SCOPED_TRACE(type);
        // Level 2 is a valid level, so the zeros can only come from the type. An object is still
        // returned for an unknown type, and its getters can be called.
        engine::RefPtr<Weapon> w = Weapon::createWithType(static_cast<WeaponType>(type), 2);
        EXPECT_EQ(w->getDamage(), 0);
        EXPECT_EQ(w->getMagazine(), 0);
        EXPECT_TRUE(w->getSoundName().empty());
        engine::RefPtr<SpecialWeapon> sw =
            SpecialWeapon::createWithType(static_cast<SpecialWeaponType>(type), 2);
        // No ammunition, and no uses for the skill below, whereas each known type starts with at
        // least one.
        EXPECT_EQ(sw->getAmmunition(), 0);
        EXPECT_EQ(sw->getDamage(), 0);
        EXPECT_FLOAT_EQ(sw->getRadius(), 0.f);
        engine::RefPtr<SpecialSkill> sk =
            SpecialSkill::createWithType(static_cast<SpecialSkillType>(type), 2);
        EXPECT_EQ(sk->getUses(), 0);
        EXPECT_EQ(sk->getDamage(), 0);
    }
}

}  // namespace
