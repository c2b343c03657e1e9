// SpecialWeapon: the player's special weapon, a thrown or launched explosive
// with a few shots per level. Carries the statistics of its type at its
// upgrade level and keeps the ammunition, the cool-down after each shot (a
// timed action on the special weapon itself, so it runs with the board) and
// the special-weapon gauge: green when ready, red and refilling while cooling
// down, full and red once the last shot is gone.
//
// Type 0 means nothing equipped: no ammunition, never fires.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "weapons/EquipmentTypes.h"

class SpecialWeapon : public engine::Node {
  public:
    static SpecialWeapon* create();
    static SpecialWeapon* createWithType(SpecialWeaponType type, int level);

    // Statistics of the type at the level (levels other than 1-3 give the
    // level-0 figures; an unknown type gives all zero), not busy.
    bool initWithType(SpecialWeaponType type, int level);

    // True when a projectile may be launched (the caller launches it).
    bool shoot();
    // End of the cool-down.
    void weaponReloaded();
    // Sets the gauge's horizontal scale.
    void showWeaponPercentage(float fraction);

    // The display's special-weapon gauge fill (retained while set; null when
    // no special weapon is equipped).
    void setGauge(engine::Node* gauge) { gauge_ = gauge; }
    engine::Node* getGauge() const { return gauge_.get(); }

    bool isBusy() const { return busy_; }
    SpecialWeaponType getType() const { return type_; }
    int getDamage() const { return damage_; }
    int getAmmunition() const { return ammunition_; }
    float getCooldown() const { return cooldown_; }
    int getScatter() const { return scatter_; }
    float getRadius() const { return radius_; }
    float getFlightTime() const { return flightTime_; }
    int getFireDamage() const { return fireDamage_; }
    float getFireDuration() const { return fireDuration_; }
    float getFreezeDuration() const { return freezeDuration_; }
    bool affectsAll() const { return affectsAll_; }
    float getArcHeight() const { return arcHeight_; }
    int getUpgradeLevel() const { return upgradeLevel_; }

    static constexpr int kCooldownActionTag = 0x53570001;

  private:
    bool busy_ = false;
    SpecialWeaponType type_ = SpecialWeaponTypeNone;
    int damage_ = 0;
    int ammunition_ = 0;
    float cooldown_ = 0.f;
    int scatter_ = 0;
    float radius_ = 0.f;
    float flightTime_ = 0.f;
    int fireDamage_ = 0;
    float fireDuration_ = 0.f;
    float freezeDuration_ = 0.f;
    bool affectsAll_ = false;
    float arcHeight_ = 0.f;
    int upgradeLevel_ = 0;
    engine::RefPtr<engine::Node> gauge_;
};
