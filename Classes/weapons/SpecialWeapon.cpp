/*
 * Holds the figures of a special weapon and steps it through ready, cooling down and spent.
 * initWithType fills the members from the table and makes the weapon ready. shoot takes one round
 * and either starts a timed action that ends in weaponReloaded or, after the last round, leaves
 * the weapon busy. The gauge is driven through WeaponGauge alongside these changes, so it can be
 * null without affecting the shot logic.
 */
#include "weapons/SpecialWeapon.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "weapons/WeaponGauge.h"

namespace {

struct SpecialWeaponStats {
    int damage[4];
    int ammunition[4];
    float radius[4];
    int scatter;
    float flightTime;
    float arcHeight;
    int fireDamage[4];
    float fireDuration;
    float freezeDuration[4];
    bool affectsAll;
};

constexpr float kCooldown = 10.f;

// Indexed by SpecialWeaponType; by upgrade level 0-3 inside.
// Columns: damage, ammunition, radius, scatter, flight time, arc height,
// fire damage, fire duration, freeze duration, affects all.
// clang-format off
const SpecialWeaponStats kStats[] = {
    // none
    {{0, 0, 0, 0},         {0, 0, 0, 0}, {0, 0, 0, 0},         0,   0,     0,   {0, 0, 0, 0},   0,  {0, 0, 0, 0}, false},
    // grenade
    {{50, 50, 100, 100},   {1, 3, 3, 3}, {175, 175, 175, 210}, 100, 0.75f, 280, {0, 0, 0, 0},   0,  {0, 0, 0, 0}, false},
    // missile launcher
    {{100, 100, 150, 150}, {1, 3, 3, 3}, {300, 300, 300, 360}, 0,   0.1f,  0,   {0, 0, 0, 0},   0,  {0, 0, 0, 0}, false},
    // napalm grenade
    {{30, 30, 50, 50},     {1, 3, 3, 3}, {175, 175, 175, 210}, 100, 0.75f, 280, {5, 5, 10, 10}, 15, {0, 0, 0, 0}, false},
    // time grenade
    {{0, 0, 0, 0},         {1, 3, 3, 3}, {300, 300, 300, 300}, 0,   0.75f, 280, {0, 0, 0, 0},   0,  {5, 5, 7, 9}, true},
    // nuclear grenade
    {{500, 700, 700, 1000}, {1, 1, 2, 2}, {400, 400, 400, 400}, 0,  0.75f, 280, {0, 0, 0, 0},   0,  {0, 0, 0, 0}, true},
};
// clang-format on

constexpr int kTypeCount = static_cast<int>(sizeof kStats / sizeof kStats[0]);

}  // namespace

SpecialWeapon* SpecialWeapon::create() {
    return engine::createAutoreleased<SpecialWeapon>();
}

SpecialWeapon* SpecialWeapon::createWithType(SpecialWeaponType type, int level) {
    SpecialWeapon* weapon = create();
    if (weapon) weapon->initWithType(type, level);
    return weapon;
}

bool SpecialWeapon::initWithType(SpecialWeaponType type, int level) {
    // Cancels a cool-down from the previous setup, whose callback would otherwise clear busy_ too
    // early after a new shot.
    stopActionByTag(kCooldownActionTag);
    type_ = type;
    upgradeLevel_ = level;
    int t = static_cast<int>(type);
    bool known = t > 0 && t < kTypeCount;
    const SpecialWeaponStats& stats = kStats[known ? t : 0];
    // The column picks the per-level figures: a missile launcher at level 3 gets damage 150, 3
    // rounds and radius 360, while level 0 gets 100, 1 and 300. Scatter, flight time, arc height
    // and fire duration are the same at every level.
    int column = (level >= 1 && level <= kMaxUpgradeLevel) ? level : 0;
    damage_ = stats.damage[column];
    ammunition_ = stats.ammunition[column];
    cooldown_ = known ? kCooldown : 0.f;
    scatter_ = stats.scatter;
    radius_ = stats.radius[column];
    flightTime_ = stats.flightTime;
    fireDamage_ = stats.fireDamage[column];
    fireDuration_ = stats.fireDuration;
    freezeDuration_ = stats.freezeDuration[column];
    affectsAll_ = stats.affectsAll;
    arcHeight_ = stats.arcHeight;
    busy_ = false;
    return true;
}

bool SpecialWeapon::shoot() {
    // A refused call changes neither ammunition nor gauge, so pressing during a cool-down costs
    // nothing.
    if (busy_ || ammunition_ < 1) return false;

    --ammunition_;
    engine::logDebug("SpecialWeapon", "SW Ammunition: %d", ammunition_);
    busy_ = true;

    if (cooldown_ != 0.f) {
        // With 3 rounds, the first two shots leave 2 and 1 and start a cool-down. The third leaves
        // 0, so no timer is started and busy_ stays true until initWithType runs again.
        if (ammunition_ > 0) {
            // The fill is emptied first because the refill scales from the current width up to 1;
            // from a full bar there would be no visible progress.
            showWeaponPercentage(0.f);
            WeaponGauge::tint(gauge_.get(), WeaponGauge::kEmptyColor);
            // The refill lasts as long as the delay below, so the bar is full about when the
            // weapon is ready.
            WeaponGauge::refill(gauge_.get(), cooldown_);
            engine::Sequence* wait = engine::Sequence::create(
                engine::DelayTime::create(cooldown_), engine::CallFunc::create([this] { weaponReloaded(); }));
            // The tag is how initWithType finds this action to stop it.
            wait->setTag(kCooldownActionTag);
            runAction(wait);
        } else {
            // Spent for the rest of the level: full and red, busy for good.
            showWeaponPercentage(1.f);
            WeaponGauge::tint(gauge_.get(), WeaponGauge::kEmptyColor);
        }
    } else {
        WeaponGauge::tint(gauge_.get(), WeaponGauge::kEmptyColor);
    }
    return true;
}

void SpecialWeapon::weaponReloaded() {
    busy_ = false;
    WeaponGauge::tint(gauge_.get(), WeaponGauge::kReadyColor);
    engine::logDebug("SpecialWeapon", "Reloaded!!");
}

void SpecialWeapon::showWeaponPercentage(float fraction) {
    WeaponGauge::showFraction(gauge_.get(), fraction);
}
