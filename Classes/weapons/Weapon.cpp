#include "weapons/Weapon.h"

#include "audio/AudioEngine.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Create.h"
#include "weapons/WeaponGauge.h"

namespace {

struct WeaponStats {
    const char* sound;
    int shotPattern;
    int damage[4];
    int magazine[4];
    float reloadTime[4];
    bool automatic;
    float autoFireInterval;
};

// Indexed by WeaponType; by upgrade level 0-3 inside.
// clang-format off
const WeaponStats kStats[] = {
    {"",               0, {0, 0, 0, 0},     {0, 0, 0, 0},     {0, 0, 0, 0},             false, 0},     // none
    {"fx_rifle.ogg",   1, {10, 15, 15, 20}, {1, 1, 1, 1},     {1.0f, 0.8f, 0.5f, 0.5f}, false, 0},     // rifle
    {"fx_shotgun.ogg", 2, {8, 9, 12, 12},   {2, 2, 2, 2},     {3.0f, 2.5f, 2.5f, 2.0f}, false, 0},     // shotgun
    {"fx_rifle.ogg",   1, {15, 20, 20, 20}, {12, 12, 16, 16}, {2.0f, 2.0f, 2.0f, 1.5f}, false, 0},     // assault
    {"fx_smg.ogg",     1, {5, 6, 8, 8},     {32, 35, 35, 40}, {2.0f, 2.0f, 2.0f, 2.0f}, true,  0.2f},  // smg
    {"fx_minigun.ogg", 1, {8, 13, 13, 13},  {50, 50, 50, 80}, {5.0f, 5.0f, 4.0f, 4.0f}, true,  0.1f},  // minigun
    {"fx_plasma.ogg",  1, {10, 11, 13, 15}, {1, 1, 1, 1},     {0, 0, 0, 0},             false, 0},     // plasma gun
};
// clang-format on

constexpr int kTypeCount = static_cast<int>(sizeof kStats / sizeof kStats[0]);

int statsColumn(int level) {
    return (level >= 1 && level <= kMaxUpgradeLevel) ? level : 0;
}

}  // namespace

Weapon* Weapon::create() {
    return engine::createAutoreleased<Weapon>();
}

Weapon* Weapon::createWithType(WeaponType type, int level) {
    Weapon* weapon = create();
    if (weapon) weapon->initWithType(type, level);
    return weapon;
}

bool Weapon::initWithType(WeaponType type, int level) {
    stopActionByTag(kReloadActionTag);
    type_ = type;
    upgradeLevel_ = level;
    int t = static_cast<int>(type);
    const WeaponStats& stats = kStats[(t > 0 && t < kTypeCount) ? t : 0];
    int column = statsColumn(level);
    soundName_ = stats.sound;
    shotPattern_ = stats.shotPattern;
    damage_ = stats.damage[column];
    magazine_ = stats.magazine[column];
    reloadTime_ = stats.reloadTime[column];
    automatic_ = stats.automatic;
    autoFireInterval_ = stats.autoFireInterval;
    ammo_ = magazine_;
    reloading_ = false;
    triggerReady_ = true;
    return true;
}

bool Weapon::shoot() {
    // Nothing equipped (or a type this build does not know): there is no load to fire.
    if (magazine_ < 1) return false;

    if (reloading_ || !triggerReady_) {
        // One click per press; further presses stay silent until the button is released.
        if (triggerReady_) AudioEngine::sharedInstance()->playFXSound("fx_no_bullets.ogg");
        triggerReady_ = false;
        return false;
    }

    --ammo_;
    if (reloadTime_ != 0.f) showWeaponPercentage(static_cast<float>(ammo_) / static_cast<float>(magazine_));
    if (ammo_ > 0) return true;

    // The load is empty: the gauge turns red and refills during the reload.
    if (reloadTime_ != 0.f) {
        WeaponGauge::tint(gauge_.get(), WeaponGauge::kEmptyColor);
        WeaponGauge::refill(gauge_.get(), reloadTime_);
    }
    reloading_ = true;
    triggerReady_ = false;
    engine::Sequence* reload = engine::Sequence::create(
        engine::DelayTime::create(reloadTime_), engine::CallFunc::create([this] { weaponReloaded(); }));
    reload->setTag(kReloadActionTag);
    runAction(reload);
    return true;
}

void Weapon::triggerLeft() {
    triggerReady_ = true;
}

void Weapon::weaponReloaded() {
    if (reloadTime_ != 0.f) {
        AudioEngine::sharedInstance()->playFXSound("fx_reload.ogg");
        WeaponGauge::tint(gauge_.get(), WeaponGauge::kReadyColor);
    }
    ammo_ = magazine_;
    reloading_ = false;
    // triggerReady_ stays as it is: a button still held since the last shot
    // of the load must be released before the next shot.
}

void Weapon::showWeaponPercentage(float fraction) {
    WeaponGauge::showFraction(gauge_.get(), fraction);
}

unsigned Weapon::playShotSound() const {
    if (soundName_.empty()) return 0;
    return AudioEngine::sharedInstance()->playFXSound(soundName_);
}
