// The Armory catalogue: its rows against the equipment's real statistics, the
// "no item" rows, the prices the shop relies on, the pictures in the shop's
// sheets, checked access, and the term-by-term localisation of descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "armory/ArmoryCatalogue.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/io/PropertyList.h"
#include "support/LogCapture.h"
#include "text/LocalizedStrings.h"
#include "weapons/SpecialSkill.h"
#include "weapons/SpecialWeapon.h"
#include "weapons/Weapon.h"

namespace {

using Family = ArmoryCatalogue::Family;
// Holds the catalogue's tables against live Weapon, SpecialWeapon and SpecialSkill objects, so
// changing a statistic without its text makes a test fail. The larger tests walk the same grid:
// each family, types from 1 up, and columns in which 0 is the purchase and n is the upgrade from
// level n - 1 to level n. figuresOf turns an item at a level into a map keyed by English terms,
// and the description test looks up each parsed line there. These are plain tests without the game
// fixture, so they drain the autorelease pool and restore the language themselves.
constexpr Family kFamilies[] = {Family::Weapon, Family::SpecialWeapon, Family::SpecialSkill};

// The figures a description line can state, by English term, for one item at
// one upgrade level; flags are 1 (has it) or 0.
using Figures = std::map<std::string, double>;

// The keys must match the wording of the descriptions letter for letter, since they are looked up
// with the text of the line. Each family enters only the terms it can state, so a special skill's
// text that mentioned ammunition would be reported as an unknown figure.
Figures figuresOf(Family family, int type, int level) {
    Figures f;
    if (family == Family::Weapon) {
        engine::RefPtr<Weapon> w(Weapon::createWithType(static_cast<WeaponType>(type), level));
        f["Damage"] = w->getDamage();
        f["Ammunition"] = w->getMagazine();
        f["Reload"] = w->getReloadTime();
        f["Automatic"] = w->isAutomatic();
        f["No reload"] = w->getReloadTime() == 0.f;
        // a one-shot load that refills at once never runs dry
        f["Infinite ammunition"] = w->getReloadTime() == 0.f;
    } else if (family == Family::SpecialWeapon) {
        engine::RefPtr<SpecialWeapon> w(
            SpecialWeapon::createWithType(static_cast<SpecialWeaponType>(type), level));
        f["Damage"] = w->getDamage();
        f["Ammunition"] = w->getAmmunition();
        f["Effect radius"] = w->getRadius();
        f["Low accuracy"] = w->getScatter() > 0;
        // Zero scatter is not enough: an item that affects all enemies or freezes them is
        // excluded, so a text that called it highly accurate would fail.
        f["High accuracy"] = w->getScatter() == 0 && !w->affectsAll() && w->getFreezeDuration() == 0.f;
        f["Fire damage"] = w->getFireDamage();
        f["Fire duration"] = w->getFireDuration();
        // The freeze duration feeds two terms, this flag and the number under "Effect duration",
        // so a text may state either or both.
        f["Freezes all enemies"] = w->getFreezeDuration() > 0.f;
        f["Effect duration"] = w->getFreezeDuration();
        f["Affects all enemies"] = w->affectsAll();
    } else {
        engine::RefPtr<SpecialSkill> s(
            SpecialSkill::createWithType(static_cast<SpecialSkillType>(type), level));
        f["Damage"] = s->getDamage();
        f["Fire damage"] = s->getFireDamage();
        f["Fire duration"] = s->getFireDuration();
        f["Affects all enemies"] = 1;  // every air strike covers the whole board
    }
    return f;
}

// Empty text gives an empty vector, and a newline at the very end adds no empty last line, because
// getline reports no further line there.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Takes its own copy because it removes the commas in place. Without that, stod would stop at the
// first comma and read "1,000" as 1.
double number(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());  // "1,000"
    return std::stod(text);
}

const char* familyName(Family family) {
    return family == Family::Weapon          ? "weapon"
           : family == Family::SpecialWeapon ? "special weapon"
                                             : "special skill";
}

TEST(ArmoryCatalogue, DescriptionsStateTheItemsRealStatistics) {
    // A line can match only one of the three patterns: the number class has no spaces or arrows,
    // and the flag pattern has no colon or digits. "Reload: 2.5 => 2.0" fits the change pattern,
    // with "Reload", 2.5 and 2.0 as its groups.
    const std::regex value(R"(^([A-Za-z ]+): ([0-9.,]+)$)");
    const std::regex change(R"(^([A-Za-z ]+): ([0-9.,]+) => ([0-9.,]+)$)");
    const std::regex flag(R"(^([A-Za-z ]+)$)");
    // Figures an upgrade changes must be named by its text.
    const char* described[] = {"Damage",        "Ammunition",  "Reload",
                               "Effect radius", "Fire damage", "Effect duration"};

    for (Family family : kFamilies) {
        // Starts at 1 because row 0 stands for no item and has no statistics to compare.
        for (int type = 1; type < ArmoryCatalogue::rowCount(family); ++type) {
            for (int column = 0; column < ArmoryCatalogue::kColumns; ++column) {
                const std::string text = ArmoryCatalogue::dialog(family, type, column);
                SCOPED_TRACE(std::string(familyName(family)) + " " + std::to_string(type) + ", column " +
                             std::to_string(column) + ": \"" + text + "\"");
                // Only the purchase text is exempt. The rifle's upgrade columns go through the
                // same checks as any other item's.
                if (family == Family::Weapon && type == WeaponTypeRifle && column == 0) {
                    EXPECT_EQ(text, "") << "the rifle is never sold";
                    continue;
                }
                ASSERT_FALSE(text.empty());
                // For a purchase both maps describe level 0. For column 2 they describe levels 1
                // and 2, the two sides of the arrow.
                const Figures before = figuresOf(family, type, column == 0 ? 0 : column - 1);
                const Figures after = figuresOf(family, type, column);
                std::map<std::string, bool> named;
                for (const std::string& line : lines(text)) {
                    std::smatch m;
                    if (std::regex_match(line, m, change)) {
                        ASSERT_GT(column, 0) << "a purchase text states no change: " << line;
                        // Has to come before at(), which throws on a term the family does not
                        // have.
                        ASSERT_TRUE(before.count(m[1])) << "unknown figure in: " << line;
                        // The tolerance absorbs the gap between a statistic held in binary
                        // floating point and the decimal written in the text.
                        EXPECT_NEAR(number(m[2]), before.at(m[1]), 1e-4) << line;
                        EXPECT_NEAR(number(m[3]), after.at(m[1]), 1e-4) << line;
                    } else if (std::regex_match(line, m, value)) {
                        ASSERT_EQ(column, 0) << "an upgrade text states a change: " << line;
                        ASSERT_TRUE(after.count(m[1])) << "unknown figure in: " << line;
                        EXPECT_NEAR(number(m[2]), after.at(m[1]), 1e-4) << line;
                    } else if (std::regex_match(line, m, flag)) {
                        ASSERT_TRUE(after.count(m[1])) << "unknown feature: " << line;
                        // A flag states what the item has after the upgrade, so it is checked
                        // against that level only.
                        EXPECT_EQ(after.at(m[1]), 1) << "the item does not have: " << line;
                    } else {
                        ADD_FAILURE() << "unreadable line: " << line;
                        continue;
                    }
                    // Looking up a new term inserts false, so its first line passes and is then
                    // marked. A repeat must fail because localizeDescription rewrites only the
                    // first occurrence of a term and would leave the second in English.
                    EXPECT_FALSE(named[m[1]]) << m[1] << " appears twice";
                    named[m[1]] = true;
                }
                // A purchase text may leave figures out. The check that follows is about changes,
                // and column 0 has none.
                if (column == 0) continue;
                for (const char* figure : described) {
                    // Skips terms that do not exist for the family, such as "Reload" for a special
                    // weapon. Testing one map is enough, because both come from the same family
                    // and so have the same keys.
                    if (!before.count(figure)) continue;
                    if (std::fabs(before.at(figure) - after.at(figure)) > 1e-4) {
                        EXPECT_TRUE(named[figure]) << figure << " changes but the text does not say so";
                    }
                }
            }
        }
    }
    // Dropping the RefPtrs does not release the references that the autorelease pool holds, so the
    // items built by figuresOf stay alive until this drain.
    engine::AutoreleasePool::shared().drain();
}

TEST(ArmoryCatalogue, RowsNameTheirItemsAndShowTheirPicturesInBothPictureSets) {
    const std::filesystem::path root = HS_RESOURCE_DIR;
    std::map<std::string, engine::PlistValue> sheets;
    for (const char* folder : {"SD", "HD"}) {
        // The sheets may not have been built. One that cannot be opened is left out of the map
        // here, and the size check at the end of the test then reports it.
        std::ifstream in(root / folder / "armory.plist");
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            sheets[folder] = engine::PropertyList::parse(text.str(), std::string(folder) + "/armory.plist");
        }
    }

    for (Family family : kFamilies) {
        for (int type = 1; type < ArmoryCatalogue::rowCount(family); ++type) {
            SCOPED_TRACE(std::string(familyName(family)) + " " + std::to_string(type));
            const std::string key = ArmoryCatalogue::nameKey(family, type);
            for (const std::string& language : LocalizedStrings::languages()) {
                EXPECT_FALSE(LocalizedStrings::getLocalizedString(key, language).empty())
                    << key << " " << language;
            }
            const std::string picture = ArmoryCatalogue::sprite(family, type);
            ASSERT_FALSE(picture.empty());
            for (const auto& sheet : sheets) {
                // Looks the picture up in each sheet that was loaded, so a frame present in HD but
                // absent from SD fails for SD alone.
                EXPECT_TRUE(sheet.second.dictForKey("frames").hasKey(picture))
                    << picture << " is not a frame of " << sheet.first << "/armory.plist";
            }
        }
    }
    // The name keys are the ones the equipment and the settings use.
    EXPECT_EQ(ArmoryCatalogue::nameKey(Family::Weapon, WeaponTypeAssaultRifle), "assault");
    EXPECT_EQ(ArmoryCatalogue::nameKey(Family::SpecialWeapon, SpecialWeaponTypeNapalmGrenade), "napalmg");
    EXPECT_EQ(ArmoryCatalogue::nameKey(Family::SpecialSkill, SpecialSkillTypeNuclearBomb), "nuclearbomb");
    EXPECT_EQ(ArmoryCatalogue::sprite(Family::Weapon, WeaponTypePlasmaGun), "plasmaAR.png");
    // Placed last because GTEST_SKIP leaves the test at once. By now the names, the fixed keys and
    // any sheet that was found have been checked.
    if (sheets.size() < 2) GTEST_SKIP() << "pictures not checked: build the `content` target first";
}

TEST(ArmoryCatalogue, RowZeroOfEveryFamilyIsNoItem) {
    for (Family family : kFamilies) {
        SCOPED_TRACE(familyName(family));
        EXPECT_EQ(ArmoryCatalogue::nameKey(family, 0), "-");
        EXPECT_EQ(ArmoryCatalogue::sprite(family, 0), "");
        for (int column = 0; column < ArmoryCatalogue::kColumns; ++column) {
            EXPECT_EQ(ArmoryCatalogue::price(family, 0, column), 0);
            EXPECT_EQ(ArmoryCatalogue::dialog(family, 0, column), "");
        }
    }
    // Reads the public tables directly, past the checked accessors, so both ways in must agree on
    // row 0. The std::string makes this a comparison of text and not of addresses.
    EXPECT_EQ(ArmoryCatalogue::weaponNames[0], std::string("-"));
    EXPECT_EQ(ArmoryCatalogue::specialSkillPrices[0][3], 0);
}

TEST(ArmoryCatalogue, PricesRiseFromColumnToColumnWithTheirTwoExceptions) {
    for (Family family : kFamilies) {
        for (int type = 1; type < ArmoryCatalogue::rowCount(family); ++type) {
            for (int column = 1; column < ArmoryCatalogue::kColumns; ++column) {
                const int previous = ArmoryCatalogue::price(family, type, column - 1);
                const int current = ArmoryCatalogue::price(family, type, column);
                if (family == Family::SpecialWeapon && type == SpecialWeaponTypeNapalmGrenade &&
                    column == 1) {
                    // Doubles the new price instead of halving the old one, because integer
                    // division would let an odd price pass with a rounded half.
                    EXPECT_EQ(current * 2, previous)
                        << "the napalm grenade's first upgrade costs half its price";
                } else {
                    EXPECT_GT(current, previous) << familyName(family) << " " << type << " column " << column;
                }
            }
        }
    }
    EXPECT_EQ(ArmoryCatalogue::purchasePrice(Family::Weapon, WeaponTypeRifle), 0);
    // The last argument is the level the player has now, so level 0 reads column 1 and level 2
    // reads column 3, the last one.
    EXPECT_EQ(ArmoryCatalogue::upgradePrice(Family::Weapon, WeaponTypeRifle, 0), 4000);
    EXPECT_EQ(ArmoryCatalogue::upgradePrice(Family::SpecialSkill, SpecialSkillTypeNuclearBomb, 2), 999999);
    EXPECT_EQ(ArmoryCatalogue::purchasePrice(Family::SpecialWeapon, SpecialWeaponTypeNuclearGrenade), 50000);
    // The text accessor counts levels in the same way: level 2 gives the step from level 2 to
    // level 3.
    EXPECT_EQ(ArmoryCatalogue::upgradeText(Family::Weapon, WeaponTypeShotgun, 2), "Reload: 2.5 => 2.0");
}

TEST(ArmoryCatalogue, AccessOutsideTheTablesGivesNoItemAndAWarning) {
    struct Case {
        Family family;
        int type;
        int level;  // current upgrade level
    };
    // Types 7, 6 and 4 are the first values past the end of their tables. Level 3 is the last, so
    // no upgrade follows it. Level -1 matters because adding one would land on column 0 and return
    // the purchase price as an upgrade, and 1 << 30 checks a level far outside the table.
    const Case cases[] = {
        {Family::Weapon, 7, 0},         {Family::Weapon, -1, 0},      {Family::SpecialWeapon, 6, 0},
        {Family::SpecialSkill, 4, 1},   {Family::Weapon, 1, 3},       {Family::SpecialSkill, 3, 3},
        {Family::SpecialWeapon, 2, -1}, {Family::Weapon, 2, 1 << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(familyName(c.family)) + " " + std::to_string(c.type) + " at level " +
                     std::to_string(c.level));
        testsupport::LogCapture log;
        // Either half may be the false one: {Weapon, 7, 0} has a valid level but an unknown type,
        // while {Weapon, 1, 3} has a known type but no next level.
        EXPECT_FALSE(ArmoryCatalogue::hasNextUpgrade(c.level) &&
                     ArmoryCatalogue::isKnownType(c.family, c.type));
        EXPECT_EQ(ArmoryCatalogue::upgradePrice(c.family, c.type, c.level), 0);
        EXPECT_EQ(ArmoryCatalogue::upgradeText(c.family, c.type, c.level), "");
        // Price and text are asked separately and each has to warn, so two is the least. The bound
        // is open because a single call may log more than once.
        EXPECT_GE(log.warningCount(), 2u);
    }
    testsupport::LogCapture log;
    EXPECT_EQ(ArmoryCatalogue::nameKey(Family::Weapon, 99), "-");
    EXPECT_EQ(ArmoryCatalogue::sprite(Family::SpecialSkill, -3), "");
    EXPECT_EQ(ArmoryCatalogue::purchasePrice(Family::SpecialWeapon, 6), 0);
    // The columns run from 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(ArmoryCatalogue::dialog(Family::Weapon, 1, 4), "");
    // Exactly one warning for each of the four calls above. A further lookup added before this
    // line changes the count if it warns.
    EXPECT_EQ(log.warningCount(), 4u);
    EXPECT_TRUE(log.hasWarning({"ArmoryCatalogue", "weapon", "99"}));

    EXPECT_TRUE(ArmoryCatalogue::hasNextUpgrade(0));
    // Level 2 is the last with an upgrade ahead of it; from level 3 on there is none.
    EXPECT_TRUE(ArmoryCatalogue::hasNextUpgrade(2));
    EXPECT_FALSE(ArmoryCatalogue::hasNextUpgrade(3));
}

TEST(ArmoryCatalogue, DescriptionsAreLocalisedTermByTerm) {
    struct Case {
        const char* english;
        const char* language;
        const char* localised;
    };
    // The first rows hold both "Fire damage" and "Damage", so rewriting one term must not disturb
    // the other. The "1,000" rows check that the thousands comma stays as it is in each language.
    const Case cases[] = {
        {"Fire damage: 90 => 140\nDamage: 700 => 900", "es", "Daño por fuego: 90 => 140\nDaño: 700 => 900"},
        {"Fire damage: 90 => 140\nDamage: 700 => 900", "ca", "Dany de foc: 90 => 140\nDany: 700 => 900"},
        {"Damage: 700 => 1,000", "es", "Daño: 700 => 1,000"},
        {"Damage: 700 => 1,000", "ca", "Dany: 700 => 1,000"},
        {"Damage: 10\nNo reload\nInfinite ammunition", "es", "Daño: 10\nSin recarga\nMunición infinita"},
        {"Damage: 5\nAmmunition: 32\nReload: 2.0\nAutomatic", "ca",
         "Dany: 5\nMunició: 32\nRecàrrega: 2.0\nAutomàtic"},
        {"Freezes all enemies\nAmmunition: 1\nEffect duration: 5", "es",
         "Congela a todos los enemigos\nMunición: 1\nDuración del efecto: 5"},
        {"Damage: 100\nAmmunition: 1\nHigh accuracy\nEffect radius: 300", "ca",
         "Dany: 100\nMunició: 1\nAlta precisió\nRadi d'efecte: 300"},
        // only the first occurrence of a term is rewritten
        {"Damage: 1\nDamage: 2", "es", "Daño: 1\nDamage: 2"},
        {"", "ca", ""},
        // a language the table lacks keeps the English words
        {"Damage: 8\nReload: 3.0", "fr", "Damage: 8\nReload: 3.0"},
    };
    testsupport::LogCapture quiet;
    for (const Case& c : cases) {
        EXPECT_EQ(ArmoryCatalogue::localizeDescription(c.english, c.language), c.localised)
            << c.english << " in " << c.language;
    }

    // The whole catalogue: English stays as stored; elsewhere no English term
    // is left and the numbers, colons, arrows and lines are untouched.
    auto skeleton = [](const std::string& text) {
        // Keeps digits, colons, arrows, separators and line breaks and drops letters and spaces,
        // so "Fire damage: 90 => 140" becomes ":90=>140". Two texts with equal skeletons state the
        // same numbers in the same order and on the same lines.
        std::string kept;
        for (char c : text) {
            // The cast is needed because accented letters are stored as bytes that are negative
            // where char is signed, and passing a negative value to isdigit is undefined.
            if (std::isdigit(static_cast<unsigned char>(c)) ||
                std::string(":=>.,\n").find(c) != std::string::npos) {
                kept += c;
            }
        }
        return kept;
    };
    for (Family family : kFamilies) {
        for (int type = 1; type < ArmoryCatalogue::rowCount(family); ++type) {
            for (int column = 0; column < ArmoryCatalogue::kColumns; ++column) {
                const std::string text = ArmoryCatalogue::dialog(family, type, column);
                // Also covers the rifle's empty purchase text, which must come back empty.
                EXPECT_EQ(ArmoryCatalogue::localizeDescription(text, "en"), text);
                for (const char* language : {"es", "ca"}) {
                    const std::string localised = ArmoryCatalogue::localizeDescription(text, language);
                    SCOPED_TRACE(text + " in " + language + ": " + localised);
                    for (const auto& term : ArmoryCatalogue::terms) {
                        // A plain substring search, sensitive to case. It therefore also requires
                        // that no translation contains an English term inside it, which matters
                        // when a term or a language is added.
                        EXPECT_EQ(localised.find(term.english), std::string::npos) << term.english;
                    }
                    // Compared with the English text, so a translation that brought in a colon,
                    // full stop, comma or digit of its own would fail here.
                    EXPECT_EQ(skeleton(localised), skeleton(text));
                }
            }
        }
    }
}

TEST(ArmoryCatalogue, DescriptionsFollowTheCurrentLanguage) {
    LocalizedStrings::setLanguageOverride("ca");
    // The form with one argument takes the language in force at the time of the call, so the same
    // English text gives a different result after the next override.
    EXPECT_EQ(ArmoryCatalogue::localizeDescription("Ammunition: 1 => 3"), "Munició: 1 => 3");
    LocalizedStrings::setLanguageOverride("es");
    EXPECT_EQ(ArmoryCatalogue::localizeDescription("Ammunition: 1 => 3"), "Munición: 1 => 3");
    // The override is static state that outlives this test, so it is set back for the tests that
    // follow. The checks above are EXPECTs, so this line is reached even when one of them fails.
    LocalizedStrings::setLanguageOverride("");
}

}  // namespace
