// The balance run in small: the plan's equipment, a seeded play of a real
// level and what it measures; and the checker refusing a scheduled creature
// put on the scenery.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BalanceRun.h"
#include "LevelChecker.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/PropertyList.h"
#include "weapons/EquipmentTypes.h"

namespace fs = std::filesystem;
using engine::PlistValue;
using namespace hstool::balance;

namespace {

// Exercises the balance tools from a plan's text up to played levels. One group of tests writes
// small plans to temporary files, reads them and compares the equipment chosen for a given number
// of purchases, or the error and its line. Another plays real levels through a Session, where the
// same seed must give the same result. The last group edits a valid level tree in memory and
// expects the level checker to accept or refuse a scheduled creature by where it stands, then runs
// the checker over the shipped levels.
std::string writeTemp(const std::string& name, const std::string& text) {
    const fs::path path = fs::temp_directory_path() / name;
    // The unnamed stream is destroyed at the end of the statement, so the file is closed before
    // its path is handed to a reader.
    std::ofstream(path) << text;
    return path.string();
}

PlistValue readTree(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument keep the line from being parsed as a
    // function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PlistValue tree;
    std::string error;
    // A parse failure marks the test as failed but does not stop it, and the tree is returned as
    // it stands.
    EXPECT_TRUE(engine::PropertyList::parse(text, tree, &error)) << path << ": " << error;
    return tree;
}

TEST(BalancePlan, TheBestWeaponOwnedAndTheLastSpecialAndSkillBought) {
    Plan plan;
    std::string error;
    ASSERT_TRUE(plan.read(writeTemp("hs-plan.txt",
                                    "# a plan\n"
                                    "buy special 1 0 Grenade\n"
                                    "buy weapon 2 0 Shotgun\n"
                                    "buy weapon 1 1 Rifle upgrade 1\n"
                                    "buy weapon 3 0 Assault rifle\n"
                                    "buy special 2 0 Missile launcher\n"
                                    "buy skill 1 0 Bombardment\n"
                                    "owned 0 0 0\nowned 0 1 3\nowned 0 2 6\n"
                                    "carry 0 2 weapon 2\ncarry 0 2 special 1\ncarry 0 1 weapon 3\n"),
                          &error))
        << error;
    EXPECT_EQ(plan.ownedAt(0, 1), 3);
    // A level without an owned line gives -1, which differs from 0, a listed level where nothing
    // has been bought yet.
    EXPECT_EQ(plan.ownedAt(3, 19), -1);
    struct Case {
        const char* what;
        // owned counts purchases from the top of the plan, so 3 means the grenade, the shotgun and
        // the rifle upgrade. without is the zero-based place of one purchase to leave out, such as
        // 4 for the missile launcher, and -1 leaves out none.
        int owned, without;
        Loadout expected;
    };
    // Weapons are chosen by strength but specials by order of purchase. With 3 owned, the upgraded
    // rifle wins over the shotgun; with 6 owned, the missile launcher replaces the grenade because
    // it was bought later, and leaving it out brings the grenade back.
    const Case cases[] = {
        {"nothing bought: the rifle", 0, -1, {WeaponTypeRifle, 0, 0, 0, 0, 0}},
        {"the upgraded rifle beats the shotgun",
         3,
         -1,
         {WeaponTypeRifle, 1, SpecialWeaponTypeGrenade, 0, 0, 0}},
        {"the assault rifle, the last special and the skill",
         6,
         -1,
         {WeaponTypeAssaultRifle, 0, SpecialWeaponTypeMissileLauncher, 0, SpecialSkillTypeBombardment, 0}},
        {"without the missile launcher the grenade is back",
         6,
         4,
         {WeaponTypeAssaultRifle, 0, SpecialWeaponTypeGrenade, 0, SpecialSkillTypeBombardment, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plan.loadout(c.owned, c.without).text(), c.expected.text()) << c.what;
    }
    // What the plan carries on a level comes first, where it is owned.
    struct Carried {
        const char* what;
        int owned, without, stage, level;
        Loadout expected;
    };
    // Carry lines matter just for their own stage and level, and for items already owned. On level
    // 2 the shotgun wins over the stronger assault rifle; on level 1 the plan names the assault
    // rifle, but that is the fourth purchase and three are owned, so the upgraded rifle stays.
    const Carried carried[] = {
        {"the shotgun and the grenade where the plan carries them",
         6,
         -1,
         0,
         2,
         {WeaponTypeShotgun, 0, SpecialWeaponTypeGrenade, 0, SpecialSkillTypeBombardment, 0}},
        {"without the shotgun, the best weapon owned",
         6,
         1,
         0,
         2,
         {WeaponTypeAssaultRifle, 0, SpecialWeaponTypeGrenade, 0, SpecialSkillTypeBombardment, 0}},
        {"an item carried before it is owned: the usual choice",
         3,
         -1,
         0,
         1,
         {WeaponTypeRifle, 1, SpecialWeaponTypeGrenade, 0, 0, 0}},
        {"a level the plan says nothing of",
         6,
         -1,
         0,
         0,
         {WeaponTypeAssaultRifle, 0, SpecialWeaponTypeMissileLauncher, 0, SpecialSkillTypeBombardment, 0}},
    };
    for (const Carried& c : carried) {
        EXPECT_EQ(plan.loadout(c.owned, c.without, c.stage, c.level).text(), c.expected.text()) << c.what;
    }
    // These two comparisons support the weapon choices above: an upgrade raises damage per second,
    // and the assault rifle beats even an upgraded SMG.
    EXPECT_GT(weaponDamagePerSecond(WeaponTypeRifle, 1), weaponDamagePerSecond(WeaponTypeRifle, 0));
    EXPECT_GT(weaponDamagePerSecond(WeaponTypeAssaultRifle, 0), weaponDamagePerSecond(WeaponTypeSMG, 1));
    // The weapons described are auto-released; no frame runs here to let them go.
    engine::AutoreleasePool::shared().drain();
}

TEST(BalancePlan, AMalformedPlanSaysWhereAndTheShippedOneReads) {
    // Each message starts at the line number, leaving out the path, which depends on the machine.
    // A plan with no owned line is a fault of the whole file, so its message carries no line. The
    // third row claims two purchases after a single buy line.
    const std::pair<const char*, const char*> cases[] = {
        {"buy pocket 1 0 Sling\nowned 0 0 0\n", ":1: unknown slot 'pocket'"},
        {"buy weapon 1 7 Rifle\nowned 0 0 0\n", ":1: type or upgrade out of range"},
        {"buy weapon 2 0 Shotgun\nowned 0 0 2\n", ":2: owns 2 of 1 purchases"},
        {"buy weapon 2 0 Shotgun\n", "no level listed"},
        {"sell weapon 2\n", ":1: unknown line 'sell'"},
        {"buy weapon 2 0 Shotgun\ncarry 0 0 pocket 2\nowned 0 0 1\n", ":2: unknown slot 'pocket'"},
        {"buy weapon 2 0 Shotgun\ncarry 0 0 weapon\nowned 0 0 1\n",
         ":2: expected: carry STAGE LEVEL SLOT TYPE"},
    };
    for (const auto& [text, message] : cases) {
        // A new plan for each text keeps lines read from an earlier one out of the result.
        Plan plan;
        std::string error;
        EXPECT_FALSE(plan.read(writeTemp("hs-bad-plan.txt", text), &error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    Plan shipped;
    std::string error;
    ASSERT_TRUE(shipped.read(Plan::defaultPath(), &error)) << error;
    // All 80 levels, four stages of twenty, must have an owned line, since a missing one would
    // give -1.
    for (int s = 0; s < 4; ++s)
        for (int l = 0; l < 20; ++l) EXPECT_GE(shipped.ownedAt(s, l), 0) << s << "-" << l;
    EXPECT_FALSE(Plan().read("/nonexistent/plan.txt", &error));
}

TEST(BalancePlay, TheFirstLevelIsWonTheSameWayFromTheSameSeed) {
    PlaySetup setup;
    setup.resources = HS_RESOURCE_DIR;
    setup.levels = HS_LEVELS_SHIPPED;
    Session session(setup);
    ASSERT_EQ(session.fault(), "");
    // The arguments are stage, level, seed and equipment; a default Loadout stands for the first
    // rifle with nothing else.
    const Play a = session.play(0, 0, 7, Loadout{});
    ASSERT_EQ(session.fault(), "");
    EXPECT_TRUE(a.finished);
    EXPECT_EQ(a.outcome, LevelOutcomeWon);
    EXPECT_EQ(a.stars, 3);
    EXPECT_FLOAT_EQ(a.health, 1.f);
    EXPECT_GT(a.money, 200) << "the prize and the kills";
    EXPECT_GT(a.idleSeconds, 0.f);
    EXPECT_LT(a.idleSeconds, a.seconds);
    // Stops the test when there are too few shots, which also keeps the division below from
    // dividing by zero.
    ASSERT_GT(a.shots, 5);
    const float hitRate = static_cast<float>(a.hits) / a.shots;
    EXPECT_GT(hitRate, 0.6f);
    EXPECT_LT(hitRate, 0.97f) << "the aim is not perfect";

    // The second play uses the same session, so it would also show state left behind by the first
    // one, not just a random source that ignores the seed.
    const Play b = session.play(0, 0, 7, Loadout{});
    EXPECT_EQ(b.shots, a.shots);
    EXPECT_EQ(b.hits, a.hits);
    EXPECT_EQ(b.money, a.money);
    EXPECT_FLOAT_EQ(b.seconds, a.seconds);

    // The finale with nothing but the first rifle is lost, and says so.
    const Play lost = session.play(0, 19, 7, Loadout{});
    // Asks that the level is not won instead of naming one outcome; the stars and the remaining
    // health then confirm the defeat.
    EXPECT_NE(lost.outcome, LevelOutcomeWon);
    EXPECT_EQ(lost.stars, 0);
    EXPECT_LT(lost.health, 0.01f);
}

TEST(BalancePlay, AMissingTreeIsAFaultNotACrash) {
    PlaySetup setup;
    setup.resources = "/nonexistent/resources";
    Session session(setup);
    EXPECT_NE(session.fault().find("does not exist"), std::string::npos);
    // Playing a session that has a fault must return an unfinished result, so a caller can ask for
    // a play first and look at the fault afterwards.
    const Play p = session.play(0, 0, 1, Loadout{});
    EXPECT_FALSE(p.finished);
}

// A scheduled creature is put on its foot line as the file says, without
// the spawn draw's check: the checker refuses a line inside a footprint.
TEST(ScheduledCreatures, TheCheckerRefusesOneInsideAnItemsFootprint) {
    struct Case {
        const char* what;
        int kind;
        int y;
        // The band reaches upward from the creature's y, and touching the footprint's lower edge
        // at 200 is allowed: 140 + 60 = 200 is clear, while 150 + 60 = 210 is not. For the
        // skeleton 185 + 15 = 200 is clear and 186 + 15 = 201 is not. At the top, the footprint
        // ends at 220, so 221 is clear.
        bool clear;
    };
    // A tombstone at y 200 with depth 20; a boss zombie's band is 60, a skeleton's 15.
    const Case cases[] = {
        {"boss zombie above the footprint", 4, 221, true},
        {"boss zombie on the footprint", 4, 210, false},
        {"boss zombie whose band reaches the item", 4, 150, false},
        {"boss zombie just clear below", 4, 140, true},
        {"skeleton just clear below", 5, 185, true},
        {"skeleton a point higher", 5, 186, false},
    };
    for (const Case& c : cases) {
        // The tree is read again for each case, so every case starts from the same valid level.
        PlistValue lv = readTree(std::string(HS_LEVELS_FIXTURES) + "/valid.plist");
        lv.set("runeMode", PlistValue::makeBool(false));
        // The walkable range is set wide enough for all the heights in the table, 140 to 221, so
        // that the footprint decides the outcome.
        lv.set("lowerPosition", PlistValue::makeInteger(110));
        lv.set("upperPosition", PlistValue::makeInteger(330));
        PlistValue item = PlistValue::makeDict();
        item.set("image", PlistValue::makeString("tombstone1.png"));
        item.set("positionX", PlistValue::makeInteger(300));
        item.set("positionY", PlistValue::makeInteger(200));
        item.set("depth", PlistValue::makeInteger(20));
        item.set("scale", PlistValue::makeReal(1));
        PlistValue items = PlistValue::makeArray();
        items.push(item);
        lv.set("items", items);
        PlistValue entry = PlistValue::makeDict();
        entry.set("type", PlistValue::makeInteger(c.kind));
        entry.set("positionY", PlistValue::makeInteger(c.y));
        entry.set("delay", PlistValue::makeInteger(1000));
        PlistValue schedule = PlistValue::makeArray();
        schedule.push(entry);
        // The schedule goes in together with boss mode, as the entries under bossesType are what
        // this test wants checked.
        lv.set("bossMode", PlistValue::makeBool(true));
        lv.set("bossesType", schedule);
        std::vector<std::string> faults;
        for (const hstool::LevelFault& f : hstool::LevelChecker().check(lv)) faults.push_back(f.text());
        if (c.clear) {
            // Comparing with an empty list prints the text of any unexpected fault, including one
            // that has nothing to do with the footprint.
            EXPECT_EQ(faults, std::vector<std::string>{}) << c.what;
        } else {
            // Requires exactly one fault and stops otherwise, so the first element can be read
            // below.
            ASSERT_EQ(faults.size(), 1u) << c.what;
            // rfind with position 0 can match just at the start, so a result of 0 means the fault
            // begins with this text; what follows it is left open.
            EXPECT_EQ(faults[0].rfind("\"bossesType\"[0].\"positionY\": y " + std::to_string(c.y) +
                                          " is inside an item's footprint",
                                      0),
                      0u)
                << c.what << ": " << faults[0];
        }
    }
}

TEST(ScheduledCreatures, NoShippedLevelPutsOneOnTheScenery) {
    hstool::LevelChecker checker;
    for (int s = 0; s < 4; ++s)
        for (int l = 0; l < 20; ++l) {
            // Builds names such as lvl_0_19.plist from the zero-based stage and level.
            const std::string file = std::string(HS_LEVELS_SHIPPED) + "/lvl_" + std::to_string(s) + "_" +
                                     std::to_string(l) + ".plist";
            for (const hstool::LevelFault& f : checker.checkFile(file))
                EXPECT_EQ(f.text().find("footprint"), std::string::npos) << file << ": " << f.text();
        }
}

}  // namespace
