// ArmoryCatalogue: the shop's fixed price list and texts for the three
// equipment families (normal weapons, special weapons, special skills).
//
// Twelve read-only tables, indexed by the item's type value (WeaponType,
// SpecialWeaponType, SpecialSkillType): the name key (looked up in
// LocalizedStrings before display), the picture (a frame of the shop's sprite
// sheets), and four price and four description columns. Column 0 is the
// purchase (price, and the item as bought); column n (1-3) is the upgrade from
// level n-1 to n (price, and what changes). Row 0 of every table stands for
// "no item": name "-", no picture, prices 0, empty texts.
//
// Descriptions are stored in English and localised term by term when shown.
// The accessors check their indices: a type or level outside the tables gives
// the "no item" values with a warning instead of reading past a table.
#pragma once

#include <string>

class ArmoryCatalogue {
  public:
    static constexpr int kWeaponRows = 7;         // WeaponType 0-6
    static constexpr int kSpecialWeaponRows = 6;  // SpecialWeaponType 0-5
    static constexpr int kSpecialSkillRows = 4;   // SpecialSkillType 0-3
    static constexpr int kColumns = 4;            // purchase + three upgrades
    static constexpr int kMaxUpgradeLevel = kColumns - 1;

    // --- the tables ---
    static const char* const weaponNames[kWeaponRows];
    static const char* const specialWeaponNames[kSpecialWeaponRows];
    static const char* const specialSkillNames[kSpecialSkillRows];
    static const char* const weaponSprites[kWeaponRows];
    static const char* const specialWeaponSprites[kSpecialWeaponRows];
    static const char* const specialSkillSprites[kSpecialSkillRows];
    static const int weaponPrices[kWeaponRows][kColumns];
    static const int specialWeaponPrices[kSpecialWeaponRows][kColumns];
    static const int specialSkillPrices[kSpecialSkillRows][kColumns];
    static const char* const weaponDialogs[kWeaponRows][kColumns];
    static const char* const specialWeaponDialogs[kSpecialWeaponRows][kColumns];
    static const char* const specialSkillDialogs[kSpecialSkillRows][kColumns];

    // --- checked access by family ---
    enum class Family { Weapon, SpecialWeapon, SpecialSkill };

    // Rows of the family's tables (its last type value + 1).
    static int rowCount(Family family);
    // True when type has a row in the family's tables.
    static bool isKnownType(Family family, int type);
    // True while an item at this upgrade level can still be upgraded (0-2).
    static bool hasNextUpgrade(int level);

    static std::string nameKey(Family family, int type);
    static std::string sprite(Family family, int type);
    // Column 0: what buying the item costs and says.
    static int purchasePrice(Family family, int type);
    static std::string purchaseText(Family family, int type);
    // Column level + 1, for an item now at upgrade level `level` (0-2).
    static int upgradePrice(Family family, int type, int level);
    static std::string upgradeText(Family family, int type, int level);
    // Any column (0-3).
    static int price(Family family, int type, int column);
    static std::string dialog(Family family, int type, int column);

    // --- description localisation ---
    // Rewrites an English description into the current language: each known
    // feature term ("Damage", "Fire damage", ...) is replaced, at its first
    // occurrence and matched exactly, by its localised text; numbers, colons,
    // arrows and line breaks stay. In English the text comes back unchanged.
    static std::string localizeDescription(const std::string& text);
    static std::string localizeDescription(const std::string& text, const std::string& language);

    // One feature term and the text key of its translation, in replacement order.
    struct Term {
        const char* english;
        const char* key;
    };
    static constexpr int kTermCount = 14;
    static const Term terms[kTermCount];
};
