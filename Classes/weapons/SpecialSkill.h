// SpecialSkill: the player's special skill, an air strike usable once per
// level. Carries the statistics of its type at its upgrade level and keeps
// the uses left and the cool-down after a use (a timed action on the skill
// itself, so it runs with the board).
//
// Type 0 means nothing equipped: no uses, never fires.
#pragma once

#include "engine/scene/Node.h"
#include "weapons/EquipmentTypes.h"

class SpecialSkill : public engine::Node {
  public:
    static SpecialSkill* create();
    static SpecialSkill* createWithType(SpecialSkillType type, int level);

    // Statistics of the type at the level (levels other than 1-3 give the
    // level-0 figures; an unknown type gives all zero), not busy.
    bool initWithType(SpecialSkillType type, int level);

    // True when a strike may start (the caller starts it).
    bool shoot();
    // End of the cool-down.
    void weaponReloaded();

    bool isBusy() const { return busy_; }
    SpecialSkillType getType() const { return type_; }
    int getDamage() const { return damage_; }
    int getUses() const { return uses_; }
    float getCooldown() const { return cooldown_; }
    int getMissileCount() const { return missileCount_; }
    float getExplosionRadius() const { return explosionRadius_; }
    float getMissileFlightTime() const { return missileFlightTime_; }
    float getLaunchWindow() const { return launchWindow_; }
    int getFireDamage() const { return fireDamage_; }
    float getFireDuration() const { return fireDuration_; }
    int getUpgradeLevel() const { return upgradeLevel_; }

    static constexpr int kCooldownActionTag = 0x53530001;

  private:
    bool busy_ = false;
    SpecialSkillType type_ = SpecialSkillTypeNone;
    int damage_ = 0;
    int uses_ = 0;
    float cooldown_ = 0.f;
    int missileCount_ = 0;
    float explosionRadius_ = 0.f;
    float missileFlightTime_ = 0.f;
    float launchWindow_ = 0.f;
    int fireDamage_ = 0;
    float fireDuration_ = 0.f;
    int upgradeLevel_ = 0;
};
