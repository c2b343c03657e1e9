// The settings store: defaults of a fresh install, write-through to the
// store's keys, level grids, owned-equipment lists, language choice and reset.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "game_settings/GameServicesFixture.h"
#include "support/LogCapture.h"
#include "weapons/SpecialSkill.h"
#include "weapons/SpecialWeapon.h"
#include "weapons/Weapon.h"

using gametest::GameServicesFixture;

namespace {

// Empty cells are kept, so the size is the number of delimiters plus one: a full grid of 80 cells
// holds 79 bars, and an empty text still gives one empty cell.
std::vector<std::string> cells(const std::string& grid) {
    return UserSettings::split(grid, "|");
}

// Sets a locale for the device-language lookup and restores the old one.
class ScopedLocale {
  public:
    // All four variables are cleared before LANG is set, because the other three take precedence
    // over LANG in the usual locale lookup and the machine's own values would hide the test's. A
    // null value leaves no locale at all.
    explicit ScopedLocale(const char* value) {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = getenv(name);
            // The old value is copied into a string before unsetenv, since the pointer from getenv
            // may not survive the change. The flag keeps a variable that was set but empty apart
            // from one that was absent.
            saved_.push_back({name, old ? old : "", old != nullptr});
            unsetenv(name);
        }
        if (value) setenv("LANG", value, 1);
    }
    // A variable that was absent is removed again instead of being set to an empty text; this also
    // clears the LANG that the constructor may have added.
    ~ScopedLocale() {
        for (const Saved& s : saved_) {
            if (s.present) {
                setenv(s.name, s.value.c_str(), 1);
            } else {
                unsetenv(s.name);
            }
        }
    }

  private:
    struct Saved {
        const char* name;
        std::string value;
        bool present;
    };
    std::vector<Saved> saved_;
};

using UserSettingsTest = GameServicesFixture;

// The starting progress of a new player, the one table of it: a fresh
// install reads it, and a reset returns to it.
void expectStartingProgress(UserSettings* s) {
    EXPECT_EQ(s->playerHealth(), 100);
    EXPECT_FALSE(s->tutorialShown());
    EXPECT_EQ(s->maxStageUnlocked(), 0);
    EXPECT_EQ(s->lastStagePlayed(), 0);
    EXPECT_EQ(s->currentMoney(), 0);
    EXPECT_EQ(s->totalMoney(), 0);
    EXPECT_EQ(s->totalMonstersKilled(), 0);
    EXPECT_EQ(s->totalStarsObtained(), 0);
    EXPECT_EQ(s->totalLevelsCompleted(), 0);
    EXPECT_EQ(s->defaultWeapon(), 1);
    EXPECT_EQ(s->defaultWeaponUpgrade(), 0);
    EXPECT_EQ(s->defaultSpecialWeapon(), 0);
    EXPECT_EQ(s->defaultSpecialSkill(), 0);
    // Each entry is type@upgrade, so a new player owns weapon type 1 at upgrade 0. That is why the
    // upgrade lookup below gives 0; a type that is not owned gives -1.
    EXPECT_EQ(s->weaponsObtainedText(), "1@0");
    EXPECT_EQ(s->getWeaponUpgrade(1), 0);
    EXPECT_EQ(s->specialWeaponsObtainedText(), "");
    EXPECT_EQ(s->specialSkillsObtainedText(), "");
    EXPECT_EQ(s->currentEndlessMode(), 1);
    // Stage 0 and level 0 are real grid addresses, so the starting value lies outside the grid.
    EXPECT_EQ(s->endlessModeStage(), -1);
    EXPECT_EQ(s->endlessModeLevel(), -1);
    EXPECT_EQ(s->facebookShare(), 0);
    // The grid has 4 stages of 20 levels, 80 cells, and only the very first one starts unlocked.
    for (int stage = 0; stage < 4; ++stage) {
        for (int level = 0; level < 20; ++level) {
            EXPECT_EQ(s->levelUnlockedForLevel(stage, level), stage == 0 && level == 0)
                << stage << "-" << level;
            EXPECT_EQ(s->starsForLevel(stage, level), 0);
        }
    }
}

TEST_F(UserSettingsTest, FreshInstallHasTheStartingProgressAndWritesNothing) {
    UserSettings* s = settings();
    expectStartingProgress(s);
    // The switches are checked here and not in expectStartingProgress, because a reset keeps the
    // player's options and the shared table must hold after a reset too.
    EXPECT_TRUE(s->playSounds());
    EXPECT_TRUE(s->playBGM());
    EXPECT_FALSE(s->leftHanded());
    EXPECT_TRUE(s->introShown());
    // The keys are looked up after the getters have run, so a getter that stored its own default
    // would be caught.
    for (const char* key :
         {"LANGUAGE", "PLAYER_HEALTH", "LEVELS_UNLOCKED", "WEAPONS_OBTAINED", "FACEBOOK_SHARE"}) {
        EXPECT_FALSE(store()->hasKey(key)) << key;
    }
    // Read back from the fresh store by the next run: the same defaults.
    expectStartingProgress(restart());
}

// Each setter must write its own key: the store holds the value and a new
// run reads it back.
TEST_F(UserSettingsTest, EverySetterWritesItsKeyThrough) {
    // Flags are read as 0 or 1, so one int column serves both switches and numbers. Where
    // expectStartingProgress or the fresh install test gives a starting value, the expected one
    // differs from it, and a setter that did nothing would fail.
    struct Case {
        const char* key;
        std::function<void(UserSettings*)> set;
        std::function<int(UserSettings*)> get;
        int expected;
    };
    const std::vector<Case> cases = {
        {"PLAY_SOUNDS", [](UserSettings* s) { s->setPlaySounds(false); },
         [](UserSettings* s) { return s->playSounds(); }, 0},
        {"PLAY_BGM", [](UserSettings* s) { s->setPlayBGM(false); },
         [](UserSettings* s) { return s->playBGM(); }, 0},
        {"LEFT_HANDED", [](UserSettings* s) { s->setLeftHanded(true); },
         [](UserSettings* s) { return s->leftHanded(); }, 1},
        {"INTRO_SHOWN", [](UserSettings* s) { s->setIntroShown(false); },
         [](UserSettings* s) { return s->introShown(); }, 0},
        {"TUTORIAL_SHOWN", [](UserSettings* s) { s->setTutorialShown(true); },
         [](UserSettings* s) { return s->tutorialShown(); }, 1},
        {"MAX_STAGE_UNLOCKED", [](UserSettings* s) { s->setMaxStageUnlocked(2); },
         [](UserSettings* s) { return s->maxStageUnlocked(); }, 2},
        {"LAST_STAGE_PLAYED", [](UserSettings* s) { s->setLastStagePlayed(3); },
         [](UserSettings* s) { return s->lastStagePlayed(); }, 3},
        {"DEFAULT_WEAPON", [](UserSettings* s) { s->setDefaultWeapon(4); },
         [](UserSettings* s) { return s->defaultWeapon(); }, 4},
        {"DEFAULT_SPECIAL_WEAPON", [](UserSettings* s) { s->setDefaultSpecialWeapon(5); },
         [](UserSettings* s) { return s->defaultSpecialWeapon(); }, 5},
        {"DEFAULT_SPECIAL_SKILL", [](UserSettings* s) { s->setDefaultSpecialSkill(2); },
         [](UserSettings* s) { return s->defaultSpecialSkill(); }, 2},
        {"DEFAULT_WEAPON_UPGRADE", [](UserSettings* s) { s->setDefaultWeaponUpgrade(3); },
         [](UserSettings* s) { return s->defaultWeaponUpgrade(); }, 3},
        {"DEFAULT_SPECIAL_WEAPON_UPGRADE", [](UserSettings* s) { s->setDefaultSpecialWeaponUpgrade(1); },
         [](UserSettings* s) { return s->defaultSpecialWeaponUpgrade(); }, 1},
        {"DEFAULT_SPECIAL_SKILL_UPGRADE", [](UserSettings* s) { s->setDefaultSpecialSkillUpgrade(2); },
         [](UserSettings* s) { return s->defaultSpecialSkillUpgrade(); }, 2},
        {"TOTAL_MONSTERS_KILLED",
         [](UserSettings* s) {
             // Two calls show that the kills add up, 7 + 5 = 12, where a plain overwrite would
             // leave 5.
             s->increaseTotalMonstersKilled(7);
             s->increaseTotalMonstersKilled(5);
         },
         [](UserSettings* s) { return s->totalMonstersKilled(); }, 12},
        {"TOTAL_LEVELS_COMPLETED", [](UserSettings* s) { s->setMaxLevelCompleted(25); },
         [](UserSettings* s) { return s->totalLevelsCompleted(); }, 25},
        {"CURRENT_ENDLESS_MODE", [](UserSettings* s) { s->setCurrentEndlessMode(9); },
         [](UserSettings* s) { return s->currentEndlessMode(); }, 9},
        {"ENDLESS_MODE_STAGE", [](UserSettings* s) { s->setEndlessModeStage(2); },
         [](UserSettings* s) { return s->endlessModeStage(); }, 2},
        {"ENDLESS_MODE_LEVEL", [](UserSettings* s) { s->setEndlessModeLevel(17); },
         [](UserSettings* s) { return s->endlessModeLevel(); }, 17},
    };
    for (const Case& c : cases) {
        c.set(settings());
        EXPECT_EQ(c.get(settings()), c.expected) << c.key;
        // The fallback -999 equals none of the expected values, so a missing key cannot pass for a
        // written one.
        EXPECT_EQ(store()->getIntegerForKey(c.key, -999), c.expected) << c.key;
    }
    UserSettings* again = restart();
    // This second pass runs after all the setters. A setter that also overwrote another row's key
    // could go unseen in the loop above, which checks each row right after its own call, but it
    // shows here.
    for (const Case& c : cases) EXPECT_EQ(c.get(again), c.expected) << c.key << " after a restart";
}

// One call moves two counters: the balance takes each amount with its sign, while the total adds
// only positive ones. The balance goes 1500, 1100, -900 and the total stays at 1500.
TEST_F(UserSettingsTest, MoneyTotalsCountOnlyEarnings) {
    UserSettings* s = settings();
    s->increaseCurrentMoney(1500);
    s->increaseCurrentMoney(-400);  // a purchase
    EXPECT_EQ(s->currentMoney(), 1100);
    EXPECT_EQ(s->totalMoney(), 1500);
    s->increaseCurrentMoney(-2000);  // no floor at zero
    EXPECT_EQ(s->currentMoney(), -900);
    EXPECT_EQ(s->totalMoney(), 1500);

    // A negative balance must come back from the store as it was, not clamped or replaced by the
    // default.
    UserSettings* again = restart();
    EXPECT_EQ(again->currentMoney(), -900);
    EXPECT_EQ(again->totalMoney(), 1500);
}

// The sum of 4,000,000,000 does not fit an int. Adding as int would be undefined and would
// typically wrap to -294,967,296, so both counters must stop at 2,147,483,647.
TEST_F(UserSettingsTest, MoneyNearTheIntLimitSaturatesInsteadOfWrapping) {
    UserSettings* s = settings();
    s->increaseCurrentMoney(2'000'000'000);
    s->increaseCurrentMoney(2'000'000'000);
    EXPECT_EQ(s->currentMoney(), 2147483647);
    EXPECT_EQ(s->totalMoney(), 2147483647);
}

// A lower number is ignored both in memory and in the store, so replaying level 5 after reaching
// 21 loses nothing.
TEST_F(UserSettingsTest, LevelsCompletedKeepsTheHighWaterMark) {
    UserSettings* s = settings();
    s->setMaxLevelCompleted(21);
    s->setMaxLevelCompleted(5);
    EXPECT_EQ(s->totalLevelsCompleted(), 21);
    EXPECT_EQ(store()->getIntegerForKey("TOTAL_LEVELS_COMPLETED"), 21);
}

// Between 2^30 and 2^31 a float can hold only multiples of 128, so passing this time through one
// would turn 1,718,000,123 into 1,718,000,128. A double holds it exactly.
TEST_F(UserSettingsTest, ShareTimeComesBackToTheSecond) {
    const long when = 1'718'000'123L;  // not a multiple of 128
    settings()->setFacebookShare(when);
    EXPECT_EQ(settings()->facebookShare(), when);
    EXPECT_EQ(restart()->facebookShare(), when);
}

TEST_F(UserSettingsTest, DamagedShareTimeReadsAsNeverShared) {
    // 1e300 is a valid double but far outside the range of long, and converting it directly is
    // undefined in C++. The value has to be checked before the conversion, and it then reads as 0,
    // the same as on a fresh install.
    store()->setDoubleForKey("FACEBOOK_SHARE", 1e300);
    // The capture starts before the restart so that it also sees a warning given while the
    // settings are loaded again.
    testsupport::LogCapture log;
    EXPECT_EQ(restart()->facebookShare(), 0);
    EXPECT_TRUE(log.hasWarning({"FACEBOOK_SHARE"}));
}

// --- language ---

TEST_F(UserSettingsTest, UnchosenLanguageFollowsTheDeviceWithoutStoringIt) {
    struct Case {
        const char* locale;
        const char* expected;
    };
    // The language part decides, not the country: ca_ES gives "ca" although es_ES gives "es". A
    // language outside the three offered, the plain C locale and no locale at all end in "en".
    const Case cases[] = {
        {"es_ES.UTF-8", "es"}, {"ca_ES.UTF-8", "ca"}, {"en_GB.UTF-8", "en"},
        {"fr_FR.UTF-8", "en"}, {"C", "en"},           {nullptr, "en"},
    };
    for (const Case& c : cases) {
        // The locale must be in place before restart(), because the new settings object has to
        // look up the device language under it. It is restored at the end of each pass.
        ScopedLocale locale(c.locale);
        UserSettings* s = restart();
        EXPECT_EQ(s->language(), c.expected) << (c.locale ? c.locale : "(no locale)");
        // If the device's language were stored, the "es" of the first row would count as the
        // player's choice and win in the following rows.
        EXPECT_FALSE(store()->hasKey("LANGUAGE"));
    }
}

TEST_F(UserSettingsTest, ChosenLanguageIsStoredAndWinsOverTheDevice) {
    // The device speaks Spanish, yet no row expects "es", so a result taken from the device
    // instead of the choice cannot pass.
    ScopedLocale locale("es_ES.UTF-8");
    struct Case {
        const char* code;
        const char* stored;
    };
    // A code that is not offered is stored as "en" and not rejected. The match is case sensitive,
    // so "ES" becomes "en", and an empty code does not mean going back to the device language.
    for (const Case& c :
         {Case{"ca", "ca"}, Case{"en", "en"}, Case{"fr", "en"}, Case{"", "en"}, Case{"ES", "en"}}) {
        settings()->setLanguage(c.code);
        EXPECT_EQ(settings()->language(), c.stored) << c.code;
        EXPECT_EQ(store()->getStringForKey("LANGUAGE"), c.stored) << c.code;
        EXPECT_EQ(restart()->language(), c.stored) << c.code << " after a restart";
    }
}

TEST_F(UserSettingsTest, UnknownStoredLanguageIsReportedAndFollowsTheDevice) {
    // With a Catalan device the expected "ca" differs from "en", so the test tells following the
    // device apart from the plain fallback that setLanguage uses for unknown codes.
    ScopedLocale locale("ca_ES.UTF-8");
    store()->setStringForKey("LANGUAGE", "klingon");
    testsupport::LogCapture log;
    EXPECT_EQ(restart()->language(), "ca");
    EXPECT_TRUE(log.hasWarning({"LANGUAGE", "klingon"}));
}

// --- level grids ---

TEST_F(UserSettingsTest, UnlockingRewritesTheWholeGrid) {
    UserSettings* s = settings();
    // The last argument says whether the level is locked, so false unlocks it.
    s->setLevelLockedValue(1, 0, false);
    std::vector<std::string> grid = cells(store()->getStringForKey("LEVELS_UNLOCKED"));
    ASSERT_EQ(grid.size(), 80u);
    // A level's cell is stage * 20 + level, so 1-0 is cell 20. Cell 0 is the level open from the
    // start, which must be written out too, since the stored text now replaces the default.
    for (std::size_t i = 0; i < grid.size(); ++i) EXPECT_EQ(grid[i], (i == 0 || i == 20) ? "1" : "0") << i;
    EXPECT_TRUE(s->levelUnlockedForLevel(1, 0));
    EXPECT_TRUE(s->levelUnlockedForLevel(0, 0));

    s->setLevelLockedValue(0, 0, true);
    // After a restart the settings are fetched again through settings(), because restart() drops
    // the object that s pointed to.
    EXPECT_FALSE(restart()->levelUnlockedForLevel(0, 0));
    EXPECT_TRUE(settings()->levelUnlockedForLevel(1, 0));
}

// The best result is kept for each level: one star after three leaves three. Writing 0-4, which is
// cell 4, must not disturb 2-7, which is cell 47.
TEST_F(UserSettingsTest, StarsNeverDecrease) {
    UserSettings* s = settings();
    s->setStarsForLevel(2, 7, 3);
    EXPECT_EQ(cells(s->starsPerLevelText()).size(), 80u);
    s->setStarsForLevel(2, 7, 1);
    EXPECT_EQ(s->starsForLevel(2, 7), 3);
    s->setStarsForLevel(0, 4, 2);
    EXPECT_EQ(s->starsForLevel(0, 4), 2);
    EXPECT_EQ(s->starsForLevel(2, 7), 3);

    // The total is worked out from the grid by this call, 3 + 2 = 5, and stored under its own
    // value, so it is also there after a restart.
    s->calculateTotalStars();
    EXPECT_EQ(s->totalStarsObtained(), 5);
    EXPECT_EQ(restart()->totalStarsObtained(), 5);
}

TEST_F(UserSettingsTest, ShortOrDamagedGridsReadAsLockedCells) {
    // Saved grids may be shorter than 80 cells or hold junk.
    store()->setStringForKey("LEVELS_UNLOCKED", "1|x|2||1");
    store()->setStringForKey("STARS_PER_LEVEL", "3|abc|2");
    UserSettings* s = restart();
    // The stored cells are 1, x, 2, empty, 1. Text that is not a number and an empty cell both
    // count as 0, and the cells after a damaged one keep their positions.
    EXPECT_TRUE(s->levelUnlockedForLevel(0, 0));
    EXPECT_FALSE(s->levelUnlockedForLevel(0, 1));
    EXPECT_TRUE(s->levelUnlockedForLevel(0, 2));  // any non-zero number
    EXPECT_FALSE(s->levelUnlockedForLevel(0, 3));
    EXPECT_FALSE(s->levelUnlockedForLevel(0, 5));  // beyond the stored cells
    EXPECT_EQ(s->starsForLevel(0, 1), 0);
    EXPECT_EQ(s->starsForLevel(0, 2), 2);

    // A rewrite normalises every cell: flags to 0/1, junk to 0.
    s->setLevelLockedValue(3, 19, false);
    // Level 3-19 is the last cell, 3 * 20 + 19 = 79, so unlocking it forces the five stored cells
    // to be filled up to 80. The 2 in the third cell comes back as 1.
    std::vector<std::string> grid = cells(s->levelsUnlockedText());
    ASSERT_EQ(grid.size(), 80u);
    EXPECT_EQ((std::vector<std::string>{grid[0], grid[1], grid[2], grid[3], grid[4], grid[5], grid[79]}),
              (std::vector<std::string>{"1", "0", "1", "0", "1", "0", "1"}));
}

TEST_F(UserSettingsTest, AddressesOutsideTheGridAreNeverReadOrWritten) {
    UserSettings* s = settings();
    // These two stars sit in cell 5, which one of the bad addresses below would hit if only the
    // computed cell were checked.
    s->setStarsForLevel(0, 5, 2);
    const std::string before = s->starsPerLevelText();
    struct Address {
        int stage, level;
    };
    // Stage and level need a check of their own, because a bad pair can still give a cell inside
    // the grid: 0-20 gives cell 20, which belongs to 1-0, and stage -1 with level 25 gives -20 +
    // 25 = 5. Stage 4 gives cell 80, one past the end.
    for (Address a : {Address{-1, 0}, Address{0, -1}, Address{4, 0}, Address{0, 20}, Address{-1, 25}}) {
        EXPECT_FALSE(s->levelUnlockedForLevel(a.stage, a.level)) << a.stage << "-" << a.level;
        EXPECT_EQ(s->starsForLevel(a.stage, a.level), 0) << a.stage << "-" << a.level;
        // Three stars beat any value already held, so the rule that stars never decrease cannot
        // hide a write that got through.
        s->setStarsForLevel(a.stage, a.level, 3);
        EXPECT_EQ(s->starsPerLevelText(), before) << a.stage << "-" << a.level;
    }
}

// --- owned equipment ---

TEST_F(UserSettingsTest, OwnedListMergeKeepsTypeOrderAndNeverDowngrades) {
    UserSettings* s = settings();
    struct Step {
        int type, upgrade;
        const char* expected;
    };
    // The steps build on one another. Type 2 is placed before type 3 although it came later,
    // upgrade 0 for type 3 leaves its 1 alone, upgrade 2 replaces it, and type 6 goes to the end.
    const Step steps[] = {
        {3, 1, "1@0|3@1"},     {2, 0, "1@0|2@0|3@1"},     {3, 0, "1@0|2@0|3@1"},
        {3, 2, "1@0|2@0|3@2"}, {6, 0, "1@0|2@0|3@2|6@0"},
    };
    for (const Step& st : steps) {
        s->setNewWeaponOrUpgradeObtained(st.type, st.upgrade);
        EXPECT_EQ(s->weaponsObtainedText(), st.expected);
        EXPECT_EQ(store()->getStringForKey("WEAPONS_OBTAINED"), st.expected);
    }
    EXPECT_EQ(s->getWeaponUpgrade(3), 2);
    // -1 means not owned, which must stay distinct from owned at upgrade 0.
    EXPECT_EQ(s->getWeaponUpgrade(4), -1);
    EXPECT_EQ(restart()->weaponsObtainedText(), "1@0|2@0|3@2|6@0");
}

TEST_F(UserSettingsTest, SpecialListsStartEmptyAndMergeOnTheirOwnKeys) {
    UserSettings* s = settings();
    s->setNewSpecialWeaponOrUpgradeObtained(4, 1);
    s->setNewSpecialSkillOrUpgradeObtained(2, 0);
    s->setNewSpecialSkillOrUpgradeObtained(1, 3);
    EXPECT_EQ(store()->getStringForKey("SPECIAL_WEAPONS_OBTAINED"), "4@1");
    // Skill 2 was obtained first, but the list is ordered by type and not by time of purchase.
    EXPECT_EQ(store()->getStringForKey("SPECIAL_SKILLS_OBTAINED"), "1@3|2@0");
    // The fallback text shows that the weapons key was never written: the two special lists must
    // not touch it, even though the weapons list itself has a default entry.
    EXPECT_EQ(store()->getStringForKey("WEAPONS_OBTAINED", "absent"), "absent");
    EXPECT_EQ(s->getSpecialWeaponUpgrade(4), 1);
    EXPECT_EQ(s->getSpecialWeaponUpgrade(1), -1);
    EXPECT_EQ(s->getSpecialSkillUpgrade(1), 3);
    EXPECT_EQ(s->getSpecialSkillUpgrade(3), -1);
}

TEST_F(UserSettingsTest, MalformedOwnedEntriesAreSkippedThenDroppedByTheNextMerge) {
    // An entry counts only with exactly two parts around one @. Thus "junk", the empty entry and
    // "2@1@3" are skipped without stopping the read, and the entry 4@2 after them is still found.
    store()->setStringForKey("WEAPONS_OBTAINED", "1@0|junk||2@1@3|4@2");
    UserSettings* s = restart();
    std::vector<engine::RefPtr<Weapon>> owned = s->weaponsObtained();
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_EQ(owned[0]->getType(), WeaponTypeRifle);
    EXPECT_EQ(owned[1]->getType(), WeaponTypeSMG);
    EXPECT_EQ(owned[1]->getUpgradeLevel(), 2);
    // The broken entry for type 2 gives no ownership, not even at the upgrade its second part
    // names.
    EXPECT_EQ(s->getWeaponUpgrade(2), -1);

    // The merge rewrites the text from the entries it could read, 1@0 and 4@2, with 3@0 placed
    // between them, so the broken ones are gone for good.
    s->setNewWeaponOrUpgradeObtained(3, 0);
    EXPECT_EQ(s->weaponsObtainedText(), "1@0|3@0|4@2");
}

TEST_F(UserSettingsTest, OwnedItemsCarryTheirStatistics) {
    UserSettings* s = settings();
    // Type 5 joins the starting rifle, so it is the second of two entries below, while the special
    // lists start empty and hold one item each.
    s->setNewWeaponOrUpgradeObtained(5, 3);
    s->setNewSpecialWeaponOrUpgradeObtained(1, 2);
    s->setNewSpecialSkillOrUpgradeObtained(3, 1);

    std::vector<engine::RefPtr<Weapon>> weapons = s->weaponsObtained();
    ASSERT_EQ(weapons.size(), 2u);
    EXPECT_EQ(weapons[1]->getType(), WeaponTypeMinigun);
    EXPECT_EQ(weapons[1]->getMagazine(), 80);
    EXPECT_EQ(weapons[1]->getGauge(), nullptr);

    std::vector<engine::RefPtr<SpecialWeapon>> specials = s->specialWeaponsObtained();
    ASSERT_EQ(specials.size(), 1u);
    EXPECT_EQ(specials[0]->getDamage(), 100);
    EXPECT_EQ(specials[0]->getAmmunition(), 3);

    std::vector<engine::RefPtr<SpecialSkill>> skills = s->specialSkillsObtained();
    ASSERT_EQ(skills.size(), 1u);
    EXPECT_EQ(skills[0]->getDamage(), 600);
    // The pool keeps its references to autoreleased objects until it is drained, so without this
    // step the count could include one that is only waiting to be released.
    engine::AutoreleasePool::shared().drain();
    EXPECT_EQ(weapons[1]->referenceCount(), 1u);  // the list holds the only reference
}

// --- reset ---

TEST_F(UserSettingsTest, ResetErasesProgressAndKeepsTheOptions) {
    // The options are first moved away from their defaults, so a reset that wrongly restored them
    // would show. The progress is changed as well, otherwise a reset that did nothing could pass.
    UserSettings* s = settings();
    s->setLanguage("ca");
    s->setPlaySounds(false);
    s->setPlayBGM(false);
    s->setLeftHanded(true);
    s->setIntroShown(false);
    s->setTutorialShown(true);
    s->increaseCurrentMoney(5000);
    s->increaseTotalMonstersKilled(300);
    s->setStarsForLevel(1, 3, 3);
    s->calculateTotalStars();
    s->setLevelLockedValue(2, 0, false);
    s->setMaxStageUnlocked(2);
    s->setLastStagePlayed(2);
    s->setMaxLevelCompleted(41);
    s->setNewWeaponOrUpgradeObtained(2, 1);
    s->setNewSpecialWeaponOrUpgradeObtained(1, 0);
    s->setNewSpecialSkillOrUpgradeObtained(1, 0);
    s->setDefaultWeapon(2);
    s->setDefaultWeaponUpgrade(1);
    s->setDefaultSpecialWeapon(1);
    s->setDefaultSpecialSkill(1);
    s->setCurrentEndlessMode(6);
    s->setEndlessModeStage(3);
    s->setEndlessModeLevel(11);
    s->setFacebookShare(1'700'000'000L);

    s->resetData();

    // In memory at once, and from the store on the next run: the options
    // stay, the progress is the starting one.
    auto expectReset = [](UserSettings* view) {
        // The same checks run on the live object and on a reloaded one: the first catches values
        // left in memory, the second catches values left in the store.
        EXPECT_EQ(view->language(), "ca");
        EXPECT_FALSE(view->playSounds());
        EXPECT_FALSE(view->playBGM());
        EXPECT_TRUE(view->leftHanded());
        EXPECT_FALSE(view->introShown());
        expectStartingProgress(view);
    };
    expectReset(s);
    expectReset(restart());
    // The reset stores a single cell instead of 80. That is enough, because cells beyond the
    // stored ones read as locked.
    EXPECT_EQ(store()->getStringForKey("LEVELS_UNLOCKED"), "1");
}

// Empty tokens are kept, since grid cells are found by position: dropping the gap in "a||b" would
// shift b one place. An empty text gives one empty token, and an empty delimiter returns the whole
// text as one token.
TEST(UserSettingsSplit, TokensBetweenDelimiters) {
    struct Case {
        const char* text;
        const char* delimiter;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", "|", {""}},
        {"1@0|2@1", "|", {"1@0", "2@1"}},
        {"a||b", "|", {"a", "", "b"}},
        {"|a|", "|", {"", "a", ""}},
        {"3@2", "@", {"3", "2"}},
        {"abc", "|", {"abc"}},
        {"abc", "", {"abc"}},
    };
    for (const Case& c : cases) EXPECT_EQ(UserSettings::split(c.text, c.delimiter), c.expected) << c.text;
}

}  // namespace
