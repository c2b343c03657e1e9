/*
 * Drives a Scheduler by hand with fixed frame times and checks when timers and per-frame updates
 * run. Both are keyed by a target address, and timers also by a string, so plain ints can serve as
 * targets. Within one update call the per-frame updates run first, by priority, and then the
 * timers in order of scheduling. Several tests change the schedule from inside call-backs, where
 * removals take effect at once and new entries wait for the next frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/runtime/Scheduler.h"

using coretest::kFrame;
using engine::Scheduler;

namespace {

// Only the addresses are used. Pauses and keys belong to the Scheduler object, and each test makes
// its own, so sharing these ints carries nothing over.
int targetA, targetB, targetC;  // addresses stand in for nodes

void run(Scheduler& s, int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) s.update(dt);
}

}  // namespace

struct TimerCase {
    const char* what;
    float interval;
    // Counts the calls after the first, so 2 means three calls in all, and -1 means without end.
    int repeat;
    float delay;
    int frames;
    float dt;
    int expectedCalls;
    // Call-backs run inside a frame, so this is the end of the frame in which the call fell due,
    // not the exact due time.
    double expectedFirstCall;  // seconds, by the accumulated frame time
};

class SchedulerTimer : public ::testing::TestWithParam<TimerCase> {};

TEST_P(SchedulerTimer, FiresAsDue) {
    const TimerCase& c = GetParam();
    Scheduler s;
    double now = 0;
    std::vector<double> calls;
    s.schedule([&](float) { calls.push_back(now); }, &targetA, "t", c.interval, c.repeat, c.delay, false);
    for (int i = 0; i < c.frames; ++i) {
        // Advanced before the update, so that a call-back sees the time including the current
        // frame.
        now += c.dt;
        s.update(c.dt);
    }
    ASSERT_EQ(static_cast<int>(calls.size()), c.expectedCalls) << c.what;
    if (!calls.empty()) {
        EXPECT_NEAR(calls.front(), c.expectedFirstCall, 1e-4) << c.what;
    }
    // A timer that has made its repeat + 1 calls must have unregistered itself, and an endless one
    // must still be there.
    bool finite = c.repeat >= 0 && c.expectedCalls == c.repeat + 1;
    EXPECT_EQ(s.isScheduled("t", &targetA), !finite) << c.what;
}

// A delay adds to the first interval: 1.0 + 0.5 = 1.5 s. Three long frames make 1.05 s, which
// holds ten intervals of 0.1 s, and the first three calls all come at 0.35 s. Over 6000 frames, or
// 100 s, the remainders must carry over to give exactly 1000 calls.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerTimer,
    ::testing::Values(TimerCase{"every half second", 0.5f, -1, 0, 60, kFrame, 2, 0.5},
                      TimerCase{"repeat 2 means three calls", 0.5f, 2, 0, 240, kFrame, 3, 0.5},
                      TimerCase{"delay comes before the first interval", 0.5f, 0, 1.f, 120, kFrame, 1, 1.5},
                      TimerCase{"interval 0 runs every frame", 0, -1, 0, 10, kFrame, 10, kFrame},
                      TimerCase{"one-shot after a delay", 0, 0, 0.25f, 60, kFrame, 1, 0.25},
                      TimerCase{"a long frame fires every due call", 0.1f, -1, 0, 3, 0.35f, 10, 0.35},
                      TimerCase{"no drift over 100 s of frames", 0.1f, -1, 0, 6000, kFrame, 1000, 0.1}));

TEST(Scheduler, UpdatesRunByPriorityThenOrderOfScheduling) {
    Scheduler s;
    std::string order;
    s.scheduleUpdate(&targetA, 0, false, [&](float) { order += "A"; });
    s.scheduleUpdate(&targetB, -5, false, [&](float) { order += "B"; });
    s.scheduleUpdate(&targetC, 0, false, [&](float) { order += "C"; });
    s.update(kFrame);
    // B leads with the lowest priority, and A and C are equal, so they keep the order in which
    // they were scheduled.
    EXPECT_EQ(order, "BAC");
    // Scheduling again replaces the update, priority included.
    s.scheduleUpdate(&targetA, -10, false, [&](float) { order += "a"; });
    order.clear();
    s.update(kFrame);
    EXPECT_EQ(order, "aBC");
    // Still three, because the second call for targetA took the place of its entry instead of
    // adding one.
    EXPECT_EQ(s.updateCount(), 3u);
}

TEST(Scheduler, PausedTargetsKeepTheirTimeAndMissNothingAfterResume) {
    Scheduler s;
    int calls = 0, updates = 0;
    s.schedule([&](float) { ++calls; }, &targetA, "t", 0.5f, false);
    s.scheduleUpdate(&targetA, 0, false, [&](float) { ++updates; });
    run(s, 20);
    s.pauseTarget(&targetA);
    run(s, 600);
    // Only 20 of the 30 frames needed for 0.5 s have counted. The 600 paused frames add nothing,
    // and the 20 are not forgotten either.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(updates, 20);
    s.resumeTarget(&targetA);
    run(s, 10);  // 30 frames in all: the first call is due
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(updates, 30);

    // A pause set before any timer exists still holds when one arrives.
    s.pauseTarget(&targetB);
    s.schedule([&](float) { ++calls; }, &targetB, "t", 0, /*paused*/ false);
    run(s, 5);
    // The flag passed to schedule does not lift the pause already set on the target, so the count
    // stays at 1.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(s.isTargetPaused(&targetB));
}

TEST(Scheduler, ChangesFromInsideCallbacksAreSafe) {
    Scheduler s;
    std::vector<std::string> log;
    // A timer that ends itself, one that ends another target's update, and
    // one that re-schedules its own key (replacing the running call-back).
    s.schedule(
        [&](float) {
            log.push_back("self");
            s.unschedule("self", &targetA);
        },
        &targetA, "self", 0, false);
    s.scheduleUpdate(&targetC, 10, false, [&](float) { log.push_back("victim"); });
    s.scheduleUpdate(&targetB, 0, false, [&](float) {
        log.push_back("killer");
        s.unscheduleUpdate(&targetC);
        // Sorts before the running update, yet must not run in this frame. Each later run of the
        // killer replaces the entry with an equal one.
        s.scheduleUpdate(&targetA, -1, false, [&](float) { log.push_back("newcomer"); });
    });
    int generation = 0;
    s.schedule(
        [&](float) {
            log.push_back("gen" + std::to_string(generation));
            if (generation++ == 0)
                s.schedule([&](float) { log.push_back("reborn"); }, &targetC, "again", 0, false);
        },
        &targetC, "again", 0, false);
    s.update(kFrame);
    // The victim is missing because it was unscheduled before its turn at priority 10, and the
    // newcomer and the reborn timer wait for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"killer", "self", "gen0"}));
    log.clear();
    s.update(kFrame);
    // No "gen1" appears, so the replacement took over the key completely, and "self" is gone for
    // good.
    EXPECT_EQ(log, (std::vector<std::string>{"newcomer", "killer", "reborn"}));

    // Dropping everything of every target from inside an update.
    s.scheduleUpdate(&targetB, 0, false, [&](float) { s.unscheduleAll(); });
    s.update(kFrame);
    EXPECT_EQ(s.updateCount() + s.timerCount(), 0u);
}

TEST(Scheduler, OrderHoldsThroughManyRemovalsAndLaterAdditions) {
    // Many targets come and go (a scene torn down while another is built):
    // the survivors and the newcomers still run by priority, then by order of
    // scheduling, and timers in order of scheduling.
    Scheduler s;
    // Sized once and never grown, so the element addresses stay valid as keys.
    std::vector<int> targets(300);
    std::vector<int> ran, fired;
    auto add = [&](int i) {
        s.scheduleUpdate(&targets[i], i % 3, false, [&ran, i](float) { ran.push_back(i); });
        s.schedule([&fired, i](float) { fired.push_back(i); }, &targets[i], "t", 0, false);
    };
    for (int i = 0; i < 200; ++i) add(i);
    auto captured = std::make_shared<int>(0);
    // Target 0 is among those dropped below, so the copy of captured inside this call-back must go
    // with it. The interval of 1 s keeps it from firing.
    s.schedule([captured](float) {}, &targets[0], "held", 1.f, false);
    for (int i = 0; i < 200; ++i)
        if (i % 4 != 1) s.unscheduleAllForTarget(&targets[i]);
    EXPECT_EQ(captured.use_count(), 1) << "an unscheduled call-back is released at once";
    for (int i = 200; i < 300; ++i) add(i);
    // Takes only the update away, so these targets keep their timers and appear in fired but not
    // in ran.
    for (int i = 200; i < 300; i += 2) s.unscheduleUpdate(&targets[i]);

    // Built from the rule rather than from the scheduler: 50 survivors plus 50 odd newcomers give
    // 100 updates, and 50 plus all 100 newcomers give 150 timers.
    std::vector<int> expectedRan, expectedFired;
    for (int priority = 0; priority < 3; ++priority)
        for (int i = 0; i < 300; ++i)
            if (i % 3 == priority && ((i < 200 && i % 4 == 1) || (i >= 200 && i % 2 == 1)))
                expectedRan.push_back(i);
    for (int i = 0; i < 300; ++i)
        if (i >= 200 || i % 4 == 1) expectedFired.push_back(i);
    s.update(kFrame);
    EXPECT_EQ(ran, expectedRan);
    EXPECT_EQ(fired, expectedFired);
    EXPECT_EQ(s.updateCount(), expectedRan.size());
    EXPECT_EQ(s.timerCount(), expectedFired.size());
}

TEST(Scheduler, TimeScaleStretchesEveryDt) {
    Scheduler s;
    float seen = 0;
    s.setTimeScale(0.5f);
    s.scheduleUpdate(&targetA, 0, false, [&](float dt) { seen += dt; });
    run(s, 60);
    // Sixty frames make one second of real time, and each dt arrives halved.
    EXPECT_NEAR(seen, 0.5f, 1e-4);
}
