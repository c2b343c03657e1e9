// Spawn tables of a normal level: the bag, the fighters, the schedule and the timer.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "level/LevelData.h"
#include "level/SpawnTables.h"
#include "support/LogCapture.h"

namespace leveltest {
namespace {

// Each case writes a level file, loads it through LevelData and checks what SpawnTables::fromLevel
// makes of it, so a failure can come from the loading as well as from the tables.
class SpawnTablesTest : public LevelFixture {
  protected:
    // Every call uses stage 0, level 3, so a second call in one test overwrites the file and loads
    // it into the same LevelData. The check is an EXPECT because gtest's ASSERT macros cannot be
    // used in a function that returns a value.
    SpawnTables tablesOf(const LevelFile& file) {
        write(0, 3, file);
        std::string error;
        EXPECT_TRUE(data->loadLevel(0, 3, board(), items, "en", &error)) << error;
        return SpawnTables::fromLevel(*data);
    }

    engine::RefPtr<LevelData> data = LevelData::create();
};

TEST_F(SpawnTablesTest, HumansFillTheBagButAreNotFought) {
    SpawnTables tables = tablesOf(LevelFile::valid());  // (1, 10) and (6, 3)
    EXPECT_EQ(tables.monstersInBag, 13);
    // The 3 of type 6 count towards the bag but not towards the monsters to spawn: 13 - 3 = 10.
    EXPECT_EQ(tables.monstersToSpawn, 10);
    ASSERT_EQ(tables.monsterPossibilities.size(), 2u);
    EXPECT_EQ(tables.monsterPossibilities[0].type, MonsterTypeRisingZombie);
    EXPECT_EQ(tables.monsterPossibilities[0].count, 10);
    EXPECT_TRUE(tables.bosses.empty());
    EXPECT_EQ(tables.bossesTotal, 0);
    EXPECT_FALSE(tables.endlessHumans);
    // A level without "timerModeTime" has -1 here.
    EXPECT_FLOAT_EQ(tables.timeLeft, -1.f);

    // Fractions are dropped entry by entry.
    LevelFile file = LevelFile::valid();
    // 1.5, 1.5 and 0.9 become 1, 1 and 0, so the bag holds 2. Cutting only the sum, 3.9, would
    // give 3.
    file.set("monstersType", LevelFile::monsters({{2, 1.5}, {3, 1.5}, {6, 0.9}}));
    tables = tablesOf(file);
    EXPECT_EQ(tables.monstersInBag, 2);
    EXPECT_EQ(tables.monstersToSpawn, 2);
}

TEST_F(SpawnTablesTest, TimedLevelStartsWithItsTime) {
    LevelFile file = LevelFile::valid();
    file.set("timerModeTime", PlistValue::makeReal(90.75));
    SpawnTables tables = tablesOf(file);
    EXPECT_FLOAT_EQ(tables.timeLeft, 90.75f);
    // The shown time is cut, not rounded: 90.75 shows as 90.
    EXPECT_EQ(tables.timeLeftShown, 90);
}

TEST_F(SpawnTablesTest, BossScheduleKeepsItsOrderAndUnknownKinds) {
    LevelFile file = LevelFile::valid();
    file.set("bossMode", PlistValue::makeBool(true));
    PlistValue schedule = PlistValue::makeArray();
    schedule.push(LevelFile::scheduled(4, 200, 3000));
    // Type 99 matches no kind, yet its entry stays as MonsterTypeNone. It shares its delay with
    // the entry before it, so the case also covers the order of equal delays.
    schedule.push(LevelFile::scheduled(99, 210, 3000));
    schedule.push(LevelFile::scheduled(10, 220, 9000));
    file.set("bossesType", schedule);
    testsupport::LogCapture log;
    SpawnTables tables = tablesOf(file);
    ASSERT_EQ(tables.bossesTotal, 3);
    EXPECT_EQ(tables.bosses[0].type, MonsterTypeBossZombie);
    EXPECT_EQ(tables.bosses[1].type, MonsterTypeNone);
    EXPECT_EQ(tables.bosses[2].type, MonsterTypeClown);
    EXPECT_FLOAT_EQ(tables.bosses[1].delay, 3.f);
    // Delays are converted one by one and not added up: the third is 9 seconds, not 3 + 3 + 9.
    EXPECT_FLOAT_EQ(tables.bosses[2].delay, 9.f);
    EXPECT_FLOAT_EQ(tables.bosses[2].positionY, 220.f);
}

}  // namespace
}  // namespace leveltest
