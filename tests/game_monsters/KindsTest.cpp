// The eleven kinds: figures with the level's factors, walking and crossing
// times on two canvas widths, rising, reviving, splitting, the chrysalis,
// the humans and the registry.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "game_monsters/MonsterFixture.h"
#include "monsters/Chrysalis.h"
#include "monsters/Contortionist.h"
#include "monsters/Deformed.h"
#include "monsters/GlidingMonster.h"
#include "monsters/Skeleton.h"
#include "monsters/Zombie.h"
#include "support/LogCapture.h"

namespace monstertest {
namespace {

// Every draw returns 3; level factors: damage x2, health x1.5, size x1.5.
struct Figures {
    // The figures are what a creature must report after the level's factors, with fractions cut
    // off: a skeleton's health of 15 times 1.5 is 22.5 and is expected as 22.
    MonsterType type;
    const char* firstFrame;
    int damage, health, depthBand, reward;
    // Where a kind draws its step, the drawn 3 is already included: a man's 55 becomes 58 and a
    // contortionist's 70 becomes 73.
    float step;        // at 960 wide
    bool stepWidened;  // step x W/960
    // The zombie's value is 8 frames at the pace for a draw of 3, which is 0.05 + 3 x 0.005 =
    // 0.065 s a frame.
    float cycle;       // one walk cycle at 960 wide, seconds
    bool cycleShrunk;  // cycle x 960/W
    bool stepWalk;     // advances by jumps at the end of the cycle
    bool human;
};

// The rising zombie has no row, because it starts inside the canvas and the shared checks on the
// starting place and distance walked would not hold for it. A new kind that enters from the left
// edge needs a row here to have its figures checked.
const Figures kFigures[] = {
    {MonsterTypeZombie, "zombie1.png", 20, 15, 22, 10, 14, false, 8 * 0.065f, true, true, false},
    {MonsterTypeWerewolf, "werewolf1.png", 20, 15, 27, 15, 28, true, 0.75f, false, false, false},
    {MonsterTypeBossZombie, "bosszombie1.png", 2000, 750, 90, 100, 20, false, 3.5f, true, true, false},
    {MonsterTypeSkeleton, "skeleton1.png", 30, 22, 22, 25, 18, true, 1.4f, false, false, false},
    {MonsterTypeHuman, "mhuman1.png", 0, 0, 22, 0, 58, true, 0.9f, false, false, true},
    {MonsterTypeNurse, "nurse1.png", 30, 30, 27, 20, 13, true, 0.4f, false, false, false},
    {MonsterTypeDeformed, "deformed1.png", 30, 75, 27, 50, 15, true, 1.2f, false, false, false},
    {MonsterTypeContortionist, "contortionist2.png", 40, 30, 42, 30, 73, true, 1.9f, false, false, false},
    {MonsterTypeClown, "clown1.png", 2000, 1125, 54, 200, 10, true, 2.4f, false, false, false},
    {MonsterTypeDemon, "demon1.png", 2000, 1500, 27, 500, 10, true, 1.2f, false, false, false},
};

// Adds the level factors and the constant draws behind the table above. The tests that do not call
// setFactors run on the level's own factors, so their figures are smaller, such as a skeleton
// health of 15 instead of 22.
class KindsTest : public MonsterFixture {
  protected:
    // Must run before the spawn whose figures are checked. useCanvas leaves these three fields
    // alone, so they stay in force until the test ends.
    void setFactors() {
        level.monstersDamageIncrease = 2.f;
        level.monstersHealthIncrease = 1.5f;
        level.monstersScale = 1.5f;
    }
    // One value repeated makes the result independent of the order in which a kind takes its
    // draws. A kind that came to need more than sixteen would run past the script.
    static std::vector<std::uint32_t> threes() { return std::vector<std::uint32_t>(16, 3u); }
};

TEST_F(KindsTest, FiguresStepsAndCrossingTimesOnBothWidths) {
    std::map<MonsterType, float> crossing960;
    // The narrow canvas has to come first, since its crossing times are stored for the comparison
    // made on the wide one.
    for (float w : {960.f, 1920.f}) {
        useCanvas(w, w == 960.f ? 640.f : 1080.f);
        setFactors();
        for (const Figures& f : kFigures) {
            SCOPED_TRACE(std::string(f.firstFrame) + " at " + std::to_string(int(w)));
            script(threes());
            Monster* m = board.spawn(f.type);
            // Drops the draws this kind did not use, so that they cannot reach anything drawn
            // while it walks.
            engine::Random::clearScript();
            ASSERT_NE(m, nullptr);
            SpriteOrderZ* body = m->getSprite();
            ASSERT_EQ(body->getParent(), board.node.get());

            engine::SpriteFrame* first =
                engine::SpriteFrameCache::getInstance()->findSpriteFrame(f.firstFrame);
            EXPECT_TRUE(body->isFrameDisplayed(first));
            EXPECT_EQ(m->getDamage(), f.damage);
            EXPECT_EQ(m->getHealth(), f.health);
            EXPECT_EQ(m->getMaxHealth(), f.human ? 0 : f.health);
            EXPECT_EQ(m->getDepthBand(), f.depthBand);
            EXPECT_EQ(m->getReward(), f.reward);
            EXPECT_EQ(m->isHuman(), f.human);
            EXPECT_EQ(m->getHealthBar() != nullptr, !f.human);
            // Only the deformed kind carries a tag other than 0.
            EXPECT_EQ(m->getKindTag(), f.type == MonsterTypeDeformed ? 8 : 0);
            EXPECT_FALSE(m->isDead());
            EXPECT_FLOAT_EQ(body->getScale(), 1.5f);
            // Just off the left edge by its unscaled width, on the drawn line 100 + 3.
            EXPECT_FLOAT_EQ(body->getPositionX(), -body->getContentSize().width);
            EXPECT_FLOAT_EQ(body->getPositionY(), 103.f);
            // The draw order is the negated height, so a creature lower on the screen gets the
            // larger value and is drawn in front of those behind it.
            EXPECT_EQ(body->getLocalZOrder(), -103);

            // At 1920 a werewolf's step of 28 becomes 56 with its cycle unchanged, while a boss
            // zombie keeps its step of 20 and its cycle falls from 3.5 s to 1.75 s. Either way the
            // speed doubles with the width.
            const float step = f.stepWidened ? f.step * w / 960.f : f.step;
            const float cycle = f.cycleShrunk ? f.cycle * 960.f / w : f.cycle;
            EXPECT_FLOAT_EQ(m->getStep(), step);

            // Two and a half cycles: jumps give two steps, glides two and a half.
            const float x0 = body->getPositionX();
            // Stopping halfway through a cycle is what tells the two ways of walking apart: a
            // zombie has jumped 2 x 14 = 28, while a werewolf has glided 2.5 x 28 = 70.
            advance(2.5f * cycle);
            const float moved = body->getPositionX() - x0;
            const float expected = (f.stepWalk ? 2.f : 2.5f) * step;
            // The clock moves in whole frames, so the tolerance is the distance covered in one and
            // a half frames at 60 a second, plus a little for rounding.
            EXPECT_NEAR(moved, expected, step / cycle / 60.f * 1.5f + 0.01f);

            // Steps needed for the width times the length of one: a werewolf takes 960 / 28 x 0.75
            // = 25.7 s, and 1920 / 56 x 0.75 gives the same.
            const float crossing = w / step * cycle;
            if (w == 960.f) {
                crossing960[f.type] = crossing;
            } else if (f.type != MonsterTypeBossZombie && f.type != MonsterTypeZombie) {
                EXPECT_NEAR(crossing, crossing960[f.type], 1e-3f);
            }
            // Clears the picture off the board before the next kind walks. The board's array still
            // holds the monster until the next useCanvas, so the pointer stays valid here.
            body->removeFromParent();
        }
    }
}

TEST_F(KindsTest, EveryKindHasItsPicturesInBothSets) {
    for (const char* set : {"HD", "SD"}) {
        useCanvas(960.f, 640.f, set);
        // Starts after the canvas is ready, so warnings from loading the set are not counted
        // against the creatures.
        testsupport::LogCapture log;
        for (int t = kFirstMonsterType; t <= kLastMonsterType; ++t)
            EXPECT_NE(board.spawn(static_cast<MonsterType>(t)), nullptr) << set << " kind " << t;
        // The chrysalis is outside the numbered range and has its own creation function, so the
        // loop above does not reach it.
        EXPECT_NE(Chrysalis::createInGameboard(&board, &level, Vec2(400, 200)), nullptr) << set;
        // Lets the walks and periodic checks run for a while, so that a warning raised after
        // creation is caught as well.
        advance(3.f);
        EXPECT_EQ(log.warningCount(), 0u)
            << set << ": " << (log.lines().empty() ? "" : log.lines()[0].message);
    }
}

// The expected frame delay is (0.05 + 0.005 x draw) x 960 / width: a draw of 19 gives 0.145 s at
// 960 and 0.0725 s at 1920. On fixed-speed levels the draw has no effect and the delay is that of
// a draw of 0. The step stays 14 throughout, so only the delay carries the change of speed.
TEST_F(KindsTest, ZombiesOnWiderCanvasesStepFasterAndFixedSpeedTakesTheFastestPace) {
    struct Case {
        float width;
        bool fixedSpeed;
        std::uint32_t paceDraw;
        float frameDelay;
    } cases[] = {
        {960, false, 0, 0.05f},     {960, false, 19, 0.145f}, {960, true, 19, 0.05f},
        {1920, false, 19, 0.0725f}, {1920, true, 7, 0.025f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.width)) + (c.fixedSpeed ? " fixed" : " drawn"));
        useCanvas(c.width, 640.f);
        level.fixedSpeed = c.fixedSpeed;
        script({c.paceDraw, 0});
        auto* z = static_cast<Zombie*>(board.spawn(MonsterTypeZombie));
        ASSERT_NE(z, nullptr);
        EXPECT_NEAR(z->getWalkAnimation()->getDelayPerUnit(), c.frameDelay, 1e-6f);
        EXPECT_FLOAT_EQ(z->getStep(), 14.f);
    }
}

// In the table a draw of 3 gives the nurse a step of 13. Here the scripted 4 must leave no trace
// in the step.
TEST_F(KindsTest, NurseTakesStepTwelveOnFixedSpeedLevels) {
    level.fixedSpeed = true;
    script({4, 0});
    Monster* nurse = board.spawn(MonsterTypeNurse);
    ASSERT_NE(nurse, nullptr);
    EXPECT_FLOAT_EQ(nurse->getStep(), 12.f);
}

TEST_F(KindsTest, RisingZombieComesUpInTheSecondQuarterThenWalks) {
    for (float w : {960.f, 1920.f}) {
        useCanvas(w, 640.f);
        const auto quarter = static_cast<std::uint32_t>(w / 4);
        // These draws lie on both sides of the wrap. With a quarter of 240 they are 0, 239, 240
        // and 1685, which must land at 240, 479, 240 and 245.
        for (std::uint32_t draw : {0u, quarter - 1, quarter, 7 * quarter + 5}) {
            SCOPED_TRACE(std::to_string(int(w)) + " draw " + std::to_string(draw));
            // The first draw picks the place across the canvas. The zeros after it give the
            // fastest pace and the lowest line.
            script({draw, 0, 0});
            Monster* z = board.spawn(MonsterTypeRisingZombie);
            ASSERT_NE(z, nullptr);
            const float x = z->getSprite()->getPositionX();
            EXPECT_GE(x, w / 4);
            EXPECT_LT(x, w / 2);
            EXPECT_FLOAT_EQ(x, float(draw % quarter) + w / 4);
            EXPECT_TRUE(z->getSprite()->isFrameDisplayed(
                engine::SpriteFrameCache::getInstance()->findSpriteFrame("zombieborn1.png")));
            // The rise (11 frames of 0.15 s) ends with a jump of two steps.
            advance(1.6f);
            EXPECT_FLOAT_EQ(z->getSprite()->getPositionX(), x);
            // This is 1.7 s in all, just past the rise of 1.65 s. A walk cycle at this pace lasts
            // 8 x 0.05 = 0.4 s, or 0.2 s at 1920, so no walking jump has been added yet and the 28
            // is two steps of 14 from the rise alone.
            advance(0.1f);
            EXPECT_FLOAT_EQ(z->getSprite()->getPositionX(), x + 28.f);
            z->getSprite()->removeFromParent();
        }
    }
}

// The whole cycle is 1.9 s, of which 1.1 s is movement, leaving 0.8 s for unfolding and folding.
// The three samples, at 0.35 s, 1.55 s and 1.85 s, all fall within the first cycle: before the
// move, after it, and near the end of the folding.
TEST_F(KindsTest, ContortionistMovesOnlyWhileItsMovePlays) {
    script({0, 0});
    auto* c = static_cast<Contortionist*>(board.spawn(MonsterTypeContortionist));
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->getMoveDuration(), 1.1f);
    const float x0 = c->getSprite()->getPositionX();
    advance(0.35f);  // unfolding
    EXPECT_FLOAT_EQ(c->getSprite()->getPositionX(), x0);
    advance(1.2f);  // moved the whole step, now folding
    const float folded = c->getSprite()->getPositionX();
    // With a draw of 0 the step is 70, against 73 in the table.
    EXPECT_NEAR(folded, x0 + 70.f, 0.01f);
    advance(0.3f);
    EXPECT_FLOAT_EQ(c->getSprite()->getPositionX(), folded);
}

TEST_F(KindsTest, SkeletonGetsUpOnceOnOrdinaryLevelsAndAlwaysOnTimerLevels) {
    for (bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "timer level" : "ordinary level");
        useCanvas(960.f, 640.f);
        // A negative time stands for a level without a timer. It must be set before the spawn,
        // because the step differs as well: 15 ordinarily and 40 on a timer level.
        level.timerModeTime = timed ? 60.f : -1.f;
        script({0, 0});
        auto* s = static_cast<Skeleton*>(board.spawn(MonsterTypeSkeleton));
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->getStep(), timed ? 40.f : 15.f);
        // useCanvas does not empty this list, so the kill from the ordinary round would otherwise
        // be counted in the timer round.
        board.killed.clear();
        for (int death = 1; death <= 3; ++death) {
            SCOPED_TRACE("death " + std::to_string(death));
            s->hurt(100, Vec2(10, 10));
            // On the ordinary level the second death is final and ends the loop. On the timer
            // level all three deaths must be followed by a rise.
            const bool revives = timed || death == 1;
            if (!revives) {
                ASSERT_EQ(board.killed.size(), 1u);
                // The comparison uses only the pointer. The list of killed creatures still owns
                // the skeleton, so it has not been freed.
                EXPECT_FALSE(board.holds(s));
                break;
            }
            EXPECT_TRUE(s->isDead());
            // A death that will be undone is not reported to the board, which goes on holding the
            // creature.
            EXPECT_TRUE(board.killed.empty());
            EXPECT_TRUE(board.holds(s));
            // It lies still: death 0.5 s, 2 s on the ground, rise 0.4 s.
            const float x = s->getSprite()->getPositionX();
            // The three phases add up to 2.9 s, so the skeleton is still down at 2.8 s and must be
            // up at 2.95 s.
            advance(2.8f);
            EXPECT_TRUE(s->isDead());
            EXPECT_FLOAT_EQ(s->getSprite()->getPositionX(), x);
            advance(0.15f);
            EXPECT_FALSE(s->isDead());
            // It returns with full health, not with what the fatal hit left.
            EXPECT_EQ(s->getHealth(), 15);
            advance(1.f);
            EXPECT_GT(s->getSprite()->getPositionX(), x);
        }
    }
}

TEST_F(KindsTest, DeformedSplitsOnceIntoTwoHalfSizeHalvesAtFullHealth) {
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "during a freeze" : "walking");
        useCanvas(960.f, 640.f);
        board.frozen = false;
        board.splits = 0;
        board.killed.clear();
        level.monstersScale = 1.f;
        script({0, 50});
        auto* d = static_cast<Deformed*>(board.spawn(MonsterTypeDeformed));
        ASSERT_NE(d, nullptr);
        // Marks the original as a boss so that the check on the twin below can show that the mark
        // is not passed on.
        d->setBoss(true);
        advance(1.f);
        // The freeze begins after a second of walking and before the hits, so the split itself
        // happens under it.
        board.frozen = frozen;
        SpriteOrderZ* body = d->getSprite();
        const Vec2 at = body->getPosition();
        const float w = body->getContentSize().width;

        d->hurt(30, Vec2(10, 10));
        EXPECT_EQ(d->getHealth(), 20);
        // Replaces the script, so the draws made by the split start from known values.
        script({0, 0});
        d->hurt(20, Vec2(10, 10));  // the killing hit splits instead
        ASSERT_EQ(board.monsters.size(), 2u);
        // The twin arrives through addMonsterToArray and is therefore second, while the original
        // keeps its place at index 0.
        auto* twin = static_cast<Deformed*>(board.monsters[1].get());
        EXPECT_EQ(d->getTwin(), twin);
        EXPECT_EQ(board.splits, 1);
        EXPECT_TRUE(board.killed.empty());
        EXPECT_FALSE(d->isDead());
        // Each half has the full 50 again, not a share of it. Damage is halved in whole numbers,
        // so 15 becomes 7.
        EXPECT_EQ(d->getHealth(), 50);
        EXPECT_EQ(twin->getHealth(), 50);
        EXPECT_EQ(d->getDamage(), 7);
        EXPECT_EQ(twin->getDamage(), 7);
        EXPECT_EQ(d->getSplitsLeft(), 0);
        EXPECT_EQ(twin->getSplitsLeft(), 0);
        EXPECT_FALSE(twin->isBoss());
        EXPECT_FALSE(d->getHealthBar()->isVisible());
        // One unit lower gives the twin the larger draw order, so it is drawn in front of the
        // original.
        EXPECT_FLOAT_EQ(twin->getSprite()->getPositionY(), at.y - 1.f);
        EXPECT_EQ(twin->getSprite()->getLocalZOrder(), -int(at.y - 1.f));

        advance(0.2f);
        EXPECT_FLOAT_EQ(body->getScale(), 0.5f);
        // The distance walked during the 0.2 s of shrinking, taken from the creature's own step
        // and cycle so that it holds whatever step was drawn.
        const float glide = 0.2f * d->getStep() / d->getWalkCycleDuration();
        EXPECT_NEAR(body->getPositionX(), at.x - w / 4 + glide, 0.6f);
        // A twin born during a freeze stays at full size on the spot of the split. The original's
        // shrinking and gliding are expected in both rounds.
        if (frozen) {
            EXPECT_FLOAT_EQ(twin->getSprite()->getScale(), 1.f);
            EXPECT_FLOAT_EQ(twin->getSprite()->getPositionX(), at.x);
        } else {
            EXPECT_FLOAT_EQ(twin->getSprite()->getScale(), 0.5f);
            EXPECT_GT(twin->getSprite()->getPositionX(), at.x + w / 2);
        }

        // Each half now dies for good.
        d->hurt(50, Vec2(10, 10));
        // The hit equals the health exactly, and with no splits left it kills. Both halves are
        // then reported and dropped, while the split count stays at 1.
        twin->hurt(50, Vec2(10, 10));
        EXPECT_EQ(board.killed.size(), 2u);
        EXPECT_EQ(board.splits, 1);
        EXPECT_TRUE(board.monsters.empty());
    }
}

TEST_F(KindsTest, ChrysalisHangsStillWhereItsItemStandsAndDiesOfAnyHit) {
    level.monstersScale = 1.5f;
    Chrysalis* c = Chrysalis::createInGameboard(&board, &level, Vec2(412, 250));
    ASSERT_NE(c, nullptr);
    // The chrysalis is not made through spawn, so the test hands it to the board's array itself,
    // which also keeps it alive.
    board.monsters.emplace_back(c);
    board.runeSprite = engine::Sprite::createWithSpriteFrameName("crisalida1.png");
    // Puts the rune's centre exactly at the creature's feet, half its scaled width to the right of
    // its position, where an ordinary monster would be protected.
    board.runeSprite->setPosition(Vec2(412 + c->getSprite()->getBoundingBox().size.width / 2, 250));
    EXPECT_TRUE(c->isHuman());
    EXPECT_EQ(c->getMaxHealth(), 0);
    EXPECT_EQ(c->getHealthBar(), nullptr);
    EXPECT_EQ(c->getDamage(), 0);
    EXPECT_EQ(c->getReward(), 0);
    EXPECT_EQ(c->getDepthBand(), 34);
    EXPECT_FLOAT_EQ(c->getSprite()->getScale(), 1.5f);
    advance(10.f);
    EXPECT_EQ(c->getSprite()->getPosition(), Vec2(412, 250));
    EXPECT_FALSE(c->isRuneProtected());
    EXPECT_TRUE(board.escaped.empty());

    c->hurt(0, Vec2(10, 10));
    EXPECT_FALSE(c->isDead());
    // The smallest damage kills, even without a hit point, because there is no health to wear
    // down.
    c->hurt(1, Vec2(0, 0));
    EXPECT_TRUE(c->isDead());
    ASSERT_EQ(board.killed.size(), 1u);
    EXPECT_TRUE(board.killed[0]->isHuman());
}

// The first draw picks the figure: 1 and 7 give the man, 2 the woman. The zeros that follow leave
// the steps at their smallest, 55 and 75.
TEST_F(KindsTest, HumansAreAManOrAWomanByTheCoinAndCostNothing) {
    struct Case {
        std::uint32_t coin;
        const char* frame;
        float step;
        float cycle;
    } cases[] = {{1, "mhuman1.png", 55, 0.9f}, {2, "fhuman1.png", 75, 1.0f}, {7, "mhuman1.png", 55, 0.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        script({c.coin, 0, 0});
        auto* h = static_cast<GlidingMonster*>(board.spawn(MonsterTypeHuman));
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(h->getSprite()->isFrameDisplayed(
            engine::SpriteFrameCache::getInstance()->findSpriteFrame(c.frame)));
        EXPECT_FLOAT_EQ(h->getStep(), c.step);
        EXPECT_NEAR(h->getWalkCycleDuration(), c.cycle, 1e-5f);
        EXPECT_EQ(h->getDamage(), 0);
        EXPECT_EQ(h->getHealthBar(), nullptr);
    }
    // Innocent hits: nothing for 0, death for anything else; never protected by the rune.
    Monster* h = board.monsters[0].get();
    board.runeSprite = engine::Sprite::createWithSpriteFrameName("crisalida1.png");
    // Enlarged so that the feet lie well inside the rune's radius although it is centred on the
    // sprite's position.
    board.runeSprite->setScale(20.f);
    board.runeSprite->setPosition(h->getSprite()->getPosition());
    // Longer than the half second between periodic checks, so at least one has had the chance to
    // apply the rune.
    advance(0.6f);
    EXPECT_FALSE(h->isRuneProtected());
    h->hurt(0, Vec2(10, 10));
    EXPECT_FALSE(h->isDead());
    h->hurt(3, Vec2(10, 10));
    EXPECT_TRUE(h->isDead());
    ASSERT_EQ(board.killed.size(), 1u);
}

TEST_F(KindsTest, UnknownNumbersAndMissingPicturesCreateNothing) {
    {
        testsupport::LogCapture log;
        // 0 and 12 are the numbers just outside the eleven kinds. Each refusal must log exactly
        // one warning.
        for (int t : {0, 12, -1, 99}) EXPECT_EQ(board.spawn(static_cast<MonsterType>(t)), nullptr) << t;
        EXPECT_EQ(log.warningCount(), 4u);
        EXPECT_TRUE(log.hasWarning({"12", "no kind"}));
    }
    {
        // A missing later walk frame must prevent creation just as a missing first picture does.
        // The next test's useCanvas reloads the frames removed here.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("werewolf3.png");
        engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("demon1.png");
        testsupport::LogCapture log;
        // A refused creature must leave nothing behind on the board, such as a body or a health
        // bar.
        const std::size_t before = board.node->getChildrenCount();
        EXPECT_EQ(board.spawn(MonsterTypeWerewolf), nullptr);
        EXPECT_EQ(board.spawn(MonsterTypeDemon), nullptr);
        EXPECT_EQ(board.node->getChildrenCount(), before);
        EXPECT_TRUE(log.hasWarning({"werewolf3.png"}));
        EXPECT_TRUE(log.hasWarning({"demon1.png"}));
    }
    {
        // With an empty catalogue there are no figures to build from. The zombie's pictures are
        // still loaded, so its refusal comes from the catalogue alone.
        board.catalogue = CreatureCatalogue();
        testsupport::LogCapture log;
        EXPECT_EQ(board.spawn(MonsterTypeZombie), nullptr);
        EXPECT_EQ(Chrysalis::createInGameboard(&board, &level, Vec2(1, 1)), nullptr);
        EXPECT_TRUE(log.hasWarning({"Zombie"}));
    }
}

}  // namespace
}  // namespace monstertest
