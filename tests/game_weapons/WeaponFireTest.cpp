// Shot bookkeeping on the virtual clock: ammunition, reload and trigger
// discipline of the normal weapon, cool-down of the special weapon and skill,
// and the gauge fills and colours they drive (on plain nodes).
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Node.h"
#include "game_settings/GameServicesFixture.h"
#include "weapons/SpecialSkill.h"
#include "weapons/SpecialWeapon.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponGauge.h"

using gametest::GameServicesFixture;

namespace {

constexpr engine::Color3B kGreen{0, 195, 0};
constexpr engine::Color3B kRed{191, 0, 0};

// A board node holding the equipment and a display node holding the gauge,
// both in the running scene, as in a level.
class WeaponFireTest : public GameServicesFixture {
  protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        board_ = engine::Node::create();
        hud_ = engine::Node::create();
        scene()->addChild(board_);
        scene()->addChild(hud_);
        gauge_ = engine::Node::create();
        gauge_->setColor(kGreen);
        hud_->addChild(gauge_);
    }

    Weapon* weapon(WeaponType type, int level) {
        Weapon* w = Weapon::createWithType(type, level);
        w->setGauge(gauge_);
        board_->addChild(w);
        return w;
    }
    SpecialWeapon* specialWeapon(SpecialWeaponType type, int level) {
        SpecialWeapon* w = SpecialWeapon::createWithType(type, level);
        w->setGauge(gauge_);
        board_->addChild(w);
        return w;
    }
    // A press of the shoot button followed by its release.
    bool press(Weapon* w) {
        bool fired = w->shoot();
        w->triggerLeft();
        return fired;
    }
    void wait(float seconds) { step(framesFor(seconds)); }

    engine::Node* board_ = nullptr;
    engine::Node* hud_ = nullptr;
    engine::Node* gauge_ = nullptr;
};

// Every normal weapon at every upgrade level, by what it does on the clock:
// how many presses leave it before it must reload, how long the reload takes,
// how fast a held trigger fires, and the damage a shot carries.
TEST_F(WeaponFireTest, EveryTypeAtEveryLevelFiresItsLoadAndReloadsOnTheClock) {
    struct Row {
        WeaponType type;
        const char* sound;
        int pattern;
        int damage[4];
        int magazine[4];
        float reload[4];
        float interval;  // automatic fire; 0 for one shot per press
    };
    // clang-format off
    const Row rows[] = {
        {WeaponTypeRifle,        "fx_rifle.ogg",   Weapon::kSingleTarget, {10, 15, 15, 20}, {1, 1, 1, 1},     {1.0f, 0.8f, 0.5f, 0.5f}, 0},
        {WeaponTypeShotgun,      "fx_shotgun.ogg", Weapon::kSpread,       {8, 9, 12, 12},   {2, 2, 2, 2},     {3.0f, 2.5f, 2.5f, 2.0f}, 0},
        {WeaponTypeAssaultRifle, "fx_rifle.ogg",   Weapon::kSingleTarget, {15, 20, 20, 20}, {12, 12, 16, 16}, {2.0f, 2.0f, 2.0f, 1.5f}, 0},
        {WeaponTypeSMG,          "fx_smg.ogg",     Weapon::kSingleTarget, {5, 6, 8, 8},     {32, 35, 35, 40}, {2.0f, 2.0f, 2.0f, 2.0f}, 0.2f},
        {WeaponTypeMinigun,      "fx_minigun.ogg", Weapon::kSingleTarget, {8, 13, 13, 13},  {50, 50, 50, 80}, {5.0f, 5.0f, 4.0f, 4.0f}, 0.1f},
        {WeaponTypePlasmaGun,    "fx_plasma.ogg",  Weapon::kSingleTarget, {10, 11, 13, 15}, {1, 1, 1, 1},     {0, 0, 0, 0},             0},
    };
    // clang-format on
    for (const Row& r : rows) {
        for (int level = 0; level <= 3; ++level) {
            SCOPED_TRACE("type " + std::to_string(r.type) + " level " + std::to_string(level));
            Weapon* w = weapon(r.type, level);
            EXPECT_EQ(w->getSoundName(), r.sound);
            EXPECT_EQ(w->getShotPattern(), r.pattern);
            EXPECT_EQ(w->getDamage(), r.damage[level]);
            EXPECT_EQ(w->isAutomatic(), r.interval > 0);
            EXPECT_FLOAT_EQ(w->getAutoFireInterval(), r.interval);

            // Presses until the weapon refuses: the load.
            int shots = 0;
            while (shots < 200 && press(w)) ++shots;
            if (r.reload[level] == 0.f) {
                // One shot a press, ready again on the next frame.
                EXPECT_EQ(shots, 1);
                wait(gametest::kFrame);
                EXPECT_TRUE(press(w));
                w->removeFromParent();
                continue;
            }
            EXPECT_EQ(shots, r.magazine[level]);
            // Still reloading a frame before the reload time, full after it.
            wait(r.reload[level] - 2 * gametest::kFrame);
            EXPECT_TRUE(w->isReloading());
            EXPECT_FALSE(press(w));
            wait(3 * gametest::kFrame);
            EXPECT_FALSE(w->isReloading());
            EXPECT_EQ(w->getAmmo(), r.magazine[level]);
            EXPECT_TRUE(press(w)) << "a new press fires again";
            w->removeFromParent();
        }
    }
}

TEST_F(WeaponFireTest, AssaultRifleEmptiesItsLoadThenReloadsWithARedRefillingGauge) {
    Weapon* w = weapon(WeaponTypeAssaultRifle, 0);
    for (int shot = 1; shot <= 11; ++shot) {
        ASSERT_TRUE(press(w)) << shot;
        EXPECT_FLOAT_EQ(gauge_->getScaleX(), (12.f - shot) / 12.f) << shot;
        EXPECT_EQ(w->getAmmo(), 12 - shot);
    }
    step(1);
    EXPECT_EQ(gauge_->getColor(), kGreen);

    ASSERT_TRUE(w->shoot());  // the last one of the load
    EXPECT_TRUE(w->isReloading());
    EXPECT_FLOAT_EQ(gauge_->getScaleX(), 0.f);
    step(1);
    EXPECT_EQ(gauge_->getColor(), kRed);
    wait(1.0f - gametest::kFrame);
    EXPECT_NEAR(gauge_->getScaleX(), 0.5f, 0.01f);
    EXPECT_TRUE(w->isReloading());

    wait(1.0f - 2 * gametest::kFrame);  // a frame before the end of the 2 s reload
    EXPECT_TRUE(w->isReloading());
    EXPECT_EQ(audio.timesPlayed("fx_reload.ogg"), 0);
    step(2);
    EXPECT_FALSE(w->isReloading());
    EXPECT_EQ(w->getAmmo(), 12);
    EXPECT_EQ(audio.timesPlayed("fx_reload.ogg"), 1);
    EXPECT_FLOAT_EQ(gauge_->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(gauge_->getScaleY(), 1.f);
    step(1);
    EXPECT_EQ(gauge_->getColor(), kGreen);
}

TEST_F(WeaponFireTest, PressingDuringAReloadClicksOncePerPress) {
    Weapon* w = weapon(WeaponTypeRifle, 0);  // one shot per load, 1 s reload
    ASSERT_TRUE(press(w));
    EXPECT_TRUE(w->isReloading());

    // Pressed during the reload: one click; held or pressed again without a
    // release: silent.
    EXPECT_FALSE(w->shoot());
    EXPECT_FALSE(w->shoot());
    step(10);
    EXPECT_FALSE(w->shoot());
    EXPECT_EQ(audio.timesPlayed("fx_no_bullets.ogg"), 1);

    // Released and pressed again, still reloading: another click.
    w->triggerLeft();
    EXPECT_FALSE(w->shoot());
    EXPECT_EQ(audio.timesPlayed("fx_no_bullets.ogg"), 2);

    w->triggerLeft();
    wait(1.0f);
    EXPECT_FALSE(w->isReloading());
    EXPECT_TRUE(press(w));
    EXPECT_EQ(audio.timesPlayed("fx_no_bullets.ogg"), 2);
}

TEST_F(WeaponFireTest, AfterAReloadAHeldButtonMustBeReleasedFirst) {
    Weapon* w = weapon(WeaponTypeShotgun, 3);  // two shots, 2 s reload
    ASSERT_TRUE(press(w));
    ASSERT_TRUE(w->shoot());  // last shot; the button stays held through the reload
    wait(2.0f + gametest::kFrame);
    ASSERT_FALSE(w->isReloading());

    EXPECT_FALSE(w->shoot());  // still the same press: refused, and silent
    EXPECT_EQ(audio.timesPlayed("fx_no_bullets.ogg"), 0);
    EXPECT_EQ(w->getAmmo(), 2);

    w->triggerLeft();
    EXPECT_TRUE(w->shoot());
    EXPECT_EQ(w->getAmmo(), 1);
}

TEST_F(WeaponFireTest, AutomaticWeaponFiresWhileHeldUntilTheLoadIsEmpty) {
    Weapon* w = weapon(WeaponTypeSMG, 0);  // 32 shots
    int fired = 0;
    while (w->shoot()) {  // the board's automatic fire: no release between shots
        ++fired;
        ASSERT_LE(fired, 32);
    }
    EXPECT_EQ(fired, 32);
    EXPECT_TRUE(w->isReloading());
    EXPECT_EQ(audio.timesPlayed("fx_no_bullets.ogg"), 0);  // the trigger was cleared by the last shot
}

TEST_F(WeaponFireTest, PlasmaGunFiresOncePerPressSilentlyAndLeavesTheGaugeAlone) {
    gauge_->setScaleX(0.7f);  // whatever the display shows stays
    Weapon* w = weapon(WeaponTypePlasmaGun, 0);
    for (int shot = 0; shot < 5; ++shot) {
        ASSERT_TRUE(press(w)) << shot;
        step(1);
        EXPECT_FALSE(w->isReloading());
    }
    EXPECT_FALSE(w->shoot() && w->shoot());  // holding gives one shot only
    EXPECT_FLOAT_EQ(gauge_->getScaleX(), 0.7f);
    EXPECT_EQ(gauge_->getColor(), kGreen);
    EXPECT_EQ(gauge_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(audio.timesPlayed("fx_reload.ogg"), 0);
    EXPECT_EQ(audio.timesPlayed("fx_no_bullets.ogg"), 0);
}

TEST_F(WeaponFireTest, NoWeaponEquippedNeverFires) {
    Weapon* w = weapon(WeaponTypeNone, 0);
    EXPECT_FALSE(press(w));
    step(5);
    EXPECT_FALSE(press(w));
    EXPECT_TRUE(audio.effectsPlayed.empty());
}

// The pause menu and the background pause the director: a reload waits too.
TEST_F(WeaponFireTest, ReloadStopsWhileTheGameIsPaused) {
    Weapon* w = weapon(WeaponTypeRifle, 2);  // 0.5 s reload
    ASSERT_TRUE(press(w));
    engine::Director::getInstance()->pause();
    wait(3.0f);
    EXPECT_TRUE(w->isReloading());
    EXPECT_FLOAT_EQ(gauge_->getScaleX(), 0.f);
    engine::Director::getInstance()->resume();
    wait(0.5f + gametest::kFrame);
    EXPECT_FALSE(w->isReloading());
    EXPECT_FLOAT_EQ(gauge_->getScaleX(), 1.f);
}

TEST_F(WeaponFireTest, WeaponWithoutAGaugeStillKeepsItsBookkeeping) {
    Weapon* w = Weapon::createWithType(WeaponTypeAssaultRifle, 3);
    board_->addChild(w);
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(press(w));
    EXPECT_TRUE(w->isReloading());
    wait(1.5f + gametest::kFrame);
    EXPECT_FALSE(w->isReloading());
    EXPECT_EQ(w->getAmmo(), 16);
}

TEST_F(WeaponFireTest, ShotSoundGoesThroughTheSoundSwitch) {
    Weapon* w = weapon(WeaponTypeMinigun, 0);
    EXPECT_NE(w->playShotSound(), 0u);
    settings()->setPlaySounds(false);
    EXPECT_EQ(w->playShotSound(), 0u);
    EXPECT_EQ(audio.timesPlayed("fx_minigun.ogg"), 1);
}

// --- special weapon ---

TEST_F(WeaponFireTest, SpecialWeaponCoolsDownBetweenShotsAndIsSpentAfterTheLast) {
    SpecialWeapon* w = specialWeapon(SpecialWeaponTypeGrenade, 1);  // 3 shots
    for (int shot = 1; shot <= 2; ++shot) {
        SCOPED_TRACE(shot);
        ASSERT_TRUE(w->shoot());
        EXPECT_EQ(w->getAmmunition(), 3 - shot);
        EXPECT_TRUE(w->isBusy());
        EXPECT_FLOAT_EQ(gauge_->getScaleX(), 0.f);
        step(1);
        EXPECT_EQ(gauge_->getColor(), kRed);
        EXPECT_FALSE(w->shoot());
        wait(5.0f - gametest::kFrame);
        EXPECT_NEAR(gauge_->getScaleX(), 0.5f, 0.01f);
        wait(5.0f - 2 * gametest::kFrame);
        EXPECT_TRUE(w->isBusy());
        EXPECT_FALSE(w->shoot());
        step(2);
        EXPECT_FALSE(w->isBusy());
        EXPECT_FLOAT_EQ(gauge_->getScaleX(), 1.f);
        step(1);
        EXPECT_EQ(gauge_->getColor(), kGreen);
    }

    ASSERT_TRUE(w->shoot());  // the last one
    EXPECT_EQ(w->getAmmunition(), 0);
    step(1);
    EXPECT_FLOAT_EQ(gauge_->getScaleX(), 1.f);
    EXPECT_EQ(gauge_->getColor(), kRed);
    wait(30.f);
    EXPECT_TRUE(w->isBusy());
    EXPECT_FALSE(w->shoot());
    EXPECT_EQ(gauge_->getColor(), kRed);
    EXPECT_FLOAT_EQ(gauge_->getScaleX(), 1.f);
}

TEST_F(WeaponFireTest, SingleShotSpecialWeaponIsSpentAtOnce) {
    SpecialWeapon* w = specialWeapon(SpecialWeaponTypeMissileLauncher, 0);
    ASSERT_TRUE(w->shoot());
    step(1);
    EXPECT_FLOAT_EQ(gauge_->getScaleX(), 1.f);
    EXPECT_EQ(gauge_->getColor(), kRed);
    wait(11.f);
    EXPECT_FALSE(w->shoot());
}

TEST_F(WeaponFireTest, NoSpecialWeaponEquippedNeverFires) {
    SpecialWeapon* w = SpecialWeapon::createWithType(SpecialWeaponTypeNone, 0);  // no gauge either
    board_->addChild(w);
    EXPECT_FALSE(w->shoot());
    EXPECT_FALSE(w->isBusy());
}

// --- special skill ---

TEST_F(WeaponFireTest, SpecialSkillIsUsedOncePerLevel) {
    SpecialSkill* s = SpecialSkill::createWithType(SpecialSkillTypeBombardment, 2);
    board_->addChild(s);
    ASSERT_TRUE(s->shoot());
    EXPECT_EQ(s->getUses(), 0);
    EXPECT_TRUE(s->isBusy());
    EXPECT_FALSE(s->shoot());
    wait(10.f + gametest::kFrame);
    EXPECT_FALSE(s->isBusy());
    EXPECT_FALSE(s->shoot());  // cooled down, but no use left

    SpecialSkill* none = SpecialSkill::createWithType(SpecialSkillTypeNone, 0);
    board_->addChild(none);
    EXPECT_FALSE(none->shoot());
}

}  // namespace
