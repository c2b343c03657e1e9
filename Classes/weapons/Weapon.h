// Weapon: the player's normal weapon, fired with the shoot button. Carries
// the statistics of its type at its upgrade level and keeps its own shot
// bookkeeping: the ammunition of the current load, the reload (a timed action
// on the weapon itself, so it runs and pauses with the board it is a child
// of), the trigger discipline (after a refused shot or a reload the button
// must be released before the next shot counts) and the reload gauge.
//
// Created without a gauge (as the Armory and the owned-items list do), a
// weapon only describes its item.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "weapons/EquipmentTypes.h"

class Weapon : public engine::Node {
  public:
    // Shot patterns: the front-most creature under the crosshair, or every
    // creature under the wide shot area.
    static constexpr int kSingleTarget = 1;
    static constexpr int kSpread = 2;

    static Weapon* create();
    static Weapon* createWithType(WeaponType type, int level);

    // Statistics of the type at the level (levels other than 1-3 give the
    // level-0 figures; an unknown type gives all zero and never fires), a
    // full load, not reloading, trigger ready.
    bool initWithType(WeaponType type, int level);

    // One trigger pull or one automatic shot: true when a shot leaves the
    // weapon (the caller plays the fire sound and resolves the hit).
    bool shoot();
    // The shoot button was released.
    void triggerLeft();
    // End of a reload (run by the weapon's own timed action).
    void weaponReloaded();
    // Sets the gauge's horizontal scale.
    void showWeaponPercentage(float fraction);
    // Plays the fire sound; the effect id, 0 when nothing plays.
    unsigned playShotSound() const;

    // The display's reload-gauge fill (retained while set; null outside a level).
    void setGauge(engine::Node* gauge) { gauge_ = gauge; }
    engine::Node* getGauge() const { return gauge_.get(); }

    bool isReloading() const { return reloading_; }
    bool isTriggerReady() const { return triggerReady_; }
    const std::string& getSoundName() const { return soundName_; }
    WeaponType getType() const { return type_; }
    int getDamage() const { return damage_; }
    int getShotPattern() const { return shotPattern_; }
    int getMagazine() const { return magazine_; }
    int getAmmo() const { return ammo_; }
    float getReloadTime() const { return reloadTime_; }
    bool isAutomatic() const { return automatic_; }
    float getAutoFireInterval() const { return autoFireInterval_; }
    int getUpgradeLevel() const { return upgradeLevel_; }

    static constexpr int kReloadActionTag = 0x57500001;

  private:
    bool reloading_ = false;
    bool triggerReady_ = true;
    engine::RefPtr<engine::Node> gauge_;
    std::string soundName_;
    WeaponType type_ = WeaponTypeNone;
    int damage_ = 0;
    int shotPattern_ = 0;
    int magazine_ = 0;
    int ammo_ = 0;
    float reloadTime_ = 0.f;
    bool automatic_ = false;
    float autoFireInterval_ = 0.f;
    int upgradeLevel_ = 0;
};
