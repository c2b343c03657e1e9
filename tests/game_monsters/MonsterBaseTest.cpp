// The shared reactions: hits and their feedback, the health bar, the right
// edge, the rune, removal, the ending's freeze of the picture and the
// spawn-height draw.
#include <gtest/gtest.h>

#include "game_monsters/MonsterFixture.h"
#include "support/LogCapture.h"

namespace monstertest {
namespace {

// Places a creature at a chosen spot and lets only its reactions run. Periodic checks come every
// half second, which is why many tests below look just before and just after 0.5 s.
class MonsterBaseTest : public MonsterFixture {
  protected:
    // A werewolf (health 10, depth band 18) standing still at x, with its
    // periodic check running.
    Monster* standingWerewolf(float x = 300.f) {
        script({0, 100});
        Monster* m = board.spawn(MonsterTypeWerewolf);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and callers must test for null.
        EXPECT_NE(m, nullptr);
        if (!m) return nullptr;
        m->getSprite()->stopAllActions();
        m->getSprite()->setPositionX(x);
        // Comes after the move, so the half second to the first check is counted from here with x
        // already in place.
        m->startSchedules();
        return m;
    }
    std::size_t boardChildren() const { return board.node->getChildrenCount(); }
    static bool hurtLook(Monster* m) { return m->getSprite()->programFile() == Monster::kHurtShader; }
};

// A splash needs a wound that does not kill and a hit point with at least one positive coordinate:
// (-5, 20) splashes, while (0, 0) and (-5, -5) do not. Health is not held at zero, so 25 damage to
// 10 health leaves -15.
TEST_F(MonsterBaseTest, HitsChangeHealthBarBloodAndFlashAsTheRulesSay) {
    struct Case {
        const char* name;
        int damage;
        Vec2 hitPoint;
        bool onRune;
        int health;
        bool bar, splash, flash, dead;
    } cases[] = {
        {"no damage", 0, {10, 10}, false, 10, false, false, false, false},
        {"on the rune", 5, {10, 10}, true, 10, false, false, false, false},
        {"a wound", 4, {10, 10}, false, 6, true, true, true, false},
        {"no hit point", 4, {0, 0}, false, 6, true, false, true, false},
        {"hit point left of the screen", 4, {-5, 20}, false, 6, true, true, true, false},
        {"hit point below the screen", 4, {20, -5}, false, 6, true, true, true, false},
        {"hit point with both negative", 4, {-5, -5}, false, 6, true, false, true, false},
        {"exactly its health", 10, {10, 10}, false, 0, true, false, false, true},
        {"overkill", 25, {10, 10}, false, -15, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useCanvas(960.f, 640.f);
        board.killed.clear();
        Monster* m = standingWerewolf();
        ASSERT_NE(m, nullptr);
        if (c.onRune) {
            board.runeSprite = engine::Sprite::createWithSpriteFrameName("crisalida1.png");
            // The rune protects by the feet, so its centre goes half the body's width to the right
            // of the sprite's position.
            board.runeSprite->setPosition(Vec2(300.f + m->getSprite()->getBoundingBox().size.width / 2,
                                               m->getSprite()->getPositionY()));
            // Protection is set by the periodic check, not by placing the rune, so the hit has to
            // wait for it.
            advance(0.5f);
            ASSERT_TRUE(m->isRuneProtected());
        }
        // Counted just before the hit, so a difference of one can only be the splash.
        const std::size_t children = boardChildren();
        m->hurt(c.damage, c.hitPoint);
        EXPECT_EQ(m->getHealth(), c.health);
        EXPECT_EQ(m->getHealthBar()->isVisible(), c.bar);
        EXPECT_EQ(m->getHealthBarBackground()->isVisible(), c.bar);
        EXPECT_EQ(boardChildren(), children + (c.splash ? 1 : 0));
        // The flash is looked for one frame after the hit, well within its tenth of a second.
        step(1);
        EXPECT_EQ(hurtLook(m), c.flash);
        EXPECT_EQ(m->isDead(), c.dead);
        EXPECT_EQ(board.killed.size(), c.dead ? 1u : 0u);
        if (c.dead) {
            // The bar runs empty, never below.
            advance(0.25f);
            EXPECT_FLOAT_EQ(m->getHealthBar()->getScaleX(), 0.f);
        }
        // The flash lasts 0.1 s, the splash its ten frames.
        advance(0.5f);
        EXPECT_FALSE(hurtLook(m));
        EXPECT_EQ(boardChildren(), children);
        // useCanvas keeps the rune, which would otherwise protect the creature in the next case.
        board.runeSprite = nullptr;
    }
}

TEST_F(MonsterBaseTest, BarShrinksToTheHealthLeftAndHides1Point2SecondsAfterTheLastHit) {
    Monster* m = standingWerewolf();
    ASSERT_NE(m, nullptr);
    // A full bar is as wide as the unscaled body, and the health left is shown as a fraction of
    // this scale.
    const float full = m->getHealthBarScale();
    EXPECT_FLOAT_EQ(full, m->getSprite()->getContentSize().width / m->getHealthBar()->getContentSize().width);
    EXPECT_FALSE(m->getHealthBar()->isVisible());
    m->hurt(3, Vec2(10, 10));
    advance(0.5f);
    m->hurt(3, Vec2(10, 10));
    advance(0.25f);
    // Two hits of 3 leave 4 of 10, hence 0.4. The quarter second gives the bar time to shrink to
    // its new length.
    EXPECT_FLOAT_EQ(m->getHealthBar()->getScaleX(), 0.4f * full);
    // This is 1.65 s after the first hit, so a bar that is still visible shows that the second hit
    // restarted the countdown.
    advance(0.9f);  // 1.15 s after the second hit
    EXPECT_TRUE(m->getHealthBar()->isVisible());
    EXPECT_TRUE(m->getHealthBarBackground()->isVisible());
    advance(0.1f);
    EXPECT_FALSE(m->getHealthBar()->isVisible());
    EXPECT_FALSE(m->getHealthBarBackground()->isVisible());
}

// The edge itself still counts as on the screen: at 960 nothing happens, at 961 the creature
// escapes at the first check.
TEST_F(MonsterBaseTest, LeavesTheScreenOnlyOncePastTheRightEdge) {
    for (float x : {960.f, 961.f}) {
        SCOPED_TRACE(x);
        useCanvas(960.f, 640.f);
        board.escaped.clear();
        Monster* m = standingWerewolf(x);
        ASSERT_NE(m, nullptr);
        advance(0.45f);
        EXPECT_TRUE(board.escaped.empty());
        advance(0.1f);
        EXPECT_EQ(board.escaped.size(), x > 960.f ? 1u : 0u);
        if (x > 960.f) {
            // Taken out 60.2 s later.
            advance(60.1f);
            // The escape came at 0.5 s, so removal is due at 60.7 s. This check is at 60.65 s and
            // the next at 60.8 s. The board's list of escaped creatures keeps the monster alive
            // for both.
            EXPECT_NE(m->getSprite()->getParent(), nullptr);
            advance(0.15f);
            EXPECT_EQ(m->getSprite()->getParent(), nullptr);
            EXPECT_EQ(m->getHealthBar()->getParent(), nullptr);
        }
    }
}

TEST_F(MonsterBaseTest, ADeadBodyNeverReachesThePlayerAndIsRemovedAfterAMinute) {
    Monster* m = standingWerewolf();
    ASSERT_NE(m, nullptr);
    m->kill();
    m->kill();  // a second death is not counted again
    m->hurt(5, Vec2(10, 10));
    EXPECT_EQ(board.killed.size(), 1u);
    // Puts the body far beyond the right edge, where a living creature would be reported at the
    // next check.
    m->getSprite()->setPositionX(2000.f);
    advance(2.f);
    EXPECT_TRUE(board.escaped.empty());
    // Death 0.5 s, lying 60 s, fading 0.2 s.
    advance(58.6f);
    // Those phases end at 60.7 s. The body must still be there at 60.6 s and gone at 60.75 s.
    EXPECT_NE(m->getSprite()->getParent(), nullptr);
    advance(0.15f);
    EXPECT_EQ(m->getSprite()->getParent(), nullptr);
}

TEST_F(MonsterBaseTest, TheRuneProtectsWhileTheFeetAreWithinItsRadius) {
    Monster* m = standingWerewolf();
    ASSERT_NE(m, nullptr);
    board.runeSprite = engine::Sprite::createWithSpriteFrameName("crisalida1.png");
    const float radius = board.runeSprite->getBoundingBox().size.width / 2;
    const Vec2 feet(300.f + m->getSprite()->getBoundingBox().size.width / 2, m->getSprite()->getPositionY());
    // One unit inside the radius to the side, and later one unit outside it upwards, so both axes
    // and both sides of the limit are tried.
    board.runeSprite->setPosition(feet + Vec2(radius - 1, 0));
    advance(0.5f);
    EXPECT_TRUE(m->isRuneProtected());
    EXPECT_EQ(m->getSprite()->programFile(), Monster::kRuneShader);
    m->hurt(100, Vec2(10, 10));
    EXPECT_EQ(m->getHealth(), 10);
    board.runeSprite->setPosition(feet + Vec2(0, radius + 1));
    // Leaving the radius also takes effect only at a periodic check, which must restore the
    // ordinary look as well.
    advance(0.5f);
    EXPECT_FALSE(m->isRuneProtected());
    EXPECT_FALSE(m->getSprite()->hasCustomProgram());
    m->hurt(4, Vec2(10, 10));
    EXPECT_EQ(m->getHealth(), 6);
}

TEST_F(MonsterBaseTest, DuringTheEndingNothingChangesItsLook) {
    Monster* m = standingWerewolf();
    // The second creature already stands beyond the right edge, to show that the ending also stops
    // escapes.
    Monster* runner = standingWerewolf(2000.f);
    ASSERT_TRUE(m && runner);
    // Changed only after both creatures stand ready and before their first check.
    board.state = StateEnding;
    const std::size_t children = boardChildren();
    m->hurt(4, Vec2(10, 10));
    step(1);
    EXPECT_EQ(m->getHealth(), 6);
    EXPECT_FALSE(m->getHealthBar()->isVisible());
    EXPECT_EQ(boardChildren(), children);
    EXPECT_FALSE(hurtLook(m));
    advance(1.f);
    EXPECT_TRUE(board.escaped.empty());
    // Killed bodies are still counted, and stay where they fell.
    m->kill();
    EXPECT_EQ(board.killed.size(), 1u);
    // Longer than the 60.7 s after which a body is otherwise removed.
    advance(62.f);
    EXPECT_EQ(m->getSprite()->getParent(), board.node.get());
}

// The feet line is the lower limit plus the draw, and it is blocked when the creature's depth band
// overlaps an item's. With a band of 18, an item at 200 with depth 20 blocks lines above 182 and
// below 220.
TEST_F(MonsterBaseTest, SpawnHeightAvoidsSceneryAndGivesUpAfterBoundedDraws) {
    Monster* m = standingWerewolf();  // depth band 18
    ASSERT_NE(m, nullptr);
    auto item = [](float y, int depth) {
        RefPtr<SpriteOrderZ> s = SpriteOrderZ::createWithSpriteFrameName("crisalida1.png");
        s->setPosition(Vec2(500, y));
        // The item's tag carries its depth band.
        s->setTag(depth);
        return s;
    };
    // Enough equal draws that a bounded search gives up before the script runs out. The fallback
    // is then the lowest clear line: an item at 80 with depth 100 reaches up to 180. If nothing is
    // clear, it is the lower limit.
    const std::vector<std::uint32_t> alwaysBlocked(200, 50);  // every draw says 150
    struct Case {
        const char* name;
        int lower, upper;
        std::vector<RefPtr<SpriteOrderZ>> items;
        std::vector<std::uint32_t> draws;
        float y;
    } cases[] = {
        {"no scenery", 100, 300, {}, {50}, 150},
        // The item at 200 with depth 20 forbids feet from 183 to 219.
        {"redrawn off an item", 100, 300, {item(200, 20)}, {100, 83, 119, 120}, 220},
        {"just below the forbidden band", 100, 300, {item(200, 20)}, {82}, 182},
        {"every draw blocked: the lowest clear line", 100, 300, {item(80, 100)}, alwaysBlocked, 180},
        {"nothing clear: the band's lowest line", 100, 300, {item(90, 300)}, alwaysBlocked, 100},
        {"an empty band", 200, 200, {}, {7}, 200},
        {"an upside-down band", 300, 200, {}, {7}, 300},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        level.lowerPosition = c.lower;
        level.upperPosition = c.upper;
        board.sceneryItems = c.items;
        script(c.draws);
        const Vec2 at = Monster::getCorrectPosition(m, Vec2(-7, 0), &level, &board);
        // Only the height is chosen. The x passed in comes back unchanged, even when it is off the
        // screen.
        EXPECT_EQ(at, Vec2(-7, c.y));
        engine::Random::clearScript();
    }
}

}  // namespace
}  // namespace monstertest
