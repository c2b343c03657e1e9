/*
 * Answers what an armory item is called, which sprite it shows, what it costs and what its
 * description says, all from constant tables indexed by item type. Type 0 is the "no item" row,
 * and in the price and description tables column 0 is the purchase and columns 1 to 3 are the
 * upgrades. Every lookup of an item ends in rowOf, which turns an unknown type into row 0, so a
 * bad type gives a logged warning instead of a read past a table. The upgrade queries take the
 * item's current level and read the column after it. Descriptions are stored in English and
 * translated term by term in a separate step, localizeDescription.
 */
#include "armory/ArmoryCatalogue.h"

#include "engine/base/Log.h"
#include "text/LocalizedStrings.h"

namespace {

constexpr const char* kTag = "ArmoryCatalogue";

}  // namespace

// --- normal weapons: none, rifle, shotgun, assault rifle, SMG, minigun, plasma gun ---

const char* const ArmoryCatalogue::weaponNames[kWeaponRows] = {
    "-", "rifle", "shotgun", "assault", "smg", "minigun", "plasmagun",
};

// Must keep the row order of the names, prices and dialogs, since one type indexes all four
// tables.
const char* const ArmoryCatalogue::weaponSprites[kWeaponRows] = {
    "", "rifle.png", "shotgun.png", "assaultRifle.png", "smg.png", "minigun.png", "plasmaAR.png",
};

// The rifle is owned from the first start (and after a reset), so it is
// never sold: no purchase price and no purchase text.
const int ArmoryCatalogue::weaponPrices[kWeaponRows][kColumns] = {
    {0, 0, 0, 0},
    {0, 4000, 10000, 20000},
    {2500, 5000, 12500, 30000},
    {30000, 50000, 100000, 150000},
    {10000, 15000, 35000, 60000},
    {40000, 80000, 120000, 160000},
    {80000, 120000, 150000, 200000},
};

// The purchase text lists the full stats, while an upgrade text lists only what changes, as old =>
// new. The old value has to match what the earlier columns left: the shotgun's damage goes 8, then
// 8 => 9, then 9 => 12. Stat words must be spelled exactly as in terms, or they stay in English.
const char* const ArmoryCatalogue::weaponDialogs[kWeaponRows][kColumns] = {
    {"", "", "", ""},
    {"", "Damage: 10 => 15\nReload: 1.0 => 0.8", "Reload: 0.8 => 0.5", "Damage: 15 => 20"},
    {"Damage: 8\nAmmunition: 2\nReload: 3.0", "Damage: 8 => 9\nReload: 3.0 => 2.5", "Damage: 9 => 12",
     "Reload: 2.5 => 2.0"},
    {"Damage: 15\nAmmunition: 12\nReload: 2.0", "Damage: 15 => 20", "Ammunition: 12 => 16",
     "Reload: 2.0 => 1.5"},
    {"Damage: 5\nAmmunition: 32\nReload: 2.0\nAutomatic", "Damage: 5 => 6\nAmmunition: 32 => 35",
     "Damage: 6 => 8", "Ammunition: 35 => 40"},
    {"Damage: 8\nAmmunition: 50\nReload: 5.0\nAutomatic", "Damage: 8 => 13", "Reload: 5.0 => 4.0",
     "Ammunition: 50 => 80"},
    {"Damage: 10\nNo reload\nInfinite ammunition", "Damage: 10 => 11", "Damage: 11 => 13",
     "Damage: 13 => 15"},
};

// --- special weapons: none, grenade, missile launcher, napalm, time and nuclear grenades ---

const char* const ArmoryCatalogue::specialWeaponNames[kSpecialWeaponRows] = {
    "-", "grenade", "missilelauncher", "napalmg", "timegrenade", "nucleargren",
};

const char* const ArmoryCatalogue::specialWeaponSprites[kSpecialWeaponRows] = {
    "", "grenadeAR.png", "missileAR.png", "napalmG.png", "timeG.png", "nuclearG.png",
};

// The napalm grenade's first upgrade costs half its purchase.
const int ArmoryCatalogue::specialWeaponPrices[kSpecialWeaponRows][kColumns] = {
    {0, 0, 0, 0},
    {2500, 3500, 10000, 10500},
    {5000, 10000, 20000, 30000},
    {12000, 6000, 15000, 30000},
    {10000, 15000, 25000, 50000},
    {50000, 100000, 150000, 300000},
};

// Columns follow the level: a napalm grenade at level 1 is offered column 2, which raises Damage
// from 30 to 50 and Fire damage from 5 to 10.
const char* const ArmoryCatalogue::specialWeaponDialogs[kSpecialWeaponRows][kColumns] = {
    {"", "", "", ""},
    {"Damage: 50\nAmmunition: 1\nLow accuracy\nEffect radius: 175", "Ammunition: 1 => 3", "Damage: 50 => 100",
     "Effect radius: 175 => 210"},
    {"Damage: 100\nAmmunition: 1\nHigh accuracy\nEffect radius: 300", "Ammunition: 1 => 3",
     "Damage: 100 => 150", "Effect radius: 300 => 360"},
    {"Damage: 30\nAmmunition: 1\nLow accuracy\nEffect radius: 175\nFire duration: 15\nFire damage: 5",
     "Ammunition: 1 => 3", "Damage: 30 => 50\nFire damage: 5 => 10", "Effect radius: 175 => 210"},
    {"Freezes all enemies\nAmmunition: 1\nEffect duration: 5", "Ammunition: 1 => 3",
     "Effect duration: 5 => 7", "Effect duration: 7 => 9"},
    {"Damage: 500\nAmmunition: 1\nAffects all enemies", "Damage: 500 => 700", "Ammunition: 1 => 2",
     "Damage: 700 => 1,000"},
};

// --- special skills: none, bombardment, napalm bomb, nuclear bomb ---

const char* const ArmoryCatalogue::specialSkillNames[kSpecialSkillRows] = {
    "-",
    "bombardment",
    "napalmbomb",
    "nuclearbomb",
};

const char* const ArmoryCatalogue::specialSkillSprites[kSpecialSkillRows] = {
    "",
    "bombing.png",
    "napalmB.png",
    "nuclearB.png",
};

const int ArmoryCatalogue::specialSkillPrices[kSpecialSkillRows][kColumns] = {
    {0, 0, 0, 0},
    {15000, 25000, 50000, 80000},
    {20000, 35000, 70000, 95000},
    {150000, 300000, 500000, 999999},
};

// Fire duration appears only in the purchase texts because no upgrade changes it.
const char* const ArmoryCatalogue::specialSkillDialogs[kSpecialSkillRows][kColumns] = {
    {"", "", "", ""},
    {"Damage: 50\nAffects all enemies", "Damage: 50 => 75", "Damage: 75 => 100", "Damage: 100 => 150"},
    {"Damage: 30\nAffects all enemies\nFire duration: 15\nFire damage: 5",
     "Fire damage: 5 => 10\nDamage: 30 => 50", "Fire damage: 10 => 20\nDamage: 50 => 75",
     "Fire damage: 20 => 30\nDamage: 75 => 100"},
    {"Damage: 500\nAffects all enemies\nFire duration: 15\nFire damage: 30",
     "Fire damage: 30 => 60\nDamage: 500 => 600", "Fire damage: 60 => 90\nDamage: 600 => 700",
     "Fire damage: 90 => 140\nDamage: 700 => 900"},
};

// Matching is exact and case-sensitive, so "Damage" never matches inside
// "Fire damage", nor "Reload" inside "No reload", nor "Ammunition" inside
// "Infinite ammunition": those phrases have terms of their own.
const ArmoryCatalogue::Term ArmoryCatalogue::terms[kTermCount] = {
    {"Damage", "damage"},
    {"Reload", "reload"},
    {"Ammunition", "ammunition"},
    {"Automatic", "automatic"},
    {"No reload", "noreload"},
    {"Infinite ammunition", "infiniteammunition"},
    {"Low accuracy", "lowaccuracy"},
    {"Effect radius", "effectradius"},
    {"High accuracy", "highaccuracy"},
    {"Fire duration", "fireduration"},
    {"Fire damage", "firedamage"},
    {"Freezes all enemies", "freezes"},
    {"Effect duration", "effectduration"},
    {"Affects all enemies", "affectsall"},
};

namespace {

const char* familyName(ArmoryCatalogue::Family family) {
    switch (family) {
        case ArmoryCatalogue::Family::Weapon:
            return "weapon";
        case ArmoryCatalogue::Family::SpecialWeapon:
            return "special weapon";
        case ArmoryCatalogue::Family::SpecialSkill:
            return "special skill";
    }
    // Reached only by a value cast from outside the enumerators; the log calls still get a valid
    // string for %s.
    return "?";
}

// Row `type` of one family's four tables; the "no item" row when type is
// outside them.
struct Row {
    // The pointers refer to the static tables, so a Row can be copied freely and owns nothing.
    const char* name;
    const char* sprite;
    // First of the row's kColumns entries; the index is not checked here, so callers pass it
    // through isColumn first.
    const int* prices;
    const char* const* dialogs;
};

Row rowOf(ArmoryCatalogue::Family family, int type) {
    using C = ArmoryCatalogue;
    if (!C::isKnownType(family, type)) {
        // Logged before type is reset, so that the warning shows the value that was asked for.
        engine::logWarning(kTag, "no %s of type %d in the catalogue", familyName(family), type);
        type = 0;
    }
    switch (family) {
        case C::Family::Weapon:
            return {C::weaponNames[type], C::weaponSprites[type], C::weaponPrices[type],
                    C::weaponDialogs[type]};
        case C::Family::SpecialWeapon:
            return {C::specialWeaponNames[type], C::specialWeaponSprites[type], C::specialWeaponPrices[type],
                    C::specialWeaponDialogs[type]};
        case C::Family::SpecialSkill:
            return {C::specialSkillNames[type], C::specialSkillSprites[type], C::specialSkillPrices[type],
                    C::specialSkillDialogs[type]};
    }
    // For a family outside the enumerators: rowCount gives 0 for it, so type has already been
    // reset to 0 and no case matches.
    return {C::weaponNames[0], C::weaponSprites[0], C::weaponPrices[0], C::weaponDialogs[0]};
}

// Checks the column alone; an unknown type passes here and is caught later by rowOf.
bool isColumn(ArmoryCatalogue::Family family, int type, int column) {
    if (column >= 0 && column < ArmoryCatalogue::kColumns) return true;
    engine::logWarning(kTag, "%s %d has no column %d (purchase 0, upgrades 1-3)", familyName(family), type,
                       column);
    return false;
}

// Only levels 0-2 have a next upgrade; a fully upgraded item is never offered one.
bool nextUpgradeExists(ArmoryCatalogue::Family family, int type, int level) {
    if (ArmoryCatalogue::hasNextUpgrade(level)) return true;
    engine::logWarning(kTag, "%s %d at upgrade level %d has no next upgrade", familyName(family), type,
                       level);
    return false;
}

}  // namespace

// The count includes the "no item" row, so the highest valid type is one less than it.
int ArmoryCatalogue::rowCount(Family family) {
    switch (family) {
        case Family::Weapon:
            return kWeaponRows;
        case Family::SpecialWeapon:
            return kSpecialWeaponRows;
        case Family::SpecialSkill:
            return kSpecialSkillRows;
    }
    return 0;
}

// Type 0 counts as known, so looking up "no item" logs nothing.
bool ArmoryCatalogue::isKnownType(Family family, int type) {
    return type >= 0 && type < rowCount(family);
}

// The level is the number of upgrades already made: 0 is an item just bought, and a negative level
// has no next upgrade either.
bool ArmoryCatalogue::hasNextUpgrade(int level) {
    return level >= 0 && level < kMaxUpgradeLevel;
}

std::string ArmoryCatalogue::nameKey(Family family, int type) {
    return rowOf(family, type).name;
}

std::string ArmoryCatalogue::sprite(Family family, int type) {
    return rowOf(family, type).sprite;
}

// A result of 0 does not mean free: it also comes back for a bad column, for an unknown type
// through row 0, and for the purchase of the rifle, which is never sold.
int ArmoryCatalogue::price(Family family, int type, int column) {
    if (!isColumn(family, type, column)) return 0;
    return rowOf(family, type).prices[column];
}

std::string ArmoryCatalogue::dialog(Family family, int type, int column) {
    if (!isColumn(family, type, column)) return "";
    return rowOf(family, type).dialogs[column];
}

int ArmoryCatalogue::purchasePrice(Family family, int type) {
    return price(family, type, 0);
}

std::string ArmoryCatalogue::purchaseText(Family family, int type) {
    return dialog(family, type, 0);
}

// Level n reads column n + 1, since column 0 is the purchase. A shotgun (type 2) at level 2 reads
// column 3 and costs 30000. The level is checked first, so a fully upgraded item logs one warning
// and never reaches the table.
int ArmoryCatalogue::upgradePrice(Family family, int type, int level) {
    if (!nextUpgradeExists(family, type, level)) return 0;
    return price(family, type, level + 1);
}

std::string ArmoryCatalogue::upgradeText(Family family, int type, int level) {
    if (!nextUpgradeExists(family, type, level)) return "";
    return dialog(family, type, level + 1);
}

// The language is read on each call, so text fetched after a language change comes out in the new
// one.
std::string ArmoryCatalogue::localizeDescription(const std::string& text) {
    return localizeDescription(text, LocalizedStrings::currentLanguage());
}

std::string ArmoryCatalogue::localizeDescription(const std::string& text, const std::string& language) {
    std::string result = text;
    for (const Term& term : terms) {
        // Searches result rather than text, because earlier replacements may have shifted the
        // positions. Only the first match of each term is replaced, so a description should use a
        // term once. In "Fire damage: 5 => 10\nDamage: 30 => 50" the term "Damage" skips the
        // lower-case word and matches the second line.
        std::size_t at = result.find(term.english);
        if (at == std::string::npos) continue;
        std::string localized = LocalizedStrings::getLocalizedString(term.key, language);
        // A language the table lacks keeps the English word rather than
        // leaving a bare number behind.
        if (localized.empty()) continue;
        // The length removed is that of the English term, as the translation may be longer or
        // shorter; numbers, colons and line breaks around it stay as they are.
        result.replace(at, std::char_traits<char>::length(term.english), localized);
    }
    return result;
}
