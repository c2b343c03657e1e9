// Endless levels: the borrowed level, the cleared rules, the budget draw and the rejections.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "LevelFixture.h"
#include "engine/base/Random.h"
#include "level/EndlessLevel.h"
#include "settings/UserSettings.h"
#include "support/LogCapture.h"

namespace leveltest {
namespace {

using engine::Random;

// What each kind costs in the budget draw at factor 1.
const std::map<MonsterType, float> kCosts = {
    {MonsterTypeZombie, 1.f},      {MonsterTypeRisingZombie, 1.f},  {MonsterTypeWerewolf, 1.5f},
    {MonsterTypeBossZombie, 50.f}, {MonsterTypeSkeleton, 2.5f},     {MonsterTypeNurse, 2.f},
    {MonsterTypeDeformed, 3.f},    {MonsterTypeContortionist, 2.f}, {MonsterTypeClown, 75.f},
    {MonsterTypeDemon, 100.f},     {MonsterTypeHuman, 5.f},
};

// Random numbers the generation draws before the monster mix.
constexpr std::uint32_t kNoRule = 99, kRule = 0, kUnused = 0, kNoHumans = 99, kHumans = 5;

// Every test runs EndlessLevel::generate on one set of outputs: data, tables, the board and items.
// A test that generates more than once reuses them, so leftovers of an earlier run show up in the
// later checks.
class EndlessLevelTest : public LevelFixture {
  protected:
    void SetUp() override {
        LevelFixture::SetUp();
        settings = UserSettings::sharedInstance();
        settings->setLanguage("en");
        // A stored stage and level are borrowed without a draw, which is why the scripts of most
        // tests start at the rule number. Storing -1 for both, as the rejection test does, makes
        // the generation draw them first.
        settings->setEndlessModeStage(0);
        settings->setEndlessModeLevel(0);
        // The scripts end before the monster mix; a fixed seed keeps the draws that follow
        // repeatable.
        Random::seed(11);
    }
    void TearDown() override {
        // The script is static state of Random, so numbers left unread here would reach the next
        // test.
        Random::clearScript();
        LevelFixture::TearDown();
    }

    bool generate() {
        error.clear();
        return EndlessLevel::generate(*data, tables, board(), items, *settings, &error);
    }

    // The budget spent on the drawn kinds (the 20 added humans excluded).
    float spent(float g) const {
        // With g the price factor of the special rule, four werewolves at g 1.25 add 1.5 * 1.25 *
        // 4 = 7.5.
        float total = 0;
        for (std::size_t i = 0; i < tables.monsterPossibilities.size(); ++i) {
            const MonsterEntry& entry = tables.monsterPossibilities[i];
            // The added humans are the last entry of the list. Humans drawn by the mix have
            // entries of their own and still count at 5 points each.
            const bool added = tables.endlessHumans && i + 1 == tables.monsterPossibilities.size();
            // at() throws for a kind that has no price in kCosts, so a new kind in the mix fails
            // the test instead of counting as free.
            if (!added) total += kCosts.at(entry.type) * g * entry.count;
        }
        return total;
    }

    // Sums over all entries because one kind can stand in several, as with drawn and added humans.
    int count(MonsterType type) const {
        int n = 0;
        for (const MonsterEntry& entry : tables.monsterPossibilities)
            n += entry.type == type ? entry.count : 0;
        return n;
    }

    UserSettings* settings = nullptr;
    engine::RefPtr<LevelData> data = LevelData::create();
    SpawnTables tables;
    std::string error;
};

// 200 * 1.05 = 210 and 210 * 1.05 = 220.5. Level 0 is treated like level 1, and the largest int
// lands exactly on the cap.
TEST_F(EndlessLevelTest, BudgetGrowsFivePerCentALevelUpToItsCap) {
    EXPECT_FLOAT_EQ(EndlessLevel::budgetForLevel(1), 200.f);
    EXPECT_FLOAT_EQ(EndlessLevel::budgetForLevel(2), 210.f);
    EXPECT_FLOAT_EQ(EndlessLevel::budgetForLevel(3), 220.5f);
    EXPECT_FLOAT_EQ(EndlessLevel::budgetForLevel(0), 200.f);
    EXPECT_FLOAT_EQ(EndlessLevel::budgetForLevel(std::numeric_limits<int>::max()), EndlessLevel::kMaxBudget);
}

TEST_F(EndlessLevelTest, DrawSpendsTheWholeBudgetOnFighters) {
    for (int number : {1, 3}) {
        SCOPED_TRACE(number);
        settings->setCurrentEndlessMode(number);
        Random::script({kNoRule, kUnused, kNoHumans});
        ASSERT_TRUE(generate()) << error;
        const float budget = EndlessLevel::budgetForLevel(number);
        // The draw goes on while a one-point zombie still fits.
        EXPECT_LE(spent(1.f), budget);
        // The cheapest kind costs one point, so less than one point may stay unspent: level 1 must
        // spend more than 199 of its 200, level 3 more than 219.5 of its 220.5.
        EXPECT_GT(spent(1.f), budget - 1.f);
        EXPECT_EQ(count(MonsterTypeHuman), 0);
        EXPECT_EQ(tables.monstersToSpawn, tables.monstersInBag);
        EXPECT_FALSE(tables.endlessHumans);
        // Comparing the whole list also shows that the sentence of the previous round was
        // replaced, not added to.
        EXPECT_EQ(data->dialogs, std::vector<std::string>{"Ready for level " + std::to_string(number)});
    }
    EXPECT_EQ(data->minTimeBetweenMonsters, 500);
    EXPECT_EQ(data->maxTimeBetweenMonsters, 1001);
    EXPECT_EQ(tables.bossesTotal, 0);
    EXPECT_TRUE(tables.bosses.empty());
}

TEST_F(EndlessLevelTest, LevelWithHumansSendsAtLeastTwentyOfThem) {
    Random::script({kNoRule, kUnused, kHumans});
    ASSERT_TRUE(generate()) << error;
    EXPECT_TRUE(tables.endlessHumans);
    ASSERT_FALSE(tables.monsterPossibilities.empty());
    // spent() relies on this position to leave the added humans out.
    EXPECT_EQ(tables.monsterPossibilities.back().type, MonsterTypeHuman);
    EXPECT_EQ(tables.monsterPossibilities.back().count, 20);
    // The mix may draw further humans from its own points, so 20 is a lower bound.
    EXPECT_GE(count(MonsterTypeHuman), 20);
    // Humans go into the bag but not into monstersToSpawn; without humans the two counters are
    // equal.
    EXPECT_EQ(tables.monstersInBag, tables.monstersToSpawn + count(MonsterTypeHuman));
    // A hundred points go to the humans' share.
    EXPECT_LE(spent(1.f), 100.f);
    // Twenty humans at 5 points take 100 of the 200, and the mix must use up the other 100 to
    // within one point.
    EXPECT_GT(spent(1.f), 99.f);
    EXPECT_EQ(data->dialogs, (std::vector<std::string>{"Ready for level 1", "Beware of the humans!"}));
}

TEST_F(EndlessLevelTest, SpecialRuleMakesEveryCreatureDearer) {
    struct Rule {
        // k is the number scripted after kRule to choose the rule, flag the field it must set and
        // g the factor it puts on every price.
        std::uint32_t k;
        bool LevelRecord::*flag;
        float g;
    };
    for (const Rule& rule :
         {Rule{0, &LevelRecord::darkLevel, 1.25f}, Rule{1, &LevelRecord::bloodSpots, 1.5f},
          Rule{2, &LevelRecord::runeMode, 1.4f}, Rule{3, &LevelRecord::playerPoisoned, 1.5f}}) {
        SCOPED_TRACE(rule.k);
        // With a rule in force the script needs one number more than without, since the choice of
        // the rule is drawn right after the decision to have one.
        Random::script({kRule, rule.k, kUnused, kNoHumans});
        ASSERT_TRUE(generate()) << error;
        EXPECT_TRUE((*data).*rule.flag);
        // The bools add up as integers. A sum of 1 shows that the flag of the previous round was
        // cleared from the same record.
        EXPECT_EQ(data->darkLevel + data->bloodSpots + data->runeMode + data->playerPoisoned, 1);
        // The small margin absorbs float rounding in sums of scaled prices.
        EXPECT_LE(spent(rule.g), 200.f + 1e-3f);
        // The cheapest creature now costs g, so the remainder must be smaller than g: with
        // runeMode at 1.4, more than 198.6 points are spent.
        EXPECT_GT(spent(rule.g), 200.f - rule.g);
    }
}

TEST_F(EndlessLevelTest, BorrowedLevelKeepsItsSceneryAndWalkButNotItsRules) {
    LevelFile file = LevelFile::valid();
    file.set("bossMode", PlistValue::makeBool(true));
    PlistValue schedule = PlistValue::makeArray();
    schedule.push(LevelFile::scheduled(4, 200, 1000));
    file.set("bossesType", schedule);
    file.set("timerModeTime", PlistValue::makeReal(60));
    file.set("fixedSpeed", PlistValue::makeBool(true));
    file.set("darkLevel", PlistValue::makeBool(true));
    file.set("crisalida", PlistValue::makeBool(true));
    file.set("monstersScale", PlistValue::makeReal(2));
    file.set("monstersHealthIncrease", PlistValue::makeReal(3));
    PlistValue list = PlistValue::makeArray();
    // The depth given here is 0, yet the item must come out with the chrysalis tag, which depends
    // on the picture.
    list.push(LevelFile::item("crisalida.png", 300, 150, 0, 1.0));
    file.set("items", list);
    write(0, 0, file);

    Random::script({kNoRule, kUnused, kNoHumans});
    ASSERT_TRUE(generate()) << error;
    // The file switches all of these on; the endless level must clear them after reading it.
    EXPECT_FALSE(data->bossMode || data->darkLevel || data->crisalida || data->isTimed());
    EXPECT_EQ(data->prize, 0);
    EXPECT_FLOAT_EQ(data->monstersScale, 1.f);
    EXPECT_FLOAT_EQ(data->monstersHealthIncrease, 1.f);
    EXPECT_TRUE(tables.bosses.empty());
    // fixedSpeed belongs to the way creatures walk, so it is the one flag of the file that stays.
    EXPECT_TRUE(data->fixedSpeed);
    EXPECT_EQ(data->backgroundMusic, "bgm_graveyard.ogg");
    EXPECT_EQ(data->lowerPosition, 100);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->getTag(), LevelData::kChrysalisTag);
    // The warning about the chrysalis appears even though the crisalida flag itself was cleared.
    EXPECT_EQ(data->dialogs, (std::vector<std::string>{"Ready for level 1", "Beware of the chrysalis!"}));
}

TEST_F(EndlessLevelTest, RejectedLevelsAreDrawnAgainAndLeaveNothingBehind) {
    LevelFile broken = LevelFile::valid();
    broken.erase("prize");
    write(0, 0, broken);
    // With -1 stored there is nothing to borrow yet, so each attempt takes two scripted numbers,
    // stage then level. They are reduced modulo 4 and 20: 4 and 20 give lvl_0_0, 6 and 13 give
    // lvl_2_13, 1 and 45 give lvl_1_5.
    settings->setEndlessModeStage(-1);
    settings->setEndlessModeLevel(-1);
    // lvl_0_0 (refused), then lvl_2_13 (a single line), then lvl_1_5.
    Random::script({4, 20, 6, 13, 1, 45, kNoRule, kUnused, kNoHumans});
    testsupport::LogCapture log;
    ASSERT_TRUE(generate()) << error;
    EXPECT_EQ(data->stage, 1);
    EXPECT_EQ(data->level, 5);
    EXPECT_TRUE(log.hasWarning({"lvl_0_0.plist", "\"prize\""}));
    bool conga = false;
    for (const auto& line : log.lines()) conga = conga || line.message == "CONGA 3";
    EXPECT_TRUE(conga);
    // One background and the items of the level kept, nothing of the others.
    EXPECT_EQ(board()->getChildrenCount(), 1 + items.size());
    // The choice is stored until the endless level is cleared.
    UserSettings::resetForTests();
    EXPECT_EQ(UserSettings::sharedInstance()->endlessModeStage(), 1);
    EXPECT_EQ(UserSettings::sharedInstance()->endlessModeLevel(), 5);
}

TEST_F(EndlessLevelTest, GivesUpWhenEveryDrawIsRejected) {
    // The stored choice is itself a level that gets rejected, so it must not be retried forever.
    settings->setEndlessModeStage(2);
    settings->setEndlessModeLevel(13);
    std::vector<std::uint32_t> alwaysConga;
    // Two numbers for each attempt, 2 at even and 13 at odd places, so every draw gives lvl_2_13
    // again.
    for (int i = 0; i < 2 * EndlessLevel::kMaxBorrowAttempts; ++i) alwaysConga.push_back(i % 2 ? 13 : 2);
    Random::script(alwaysConga);
    testsupport::LogCapture log;
    EXPECT_FALSE(generate());
    EXPECT_NE(error.find("no level to borrow"), std::string::npos) << error;
    EXPECT_NE(error.find("lvl_2_13.plist"), std::string::npos) << error;
    EXPECT_EQ(board()->getChildrenCount(), 0u);
    EXPECT_TRUE(items.empty());
    // The rejected choice is forgotten, so the next generation draws a level instead of starting
    // from the same one.
    EXPECT_EQ(settings->endlessModeLevel(), -1);
}

TEST_F(EndlessLevelTest, FarLevelNumberStaysBounded) {
    // Uncapped, 1.05 raised to this level would leave the float range, and a draw that spends an
    // infinite budget would not end.
    settings->setCurrentEndlessMode(std::numeric_limits<int>::max());
    Random::script({kNoRule, kUnused, kNoHumans});
    ASSERT_TRUE(generate()) << error;
    EXPECT_LE(spent(1.f), EndlessLevel::kMaxBudget);
    EXPECT_GT(tables.monstersInBag, 0);
}

}  // namespace
}  // namespace leveltest
