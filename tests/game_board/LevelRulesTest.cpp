// The level's rules on the virtual clock, without a scene: the bag, the
// schedule, the timer, escapes and kills, and the end conditions.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "board/LevelRules.h"
#include "engine/base/Random.h"

namespace {

// One tick of the virtual clock, so 60 steps make about one second. The sum of many 1/60 floats is
// not exact, so tests near a deadline stay a frame or two clear of it or loop until the event
// shows.
constexpr float kFrame = 1.f / 60.f;

// Collects a level through chained calls, then turns it into running rules. Everything put into
// data has to be there before start(), which builds the tables from it.
struct Level {
    LevelData data;
    // Kept as a member so that the tables live as long as the Level, like the data handed over
    // beside them.
    SpawnTables tables;

    Level() {
        data.minTimeBetweenMonsters = 500;
        // The upper bound is one past the longest pause, so 500 and 1001 give pauses of 500 to
        // 1000 ms.
        data.maxTimeBetweenMonsters = 1001;
    }
    Level& entry(MonsterType type, int count) {
        data.monstersType.push_back({type, count});
        return *this;
    }
    // The delay is in seconds from the start. The place in the list is the index that a
    // SendScheduled decision carries.
    Level& scheduled(MonsterType type, float delay) {
        data.bossesType.push_back({type, 200.f, delay});
        return *this;
    }
    LevelRules start(int health = 100) {
        tables = SpawnTables::fromLevel(data);
        LevelRules rules;
        rules.start(data, tables, health);
        return rules;
    }
};

// Steps frames until an End decision or the frame budget runs out; sends every
// random creature it is asked for and records the kinds.
struct Play {
    std::vector<MonsterType> sent;
    std::vector<int> scheduledSent;
    bool ended = false;
    LevelOutcome outcome = LevelOutcomeWon;
    int statusChanges = 0;

    // Plays the part of the board: it answers what the rules ask for and writes it down. The ended
    // flag is looked at between frames, so the rest of a frame's decisions are still handled after
    // an End, and later calls do nothing.
    void frames(LevelRules& rules, int n) {
        for (int i = 0; i < n && !ended; ++i)
            for (const LevelRules::Decision& d : rules.step(kFrame)) {
                // Each request is answered with one draw, in order, so sent.back() is the last
                // creature that left the bag.
                if (d.kind == LevelRules::Decision::SendRandom) sent.push_back(rules.drawFromBag());
                if (d.kind == LevelRules::Decision::SendScheduled) {
                    scheduledSent.push_back(d.index);
                    // True reports that the creature was really made, so the level now waits for
                    // it to be finished.
                    rules.scheduledSent(true);
                }
                if (d.kind == LevelRules::Decision::StatusChanged) ++statusChanges;
                if (d.kind == LevelRules::Decision::End) {
                    ended = true;
                    outcome = d.outcome;
                }
            }
    }
};

class LevelRulesTest : public ::testing::Test {
  protected:
    // A fixed seed makes the draws and pauses the same on each run.
    void SetUp() override { engine::Random::seed(7); }
    // Scripted numbers would otherwise be handed out in the next test.
    void TearDown() override { engine::Random::clearScript(); }
};

TEST_F(LevelRulesTest, TheBagSendsEveryCountedMonsterOnceAndHoldsBackTheHumansLeft) {
    Level level;
    level.entry(MonsterTypeZombie, 4).entry(MonsterTypeHuman, 3).entry(MonsterTypeNurse, 2);
    LevelRules rules = level.start();
    EXPECT_EQ(rules.monstersInBag(), 9);
    // Humans are in the bag but not in the count to spawn: 4 zombies and 2 nurses make 6 of the 9.
    EXPECT_EQ(rules.monstersToSpawn(), 6);

    Play run;
    // A minute is ample: nine creatures with pauses of at most 1 s are out in under ten seconds.
    run.frames(rules, 60 * 60);
    std::map<MonsterType, int> counts;
    for (MonsterType t : run.sent) ++counts[t];
    EXPECT_EQ(counts[MonsterTypeZombie], 4);
    EXPECT_EQ(counts[MonsterTypeNurse], 2);
    // Only an upper bound holds, because humans still in the bag when the last ordinary monster
    // leaves are never sent.
    EXPECT_LE(counts[MonsterTypeHuman], 3);
    // Spawning stops with the last ordinary monster: nothing comes after it.
    ASSERT_FALSE(run.sent.empty());
    EXPECT_NE(run.sent.back(), MonsterTypeHuman);
    EXPECT_EQ(rules.monstersSpawned(), 6);
    EXPECT_FALSE(run.ended) << "the sent monsters are still on the board";

    // Six kills answer the six spawns, and at 10 each they earn 60. The win is then found by the
    // next step.
    for (int i = 0; i < 6; ++i) rules.creatureKilled(false, false, 10);
    run.frames(rules, 1);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.outcome, LevelOutcomeWon);
    EXPECT_EQ(rules.moneyEarned(), 60);
    EXPECT_EQ(rules.monstersKilled(), 6);
}

TEST_F(LevelRulesTest, PausesAreWholeMillisecondsFromTheMinimumToTheMaximumInclusive) {
    Level level;
    level.entry(MonsterTypeZombie, 100);
    level.data.minTimeBetweenMonsters = 500;
    level.data.maxTimeBetweenMonsters = 503;  // the file said 502
    LevelRules rules = level.start();
    rules.step(kFrame);  // the first monster leaves at once
    rules.drawFromBag();
    for (std::uint32_t r : {0u, 1u, 2u, 3u}) {
        // The next random number is fixed to r, so the pause drawn from it can be worked out.
        engine::Random::script({r});
        // A step of no length draws the pause without using any of it up, so the full value can be
        // read.
        rules.step(0.f);
        // The range 500 to 503 has three values: r = 2 gives 0.502 s, and r = 3 wraps round to
        // 0.500 s.
        EXPECT_FLOAT_EQ(rules.nextSpawnDelay(), (500 + r % 3) / 1000.f) << r;
        // Run the pause out so the next one is drawn.
        while (rules.nextSpawnDelay() != -1.f) rules.step(0.001f);
        rules.drawFromBag();
    }
}

TEST_F(LevelRulesTest, EndConditions) {
    struct Case {
        const char* what;
        bool boss, timed;
        int health, escapedDamage;
        bool humanKilled, allFinished;
        bool ended;
        // Compared only when ended is true; the play-on row just has to fill it.
        LevelOutcome outcome;
    };
    const Case cases[] = {
        {"death beats a win in the same frame", false, false, 100, 100, false, true, true,
         LevelOutcomePlayerDied},
        {"a human killed loses", false, false, 100, 0, true, false, true, LevelOutcomeHumanKilled},
        {"all monsters finished wins", false, false, 100, 10, false, true, true, LevelOutcomeWon},
        {"health left and monsters walking: play on", false, false, 100, 10, false, false, false,
         LevelOutcomeWon},
        {"timed level reaching its count wins", false, true, 100, 0, false, true, true, LevelOutcomeWon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        level.entry(MonsterTypeZombie, 2);
        if (c.timed) level.data.timerModeTime = 60.f;
        LevelRules rules = level.start(c.health);
        Play run;
        // The first monster leaves on this frame. The loop after it steps until both zombies are
        // out, so the callbacks below concern creatures that exist.
        run.frames(rules, 1);
        while (rules.monstersSpawned() < rules.monstersToSpawn()) run.frames(rules, 1);
        // An escape takes health and also counts as one finished monster.
        if (c.escapedDamage) rules.creatureEscaped(false, false, c.escapedDamage);
        if (c.humanKilled) rules.creatureKilled(true, false, 0);
        if (c.allFinished) rules.creatureKilled(false, false, 10);
        // The second kill is needed only without an escape: escape plus kill, or kill plus kill,
        // both finish the two zombies.
        if (c.allFinished && !c.escapedDamage) rules.creatureKilled(false, false, 10);
        // The callbacks only change the counts; the end is decided in step(), so one more frame
        // has to run. That is how a death and a win can meet in the same frame.
        run.frames(rules, 1);
        EXPECT_EQ(run.ended, c.ended);
        if (c.ended) {
            EXPECT_EQ(run.outcome, c.outcome);
        }
    }
}

// Humans are not counted among the monsters to spawn, so nothing is left to wait for and no
// creature is sent.
TEST_F(LevelRulesTest, ALevelOfOnlyHumansIsWonOnTheFirstFrame) {
    Level level;
    level.entry(MonsterTypeHuman, 5);
    LevelRules rules = level.start();
    Play run;
    run.frames(rules, 1);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.outcome, LevelOutcomeWon);
    EXPECT_TRUE(run.sent.empty());
}

TEST_F(LevelRulesTest, ATimedLevelIsWonWhenTheTimeRunsOutWithMonstersStillWalking) {
    Level level;
    level.entry(MonsterTypeZombie, 1).entry(MonsterTypeNurse, 1);
    level.data.timerModeTime = 3.f;
    LevelRules rules = level.start();
    EXPECT_EQ(rules.timeLeftShown(), 3);
    Play run;
    // Two of the three seconds pass, which leaves the timer running while monsters go on spawning.
    run.frames(rules, 60 * 2);
    EXPECT_FALSE(run.ended);
    // The level lists one zombie and one nurse, so a third creature shows that a timed level does
    // not empty the bag.
    EXPECT_GT(run.sent.size(), 2u) << "weights are never used up";
    // An escape hurts but does not end a healthy run.
    rules.creatureEscaped(false, false, 10);
    // 120 + 61 frames is one more than the 180 in three seconds, to cover rounding in the summed
    // time.
    run.frames(rules, 61);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.outcome, LevelOutcomeWon);
    EXPECT_EQ(rules.timeLeftShown(), 0);
    // As many as the steps of the shown time from 3 down to 0, and not one for each of the 181
    // frames.
    EXPECT_EQ(run.statusChanges, 3);
}

TEST_F(LevelRulesTest, TheScheduleSendsOnePerFrameAndOrdinaryMonstersKeepComingUntilTheBossesAreDone) {
    Level level;
    level.data.bossMode = true;
    level.entry(MonsterTypeZombie, 1);
    level.scheduled(MonsterTypeBossZombie, 1.f)
        .scheduled(MonsterTypeClown, 1.f)
        .scheduled(MonsterTypeDemon, 2.f);
    LevelRules rules = level.start();
    Play run;
    // 58 frames are about 0.97 s, just short of the first delay. The loop below then finds the
    // exact frame, whatever the rounding.
    run.frames(rules, 58);
    EXPECT_TRUE(run.scheduledSent.empty());
    while (run.scheduledSent.empty()) run.frames(rules, 1);
    EXPECT_EQ(run.scheduledSent, (std::vector<int>{0}));
    run.frames(rules, 1);
    EXPECT_EQ(run.scheduledSent, (std::vector<int>{0, 1})) << "equal delays: consecutive frames";
    // Another second carries the clock past 2 s, when the third entry is due.
    run.frames(rules, 60);
    EXPECT_EQ(run.scheduledSent, (std::vector<int>{0, 1, 2}));

    for (int i = 0; i < 3; ++i) rules.creatureKilled(false, true, 100);
    const std::size_t sentWhileBosses = run.sent.size();
    // The bag lists a single zombie, so more than one sent shows that spawning goes on while
    // bosses remain.
    EXPECT_GT(sentWhileBosses, 1u);
    run.frames(rules, 1);
    EXPECT_FALSE(run.ended) << "the ordinary monsters on the board must be finished too";
    // Two seconds are longer than the longest pause of 1 s, so a spawn still pending would show up
    // here.
    run.frames(rules, 120);
    EXPECT_EQ(run.sent.size(), sentWhileBosses) << "no more random spawns once the bosses are finished";
    while (rules.monstersFinished() < rules.monstersSpawned()) rules.creatureKilled(false, false, 10);
    run.frames(rules, 1);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.outcome, LevelOutcomeWon);
}

TEST_F(LevelRulesTest, AScheduledKindThatMakesNothingCountsAsFinished) {
    Level level;
    level.data.bossMode = true;
    // A delay of 0 makes the entry due on the very first step.
    level.scheduled(static_cast<MonsterType>(42), 0.f);
    LevelRules rules = level.start();
    ASSERT_EQ(rules.step(kFrame).front().kind, LevelRules::Decision::SendScheduled);
    // False says that no creature was made. No kill or escape can ever come for it, so it has to
    // count as finished or the level would never end.
    rules.scheduledSent(false);
    const std::vector<LevelRules::Decision> next = rules.step(kFrame);
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next.front().kind, LevelRules::Decision::End);
    EXPECT_EQ(next.front().outcome, LevelOutcomeWon);
}

TEST_F(LevelRulesTest, HumansWhoEscapeCostNothingAndASplitWaitsForOneMore) {
    Level level;
    level.entry(MonsterTypeDeformed, 1);
    LevelRules rules = level.start();
    Play run;
    run.frames(rules, 1);
    // The first flag marks a human: the escape neither takes health nor counts towards the
    // finished monsters.
    rules.creatureEscaped(true, false, 0);
    EXPECT_EQ(rules.playerHealth(), 100);
    EXPECT_EQ(rules.monstersFinished(), 0);
    // One monster becomes two to finish, so the first kill below leaves the level running and the
    // second ends it.
    rules.creatureSplit();
    rules.creatureKilled(false, false, 50);
    run.frames(rules, 1);
    EXPECT_FALSE(run.ended);
    rules.creatureKilled(false, false, 50);
    run.frames(rules, 1);
    EXPECT_TRUE(run.ended);
    // A huge hit leaves the health negative, never wrapped round.
    rules.creatureEscaped(false, false, 2147483647);
    // From 100 the hit leads to -2147483547, which still fits in an int.
    EXPECT_LT(rules.playerHealth(), 0);
}

TEST_F(LevelRulesTest, StarsForTheHealthLeft) {
    struct Case {
        int health, stars;
    };
    // The cases sit on both sides of each limit: three stars need full health, two need more than
    // 75 of 100, one needs more than 50.
    for (const Case& c :
         {Case{100, 3}, Case{99, 2}, Case{76, 2}, Case{75, 1}, Case{51, 1}, Case{50, 0}, Case{1, 0}})
        EXPECT_EQ(LevelRules::starsFor(c.health, 100), c.stars) << c.health;
}

}  // namespace
