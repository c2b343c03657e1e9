// EquipmentTypes: the numbers that name the player's equipment and the
// head-up display's action buttons. The numbers are stored in the save file
// (equipped items and owned lists), so they never change; any int converts
// safely, and values outside the lists mean "nothing" wherever they are used.
#pragma once

// Normal weapons, fired with the shoot button.
enum WeaponType : int {
    WeaponTypeNone = 0,
    WeaponTypeRifle = 1,
    WeaponTypeShotgun = 2,
    WeaponTypeAssaultRifle = 3,
    WeaponTypeSMG = 4,
    WeaponTypeMinigun = 5,
    WeaponTypePlasmaGun = 6,
};

// Thrown or launched explosives with a few shots per level.
enum SpecialWeaponType : int {
    SpecialWeaponTypeNone = 0,
    SpecialWeaponTypeGrenade = 1,
    SpecialWeaponTypeMissileLauncher = 2,
    SpecialWeaponTypeNapalmGrenade = 3,
    SpecialWeaponTypeTimeGrenade = 4,
    SpecialWeaponTypeNuclearGrenade = 5,
};

// Air strikes, usable once per level.
enum SpecialSkillType : int {
    SpecialSkillTypeNone = 0,
    SpecialSkillTypeBombardment = 1,
    SpecialSkillTypeNapalmBomb = 2,
    SpecialSkillTypeNuclearBomb = 3,
};

// The three action buttons of the head-up display.
enum ActionButtonType : int {
    ActionButtonShoot = 0,
    ActionButtonSpecialWeapon = 1,
    ActionButtonSpecialSkill = 2,
};

// Upgrade levels run from 0 (as bought) to this (fully upgraded).
constexpr int kMaxUpgradeLevel = 3;
