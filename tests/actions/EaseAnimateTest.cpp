// Easing curves and frame animations.
#include <algorithm>
#include <functional>
#include <vector>

#include "ActionsFixture.h"
#include "engine/actions/Actions.h"

using namespace engine;
using namespace actionstest;

namespace {

// Checks the easing curves both as bare functions and as they bend a running move, then checks
// frame animations by the game frame on which each picture appears. Each row of the table supplies
// a factory that wraps a fresh one-second move, together with the eased values expected at
// progress 0, one half and 1. The tests put an action on a probe node, step the clock with
// frames(), and read back the position or the pictures the probe recorded. An action is expected
// to leave the node's running count on the step that completes it.
struct EaseCase {
    const char* name;
    std::function<ActionEase*(ActionInterval*)> make;
    float at0, atHalf, at1;
};

// The expected halves are progress raised to a power: EaseIn with rate 2 gives 0.5^2 = 0.25, while
// EaseOut takes the inverse power, so rate 2 gives 0.5^(1/2) = 0.7071 and rate 3 gives 0.5^(1/3) =
// 0.7937.
const EaseCase kEases[] = {
    {"EaseIn2", [](ActionInterval* a) { return EaseIn::create(a, 2.f); }, 0.f, 0.25f, 1.f},
    {"EaseOut2", [](ActionInterval* a) { return EaseOut::create(a, 2.f); }, 0.f, 0.70710678f, 1.f},
    {"EaseOut3", [](ActionInterval* a) { return EaseOut::create(a, 3.f); }, 0.f, 0.79370053f, 1.f},
    {"EaseInOut2", [](ActionInterval* a) { return EaseInOut::create(a, 2.f); }, 0.f, 0.5f, 1.f},
    // 2^-5 * sin((0.5 - 0.075) * 2pi / 0.3) + 1: past the end half way
    {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }, 0.f, 1.015625f, 1.f},
    {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); }, 0.f, -0.015625f, 1.f},
};

class EaseTest : public ActionsFixture, public ::testing::WithParamInterface<EaseCase> {};

}  // namespace

TEST_P(EaseTest, ShapesProgressAndEndsExactly) {
    const EaseCase& c = GetParam();
    ActionEase* ease = c.make(MoveTo::create(1.f, {100, 0}));
    EXPECT_NEAR(ease->ease(0.f), c.at0, 1e-5f);
    EXPECT_NEAR(ease->ease(0.5f), c.atHalf, 1e-4f);
    // The end is compared exactly, unlike the two values before it, because any rounding left here
    // would leave the node beside its target.
    EXPECT_EQ(ease->ease(1.f), c.at1);

    Probe* node = probe();
    node->runAction(ease);
    frames(1, 0.5f);
    // The move runs from 0 to 100, so the position is the eased value times 100: 25 for EaseIn2
    // and 101.5625 for EaseElasticOut.
    EXPECT_NEAR(node->getPositionX(), 100.f * c.atHalf, 1e-2f);
    frames(1, 0.5f);
    EXPECT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Actions, EaseTest, ::testing::ValuesIn(kEases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsFixture, ElasticEaseOvershootsThenSettlesOnTheEnd) {
    Probe* node = probe();
    node->runAction(EaseElasticOut::create(MoveTo::create(0.5f, {100, 0}), 0.5f));
    float highest = 0.f;
    // Half a second is 30 frames of 1/60 s, so 29 frames stop one short of the end, where the
    // curve is still off the target.
    for (int i = 0; i < 29; ++i) {
        frames(1);
        highest = std::max(highest, node->getPositionX());
    }
    EXPECT_GT(highest, 100.f);
    EXPECT_NE(node->getPositionX(), 100.f);
    frames(1);
    EXPECT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsFixture, EasedSequenceStillRunsEveryStep) {
    Probe* node = probe();
    int calls = 0;
    node->runAction(EaseIn::create(
        Sequence::create(MoveBy::create(0.5f, {10, 0}), CallFunc::create([&calls] { ++calls; }),
                         MoveBy::create(0.5f, {0, 10})),
        2.f));
    frames(1, 0.5f);  // eased time 0.25 s: still in the first move
    EXPECT_NEAR(node->getPositionX(), 5.f, 1e-3f);
    EXPECT_EQ(calls, 0);
    // Eased time jumps from 0.25 s to 1 s in this one step, so the sequence has to finish the
    // first move, make the call once and run the whole second move together.
    frames(1, 0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

// Frames change on the game frame where elapsed time reaches each frame's
// start; a frame with 2 delay units stays twice as long; loops restart.
TEST_F(ActionsFixture, AnimateChangesFramesAtDelayBoundaries) {
    Probe* node = probe();
    Animation* animation = Animation::create();
    animation->setDelayPerUnit(0.1f);
    animation->setLoops(2);
    animation->addFrame(FakeFrame::create(1));
    animation->addFrame(FakeFrame::create(2), 2.f);
    animation->addFrame(FakeFrame::create(3));
    // The director's frame count may already be above zero, so the recorded frame numbers are
    // compared relative to this one.
    const std::uint64_t before = director()->getTotalFrames();
    node->runAction(Animate::create(animation));
    frames(60);
    EXPECT_EQ(node->shown, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    std::vector<std::uint64_t> at;
    for (auto f : node->shownAtFrame) at.push_back(f - before);
    // One delay unit is 6 frames and the second picture lasts 12, so a lap takes 24. The first
    // picture shows on the first step, the next two at 6 and 18, and the second lap adds 24 to
    // each start: 24, 30, 42.
    EXPECT_EQ(at, (std::vector<std::uint64_t>{1, 6, 18, 24, 30, 42}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);  // 0.8 s = 48 frames
}

TEST_F(ActionsFixture, AnimateFromFrameListLoopsForeverAndReverses) {
    Probe* node = probe();
    std::vector<Ref*> list{FakeFrame::create(1), nullptr, FakeFrame::create(2)};
    Animation* animation = Animation::create(list, 0.25f);  // the null frame is skipped
    ASSERT_EQ(animation->getFrames().size(), 2u);
    Animate* animate = Animate::create(animation);
    node->runAction(RepeatForever::create(Sequence::create(animate, animate->reverse())));
    // A lap is two pictures forward and two back, 1 s in all, and 16 steps of 0.125 s add up to
    // exactly 2 s because 0.125 has an exact binary form. The repeated numbers show that the probe
    // records a picture again when it is set twice in a row.
    frames(16, 0.125f);
    EXPECT_EQ(node->shown, (std::vector<int>{1, 2, 2, 1, 1, 2, 2, 1, 1}));  // third lap began at 2 s
}
