/*
 * Looks up a strike's figures by type and upgrade level, then limits when it can start.
 * initWithType copies one table row into the members. shoot spends a use, sets busy_ and runs a
 * timed action on this node that ends in weaponReloaded. Launching the missiles is left to the
 * caller.
 */
#include "weapons/SpecialSkill.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Create.h"

namespace {

struct SpecialSkillStats {
    int damage[4];
    int fireDamage[4];
    float fireDuration;
};

// Shared by every strike.
constexpr int kUses = 1;
constexpr float kCooldown = 10.f;
constexpr int kMissileCount = 15;
constexpr float kExplosionRadius = 200.f;
constexpr float kMissileFlightTime = 0.25f;
constexpr float kLaunchWindow = 0.5f;

// Indexed by SpecialSkillType; by upgrade level 0-3 inside.
const SpecialSkillStats kStats[] = {
    {{0, 0, 0, 0}, {0, 0, 0, 0}, 0},                // none
    {{50, 75, 100, 150}, {0, 0, 0, 0}, 0},          // bombardment
    {{30, 50, 75, 100}, {5, 10, 20, 30}, 15},       // napalm bomb
    {{500, 600, 700, 900}, {30, 60, 90, 140}, 15},  // nuclear bomb
};

constexpr int kTypeCount = static_cast<int>(sizeof kStats / sizeof kStats[0]);

}  // namespace

SpecialSkill* SpecialSkill::create() {
    return engine::createAutoreleased<SpecialSkill>();
}

SpecialSkill* SpecialSkill::createWithType(SpecialSkillType type, int level) {
    SpecialSkill* skill = create();
    if (skill) skill->initWithType(type, level);
    return skill;
}

bool SpecialSkill::initWithType(SpecialSkillType type, int level) {
    // A cool-down still running from an earlier setup would otherwise end later and clear busy_ in
    // the middle of the new one.
    stopActionByTag(kCooldownActionTag);
    type_ = type;
    upgradeLevel_ = level;
    int t = static_cast<int>(type);
    bool known = t > 0 && t < kTypeCount;
    // Row 0 stands in for types outside the table: type 7 gives known false, so uses_ is 0 and
    // shoot refuses.
    const SpecialSkillStats& stats = kStats[known ? t : 0];
    // A napalm bomb at level 2 reads column 2, damage 75 and fire damage 20; level 4 reads column
    // 0, though upgradeLevel_ keeps the 4.
    int column = (level >= 1 && level <= kMaxUpgradeLevel) ? level : 0;
    damage_ = stats.damage[column];
    fireDamage_ = stats.fireDamage[column];
    fireDuration_ = stats.fireDuration;
    uses_ = known ? kUses : 0;
    cooldown_ = known ? kCooldown : 0.f;
    missileCount_ = known ? kMissileCount : 0;
    explosionRadius_ = known ? kExplosionRadius : 0.f;
    missileFlightTime_ = known ? kMissileFlightTime : 0.f;
    launchWindow_ = known ? kLaunchWindow : 0.f;
    busy_ = false;
    return true;
}

bool SpecialSkill::shoot() {
    // The cool-down ends busy_ but gives no use back; uses_ is refilled by initWithType.
    if (busy_ || uses_ <= 0) return false;
    --uses_;
    busy_ = true;
    engine::Sequence* wait = engine::Sequence::create(engine::DelayTime::create(cooldown_),
                                                      engine::CallFunc::create([this] { weaponReloaded(); }));
    wait->setTag(kCooldownActionTag);
    runAction(wait);
    return true;
}

void SpecialSkill::weaponReloaded() {
    busy_ = false;
}
