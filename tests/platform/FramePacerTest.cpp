// Frame pacing on a fake clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/FramePacer.h"

namespace {

using engine::FramePacer;

struct FakeTime {
    double now = 100.0;
    std::vector<double> sleeps;
    FramePacer pacer{[this] { return now; },
                     [this](double s) {
                         sleeps.push_back(s);
                         now += s;
                     }};
};

constexpr double kInterval = 1.0 / 60.0;

TEST(FramePacer, HoldsTheIntervalWithoutDrift) {
    FakeTime t;
    EXPECT_DOUBLE_EQ(t.pacer.beginFrame(kInterval), kInterval);
    for (int frame = 0; frame < 120; ++frame) {
        t.now += 0.004;  // the frame's work
        t.pacer.waitForNextFrame(kInterval);
        t.now += 0.0005;  // the OS wakes us a little late
        double dt = t.pacer.beginFrame(kInterval);
        EXPECT_NEAR(dt, kInterval, 0.001);
    }
    // 120 frames later the loop is still on the grid of the first frame.
    EXPECT_NEAR(t.now, 100.0 + 120 * kInterval + 0.0005, 1e-9);
}

TEST(FramePacer, SlowFramesNeitherBurstNorJumpTheGame) {
    FakeTime t;
    t.pacer.beginFrame(kInterval);
    t.now += 0.1;  // six frames late
    t.pacer.waitForNextFrame(kInterval);
    EXPECT_TRUE(t.sleeps.empty());
    EXPECT_NEAR(t.pacer.beginFrame(kInterval), 0.1, 1e-9);
    t.pacer.waitForNextFrame(kInterval);
    ASSERT_EQ(t.sleeps.size(), 1u) << "catching up instead of pacing from now";
    EXPECT_NEAR(t.sleeps[0], kInterval, 1e-9);

    t.pacer.beginFrame(kInterval);
    t.now += 30.0;  // a modal box or a debugger
    EXPECT_DOUBLE_EQ(t.pacer.beginFrame(kInterval), FramePacer::kMaxFrameTime);
}

}  // namespace
