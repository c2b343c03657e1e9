// The geometry of blasts and air strikes without a scene: reach at its exact
// edge, landing points held in the walking band, flames around a napalm
// centre, the flame's burning cycles, and strips that tile the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "fight/BlastRules.h"

using engine::Vec2;
using namespace blastrules;

namespace {

const WalkingBand kBand{150.f, 300.f};

TEST(BlastRules, ReachCountsFromTheFootLineMiddleWithAQuarterOfTheWidth) {
    // A body 80 wide: its foot-line middle is 40 right of its foot, and it is
    // reached from 20 points further than the radius.
    struct Case {
        Vec2 foot;
        float width, radius;
        bool reached;
    };
    const Case cases[] = {
        {{460, 200}, 80, 175, true},                   // standing on the centre
        {{500 + 175 + 20 - 40, 200}, 80, 175, true},   // exactly radius + width / 4 away
        {{500 + 175 + 21 - 40, 200}, 80, 175, false},  // one point further
        {{500 - 40, 200 + 195}, 80, 175, true},        // straight above, at the edge
        {{500 - 40, 200 + 196}, 80, 175, false},
        {{500 + 175 + 21 - 80, 200}, 160, 175, true},  // wider bodies are reached from further
        {{500 - 40, 200}, 80, 0, true},                // a zero radius still reaches the body on it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "foot " << c.foot.x << "," << c.foot.y << " width " << c.width);
        EXPECT_EQ(explosionReaches(c.foot, c.width, Vec2(500, 200), c.radius), c.reached);
    }
}

TEST(BlastRules, LandingPointsStayInTheWalkingBandAndOnTheScreen) {
    struct Case {
        const char* what;
        Vec2 aim;
        int scatter;
        std::uint32_t r1, r2;
        Vec2 expected;
    };
    const Case cases[] = {
        {"aimed at the top: the upper edge", {400, 600}, 0, 0, 0, {400, 300}},
        {"aimed below the band: the lower edge", {400, 20}, 0, 0, 0, {400, 150}},
        {"inside the band: where aimed", {400, 220}, 0, 7, 9, {400, 220}},
        {"scatter 100, 30 points at 0 degrees", {400, 220}, 100, 130, 360, {430, 220}},
        {"scatter 100, 50 points at 90 degrees", {400, 220}, 100, 50, 90, {400, 270}},
        {"scatter 100, 99 points at 180 degrees", {400, 220}, 100, 99, 180, {301, 220}},
        {"scattered off the left edge: x 0", {20, 220}, 100, 60, 180, {0, 220}},
        {"scattered off the right edge: x W", {950, 220}, 100, 60, 0, {960, 220}},
        {"scattered above the band: the upper edge", {400, 290}, 100, 80, 90, {400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 p = landingPoint(c.aim, c.scatter, c.r1, c.r2, 960.f, kBand);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3);
    }
    EXPECT_EQ(arcApex(Vec2(300, 200), 280.f), Vec2(300, 380));
}

TEST(BlastRules, NapalmFlamesRingTheCentreFromHalfTheRadiusToTheRadius) {
    const Vec2 centre(480, 225);
    const float radius = 175.f;
    for (std::uint32_t r : {0u, 1u, 86u, 87u, 4000000000u}) {
        for (int i = 0; i < kNapalmFlames; ++i) {
            SCOPED_TRACE(testing::Message() << "r " << r << " flame " << i);
            const Vec2 p = napalmFlamePosition(centre, radius, i, r, kBand);
            const float distance = static_cast<float>(static_cast<int>(r % 87u + 87.5f));
            const float a = 40.f * static_cast<float>(i) * 3.14159265f / 180.f;
            EXPECT_NEAR(p.x, centre.x + std::cos(a) * distance, 1e-2);
            EXPECT_NEAR(p.y, std::clamp(centre.y + std::sin(a) * distance, kBand.lower, kBand.upper), 1e-2);
            EXPECT_GE(distance, std::floor(radius / 2));  // truncated to whole points
            EXPECT_LT(distance, radius);
        }
    }
    // A radius too small to draw from still places the flames, at half of it.
    EXPECT_EQ(napalmFlamePosition(Vec2(100, 200), 1.f, 0, 12345u, kBand), Vec2(100, 200));
}

TEST(BlastRules, AFlameBurnsThreeFramesATenthEachForItsSeconds) {
    const std::pair<int, int> cases[] = {{15, 50}, {1, 3}, {3, 10}, {0, 0}, {-2, 0}};
    for (auto [seconds, cycles] : cases) EXPECT_EQ(flameBurnCycles(seconds), cycles) << seconds << " s";
}

TEST(BlastRules, FifteenStripsTileTheScreenAndEveryBodyIsInOneAtMost) {
    for (float width : {480.f, 960.f, 1024.f, 1366.f}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        const int n = 15;
        const float s = stripWidth(width, n);
        EXPECT_FLOAT_EQ(s * n, width);
        std::vector<float> targets;
        for (int i = 0; i < n; ++i) {
            const Vec2 t = missileTarget(i, n, width, 1000u + i, kBand);
            EXPECT_FLOAT_EQ(t.x, s * i + s / 2);
            EXPECT_GE(t.y, kBand.lower);
            EXPECT_LT(t.y, kBand.upper);
            targets.push_back(t.x);
            // Dives at 45 degrees from the upper left, launched over the first half second.
            const Vec2 start = missileStart(t, 640.f);
            EXPECT_FLOAT_EQ(t.x - start.x, 640.f);
            EXPECT_FLOAT_EQ(start.y - t.y, 640.f);
            EXPECT_FLOAT_EQ(missileDelay(i, n, 0.5f), i * 0.5f / n);
        }
        // A body still entering (x < 0) is in none.
        for (float x = -40.f; x < width; x += 0.5f) {
            int strips = 0;
            for (float t : targets) strips += inStrip(x, t, s);
            EXPECT_EQ(strips, x >= 0.f ? 1 : 0) << "body at x " << x;
        }
    }
    // The landing draw covers the band's foot lines, never its upper bound.
    EXPECT_EQ(missileTarget(0, 15, 960, 149u, kBand).y, 299.f);
    EXPECT_EQ(missileTarget(0, 15, 960, 150u, kBand).y, 150.f);
}

TEST(BlastRules, StripFlamesStandInTheirStripAndTheBand) {
    const float s = 64.f;  // 960 / 15
    for (std::uint32_t rx : {0u, 1u, 63u, 64u, 3000000000u}) {
        const Vec2 p = stripFlamePosition(480.f, s, rx, rx * 7u, kBand);
        EXPECT_GE(p.x, 480.f - s / 2) << rx;
        EXPECT_LT(p.x, 480.f + s / 2) << rx;
        EXPECT_FLOAT_EQ(p.x, static_cast<float>(rx % 64u) + 448.f);
        EXPECT_GE(p.y, kBand.lower);
        EXPECT_LT(p.y, kBand.upper);
    }
    // An empty band puts every flame on its lower edge.
    EXPECT_EQ(stripFlamePosition(480.f, s, 5u, 5u, WalkingBand{200.f, 200.f}).y, 200.f);
}

}  // namespace
