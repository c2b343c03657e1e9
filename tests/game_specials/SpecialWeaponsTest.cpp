// Special weapons on a shipped level: each type's reach and damage at its
// lowest and highest upgrade, napalm's burn and flames, the time grenade's
// freeze, the nuclear blast, and blasts whose creatures die while they are
// being hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/actions/ActionManager.h"
#include "engine/nodes/Label.h"
#include "engine/runtime/Director.h"
#include "game_specials/SpecialsFixture.h"
#include "hud/HeadUpDisplay.h"
#include "monsters/Deformed.h"

using engine::Vec2;
using specialstest::Equipment;

namespace {

// Throws special weapons at placed creatures on a played level and checks health, pictures, sounds
// and the level's state a known number of frames later. The usual order is play() to equip and
// start, put() to place creatures, throwAt() to aim and press, then a step of toLanding() frames
// before any result is read. Longer waits are counted on from that landing. play() resets the
// director, so boards, creatures and managers have to be fetched afresh after it. Placement near a
// blast's edge assumes a reach of the radius plus a quarter of the creature's picture width.
class SpecialWeapons : public specialstest::SpecialsFixture {
  protected:
    // Frames from the press to just after the landing.
    static int toLanding(Gameboard* b) { return framesFor(b->getSpecialWeapon()->getFlightTime()) + 2; }
    // The float divisor keeps the half when the two edges add up to an odd number; a band of 150
    // to 300 gives 225.
    static float bandMiddle(Gameboard* b) {
        return (b->levelData()->lowerPosition + b->levelData()->upperPosition) / 2.f;
    }
    static std::size_t count(const std::vector<std::string>& v, const std::string& s) {
        // std::count returns a signed number; the cast lets the result be compared with unsigned
        // totals without mixing signs.
        return static_cast<std::size_t>(std::count(v.begin(), v.end(), s));
    }
};

// Three demons stand on the aim, just inside the reach and just beyond it, and each row of the
// table is played on a newly started level.
TEST_F(SpecialWeapons, EachTypeHurtsWhomItReachesWithItsFullDamage) {
    struct Case {
        SpecialWeaponType type;
        int level;
        int damage;
        float radius;
        // When set, the creature beyond the radius is hit as well and the screen flash is
        // expected; the radius then only decides where the creatures are put.
        bool everyone;
        const char* sound;
    };
    const Case cases[] = {
        {SpecialWeaponTypeGrenade, 0, 50, 175, false, "fx_grenade_explosion.ogg"},
        {SpecialWeaponTypeGrenade, 3, 100, 210, false, "fx_grenade_explosion.ogg"},
        {SpecialWeaponTypeMissileLauncher, 0, 100, 300, false, "fx_grenade_explosion.ogg"},
        {SpecialWeaponTypeMissileLauncher, 3, 150, 360, false, "fx_grenade_explosion.ogg"},
        {SpecialWeaponTypeNapalmGrenade, 0, 30, 175, false, "fx_grenade_explosion.ogg"},
        {SpecialWeaponTypeNapalmGrenade, 3, 50, 210, false, "fx_grenade_explosion.ogg"},
        {SpecialWeaponTypeTimeGrenade, 0, 0, 300, true, "fx_time_grenade.ogg"},
        {SpecialWeaponTypeNuclearGrenade, 0, 500, 400, true, "fx_grenade_explosion.ogg"},
        {SpecialWeaponTypeNuclearGrenade, 3, 1000, 400, true, "fx_grenade_explosion.ogg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        Equipment e;
        e.weapon = c.type;
        e.weaponLevel = c.level;
        Gameboard* b = play(e);
        ASSERT_NE(b, nullptr);
        // An aim near the left leaves room for the widest row: at radius 400 the farthest demon
        // stands at 150 + 400 + 30 = 580 plus a quarter of its width, still on the 960-wide field.
        const Vec2 aim(150, bandMiddle(b));
        // Damage does not fall off: the one on the centre and the one just
        // inside the reach take the same hit; one a little beyond takes none.
        Monster* onCentre = put(b, MonsterTypeDemon, aim);
        // The two outer demons bracket the expected limit of radius plus quarter, 15 short of it
        // and 30 past it. For radius 175 their middles are 160 and 205 plus the quarter away from
        // the aim.
        const float quarter = onCentre->getSprite()->getBoundingBox().size.width / 4;
        Monster* atEdge = put(b, MonsterTypeDemon, aim + Vec2(c.radius + quarter - 15, 0));
        Monster* beyond = put(b, MonsterTypeDemon, aim + Vec2(c.radius + quarter + 30, 0));
        const int health = onCentre->getHealth();
        // The damage column is chosen against this health: 1000 kills exactly, while 500 leaves
        // half.
        ASSERT_EQ(health, 1000);
        // Read before the press, because the label is checked before any frame is stepped: the
        // count has to fall at the throw, not at the landing.
        const int ammunition = b->getSpecialWeapon()->getAmmunition();
        // Only the increase is compared later, so effects already in the list do not matter.
        const std::size_t sounds = count(audio.effectsPlayed, c.sound);

        throwAt(b, aim);
        EXPECT_EQ(b->getHud()->getSpecialWeaponCountLabel()->getString(), std::to_string(ammunition - 1));
        step(toLanding(b));
        // With 1000 health, only the level 3 nuclear grenade brings this to 0, so that is the one
        // row in which the demons must be dead.
        const int left = std::max(health - c.damage, 0);
        EXPECT_EQ(onCentre->getHealth(), left);
        EXPECT_EQ(atEdge->getHealth(), left);
        // For the time grenade both values are 1000, so this line cannot show its reach; the flash
        // below and the freeze test do that.
        EXPECT_EQ(beyond->getHealth(), c.everyone ? left : health);
        EXPECT_EQ(onCentre->isDead(), left == 0);
        EXPECT_EQ(count(audio.effectsPlayed, c.sound), sounds + 1);
        // The time grenade shows no explosion; the two that reach everyone flash the screen.
        EXPECT_EQ(explosions(b).size(), c.type == SpecialWeaponTypeTimeGrenade ? 0u : 1u);
        EXPECT_EQ(b->getHud()->getFlashOverlay()->getOpacity() > 0, c.everyone);
    }
}

TEST_F(SpecialWeapons, AThrowAimedAboveTheBandLandsOnItsUpperEdgeAndNothingEquippedThrowsNothing) {
    Equipment e;
    e.weapon = SpecialWeaponTypeGrenade;
    Gameboard* b = play(e);
    ASSERT_NE(b, nullptr);
    const Vec2 win = Vec2(director()->getWinSize().width, director()->getWinSize().height);
    // The aim is at height 630 of 640, far over the band's upper edge, so the landing height can
    // only match if it is limited to the band.
    throwAt(b, Vec2(win.x / 2, win.y - 10));
    step(toLanding(b));
    const std::vector<engine::Sprite*> shown = explosions(b);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FLOAT_EQ(shown[0]->getPositionY(), static_cast<float>(b->levelData()->upperPosition));
    EXPECT_FLOAT_EQ(shown[0]->getBoundingBox().size.width, 2 * 175.f) << "drawn as wide as the blast";

    // This second play() replaces the level, so from here on board() is used instead of b.
    // throwAt() still asks getSpecialWeapon() for its scatter, so a board with nothing equipped
    // must return a weapon object too.
    const std::size_t children = play(Equipment())->getChildrenCount();
    throwAt(board(), Vec2(300, 200));
    // No frame is stepped between the two counts, so any difference would come from the press
    // itself.
    EXPECT_EQ(board()->getChildrenCount(), children);
}

// The whole burn costs 30 + 15 * 5 = 105, which leaves 895 of 1000 for a creature that stays
// inside. The two that cross the edge are checked against bounds, since their number of ticks
// depends on their walk.
TEST_F(SpecialWeapons, NapalmBurnsWhoStandsInItsAreaEverySecondForFifteenSeconds) {
    Equipment e;
    e.weapon = SpecialWeaponTypeNapalmGrenade;  // 30 on impact, then 5 a second
    Gameboard* b = play(e);
    ASSERT_NE(b, nullptr);
    const float radius = 175.f;
    const Vec2 centre(300, bandMiddle(b));
    Monster* inside = put(b, MonsterTypeDemon, centre);
    const float quarter = inside->getSprite()->getBoundingBox().size.width / 4;
    // One walks out of the area on the right, one walks into it from the left.
    Monster* leaving = put(b, MonsterTypeDemon, centre + Vec2(radius + quarter - 20, 0));
    // It starts 15 outside the reach, so the impact misses it and any later loss must come from
    // the burning area.
    Monster* entering = put(b, MonsterTypeDemon, centre - Vec2(radius + quarter + 15, 0));

    throwAt(b, centre);
    step(toLanding(b));
    EXPECT_EQ(inside->getHealth(), 970);
    EXPECT_EQ(leaving->getHealth(), 970);
    EXPECT_EQ(entering->getHealth(), 1000);

    // Nine flames around the centre, standing in the walking band.
    const std::vector<engine::Sprite*> fire = flames(b);
    ASSERT_EQ(fire.size(), 9u);
    for (engine::Sprite* f : fire) {
        EXPECT_GE(f->getPositionY(), b->levelData()->lowerPosition);
        EXPECT_LE(f->getPositionY(), b->levelData()->upperPosition);
        EXPECT_LE(std::abs(f->getPositionX() - centre.x), radius);
    }

    // Time since the landing runs to about 0.9 s here, 1.1 s after the next step and 15.1 s after
    // the third. Each check thus falls about a tenth of a second to one side of a tick, away from
    // the tick's own frame.
    step(framesFor(0.9f));
    EXPECT_EQ(inside->getHealth(), 970) << "the first tick comes a second after the blast";
    step(framesFor(0.2f));
    EXPECT_EQ(inside->getHealth(), 965);
    step(framesFor(14.f));
    EXPECT_EQ(inside->getHealth(), 1000 - 30 - 15 * 5);
    EXPECT_GT(leaving->getHealth(), 1000 - 30 - 15 * 5) << "stops burning once out";
    // Together with the line above this demands at least one tick and fewer than fifteen.
    EXPECT_LT(leaving->getHealth(), 970);
    EXPECT_LT(entering->getHealth(), 1000) << "starts burning once in";
    // It missed the 30 of the impact, so its lower bound is 925, the cost of fifteen ticks alone.
    EXPECT_GT(entering->getHealth(), 1000 - 15 * 5);
    EXPECT_EQ(flames(b).size(), 9u) << "still burning their last frames";

    step(framesFor(2.f));
    EXPECT_EQ(inside->getHealth(), 1000 - 30 - 15 * 5) << "the area is gone";
    EXPECT_TRUE(flames(b).empty());
}

TEST_F(SpecialWeapons, TheTimeGrenadeHoldsEveryCreatureThenLetsThemGo) {
    Equipment e;
    e.weapon = SpecialWeaponTypeTimeGrenade;  // 5 s
    Gameboard* b = play(e);
    ASSERT_NE(b, nullptr);
    const float y = bandMiddle(b);
    const float width = director()->getWinSize().width;
    Monster* walker = put(b, MonsterTypeWerewolf, Vec2(300, y));
    // The cast is unchecked and is valid only because put() was asked for the deformed kind.
    auto* deformed = static_cast<Deformed*>(put(b, MonsterTypeDeformed, Vec2(500, y)));
    // About to reach the player: held, it never does.
    Monster* nearEdge = put(b, MonsterTypeWerewolf, Vec2(width, y));
    // A sprite's position is its left edge, which put() had set half a width left of the aim; this
    // overrides that and leaves 45 to go.
    nearEdge->getSprite()->setPositionX(width - 45);  // under a second from the edge
    const int playerHealth = b->rules().playerHealth();

    throwAt(b, Vec2(400, y));
    step(toLanding(b));
    EXPECT_TRUE(b->monstersFrozen());
    engine::ActionManager* actions = director()->getActionManager();
    for (Monster* m : {walker, static_cast<Monster*>(deformed), nearEdge}) {
        EXPECT_TRUE(actions->isTargetPaused(m->getSprite()));
        EXPECT_EQ(m->getHealth(), m->getMaxHealth()) << "no damage";
    }
    // Taken after the landing, because the creatures walk freely while the grenade is in flight.
    const Vec2 held = walker->getSprite()->getPosition();

    // A creature that comes during the freeze walks; a deformed split during it keeps its twin held.
    step(framesFor(1.f));
    Monster* newcomer = put(b, MonsterTypeWerewolf, Vec2(200, y));
    // A hit for exactly its current health makes it split, which has to work while its actions are
    // paused.
    deformed->hurt(deformed->getHealth(), Vec2());
    Deformed* twin = deformed->getTwin();
    ASSERT_NE(twin, nullptr);
    // Both start positions are read after the split and before the step, so they measure movement
    // during the freeze only.
    const Vec2 twinHeld = twin->getSprite()->getPosition();
    const Vec2 newcomerStart = newcomer->getSprite()->getPosition();
    // About 3.5 s after the landing: well inside the five seconds, and long enough for the
    // creature at the edge to have got through had it been walking.
    step(framesFor(2.5f));
    EXPECT_EQ(walker->getSprite()->getPosition(), held);
    EXPECT_EQ(twin->getSprite()->getPosition(), twinHeld);
    EXPECT_GT(newcomer->getSprite()->getPositionX(), newcomerStart.x);
    EXPECT_EQ(b->rules().playerHealth(), playerHealth);
    EXPECT_TRUE(b->monstersFrozen());

    // Five seconds after the blast everyone walks again.
    step(framesFor(1.6f));
    // 1 + 2.5 + 1.6 = 5.1 s after the landing, just past the end of the freeze.
    EXPECT_FALSE(b->monstersFrozen());
    for (Monster* m : {walker, static_cast<Monster*>(deformed), static_cast<Monster*>(twin)})
        EXPECT_FALSE(actions->isTargetPaused(m->getSprite()));
    step(framesFor(1.5f));
    EXPECT_GT(walker->getSprite()->getPositionX(), held.x);
    EXPECT_GT(twin->getSprite()->getPositionX(), twinHeld.x);
    EXPECT_LT(b->rules().playerHealth(), playerHealth) << "the one at the edge got through";
}

TEST_F(SpecialWeapons, TheNuclearGrenadeKillsAllButTheDeformedThatSplitsAndTheInnocentsFailTheLevel) {
    Equipment e;
    e.weapon = SpecialWeaponTypeNuclearGrenade;
    e.weaponLevel = 3;  // 1000
    Gameboard* b = play(e);
    ASSERT_NE(b, nullptr);
    const float y = bandMiddle(b);
    std::vector<Monster*> killed;
    for (MonsterType t : {MonsterTypeZombie, MonsterTypeWerewolf, MonsterTypeBossZombie, MonsterTypeNurse,
                          MonsterTypeContortionist, MonsterTypeClown, MonsterTypeDemon, MonsterTypeHuman})
        killed.push_back(put(b, t, Vec2(100.f + 90.f * killed.size(), y)));
    auto* deformed = static_cast<Deformed*>(put(b, MonsterTypeDeformed, Vec2(850, y)));

    throwAt(b, Vec2(480, y));
    step(toLanding(b));
    // The dead are read through their old pointers, so the board must still keep their objects at
    // this point.
    for (Monster* m : killed) EXPECT_TRUE(m->isDead()) << m->getKind()->className;
    EXPECT_FALSE(deformed->isDead());
    EXPECT_EQ(deformed->getHealth(), deformed->getMaxHealth());
    // The twin is looked for in the board's live list, which also proves that the split added it
    // there.
    Monster* twin = nullptr;
    for (const auto& m : b->getMonsters())
        if (m->getKindTag() == Monster::kDeformedTag && m.get() != deformed) twin = m.get();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->getHealth(), twin->getMaxHealth()) << "the new twin is not hit";

    // The outcome is read two frames after the deaths are checked, which gives the board time to
    // settle it.
    step(2);
    EXPECT_NE(b->getState(), StatePlaying);
    EXPECT_EQ(b->getOutcome(), LevelOutcomeHumanKilled);
}

// A loop that removes a dead creature and then moves on by index would pass over its neighbour.
// The row of zombies exposes that, and the deformed between them adds a split in the middle of the
// same pass.
TEST_F(SpecialWeapons, ABlastWhoseCreaturesDieWhileItHitsSkipsNobody) {
    Equipment e;
    e.weapon = SpecialWeaponTypeGrenade;
    Gameboard* b = play(e);
    ASSERT_NE(b, nullptr);
    const Vec2 centre(400, bandMiddle(b));
    // Next to each other in the live list, every one killed by the hit.
    std::vector<Monster*> zombies;
    // Offsets run from -40 to 44 in steps of 12, all well inside the radius of 175.
    for (int i = 0; i < 8; ++i) zombies.push_back(put(b, MonsterTypeZombie, centre + Vec2(i * 12.f - 40, 0)));
    auto* deformed = static_cast<Deformed*>(put(b, MonsterTypeDeformed, centre));
    for (int i = 0; i < 3; ++i) zombies.push_back(put(b, MonsterTypeZombie, centre + Vec2(60, 0)));
    const int killsBefore = b->rules().monstersKilled();

    throwAt(b, centre);
    step(toLanding(b));
    for (Monster* z : zombies) EXPECT_TRUE(z->isDead());
    // Eight zombies before the deformed and three after it; a split is not counted as a kill.
    EXPECT_EQ(b->rules().monstersKilled() - killsBefore, 11);
    EXPECT_EQ(deformed->getHealth(), deformed->getMaxHealth()) << "50 of 50: it split";
    // Covers the original and its twin: a twin hit by the blast that created it would show less
    // than full health.
    for (const auto& m : b->getMonsters())
        if (m->getKindTag() == Monster::kDeformedTag) {
            EXPECT_EQ(m->getHealth(), m->getMaxHealth());
        }
}

}  // namespace
