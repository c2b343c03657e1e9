// Sequences, spawns and repeats: call-back order, frames, leftover time.
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ActionsFixture.h"
#include "engine/actions/Actions.h"

using namespace engine;
using namespace actionstest;

namespace {

// Lets a test state the order and the frame of call-backs in one comparison: start() fixes the
// zero point and the marks append to the journal as they run.
class CompositeTest : public ActionsFixture {
  protected:
    // A call-back that writes "<label>@<frame>" into the journal.
    CallFunc* mark(const std::string& label) {
        // The label is copied into the call-back, which runs long after mark() has returned. The
        // frame is worked out when the call-back runs, so a test that checks frame numbers must
        // launch its action through start().
        return CallFunc::create([this, label] {
            journal.push_back(label + "@" + std::to_string(director()->getTotalFrames() - startFrame));
        });
    }
    void start(Node* node, Action* action) {
        // Read before the action is run, so that the next stepped frame counts as 1.
        startFrame = director()->getTotalFrames();
        node->runAction(action);
    }
    std::vector<std::string> journal;
    std::uint64_t startFrame = 0;
};

using Journal = std::vector<std::string>;

}  // namespace

TEST_F(CompositeTest, NestedSequenceAndSpawnRunInOrderOnTheirFrames) {
    Probe* node = probe();
    // At 60 frames a second the 0.5 s delay ends on frame 30 and the 0.25 s move on 45. The spawn
    // then begins at once: "s" is instant, "d" waits 3 frames (48), and the 0.1 s move keeps "e"
    // back for 6 (51).
    start(node,
          Sequence::create(mark("a"), DelayTime::create(0.5f),
                           Sequence::create(mark("b"), MoveBy::create(0.25f, {10, 0}), mark("c")),
                           Spawn::create(MoveBy::create(0.1f, {0, 5}),
                                         Sequence::create(DelayTime::create(0.05f), mark("d")), mark("s")),
                           mark("e"), nullptr));
    frames(60);
    // Instant steps run on the frame their turn comes, together with every
    // further step whose turn comes in that frame.
    EXPECT_EQ(journal, (Journal{"a@1", "b@30", "c@45", "s@45", "d@48", "e@51"}));
    EXPECT_EQ(node->getPosition(), Vec2(10, 5));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeTest, SequenceHandsLeftoverTimeToTheNextStep) {
    Probe* node = probe();
    node->runAction(
        Sequence::create(MoveBy::create(0.25f, {100, 0}), mark("x"), MoveBy::create(0.25f, {0, 100})));
    // One 0.3 s frame covers the whole first move and leaves 0.05 s, a fifth of the second: 100 *
    // 0.05 / 0.25 = 20. The mark between them takes no time. The next 0.2 s completes the second
    // move exactly.
    frames(1, 0.3f);
    EXPECT_EQ(node->getPosition().x, 100.f);
    EXPECT_NEAR(node->getPosition().y, 20.f, 1e-3f);  // 0.05 s into the second move
    EXPECT_EQ(journal.size(), 1u);
    frames(1, 0.2f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeTest, SpawnLastsAsLongAsItsLongestPart) {
    Probe* node = probe();
    // Starts transparent so that the 255 seen on frame 15 has to come from the fade.
    node->setOpacity(0);
    start(node,
          Sequence::create(Spawn::create(MoveTo::create(0.5f, {50, 0}), FadeIn::create(0.25f)), mark("end")));
    frames(15);
    EXPECT_EQ(node->getOpacity(), 255);  // the short part ends on its own frame
    EXPECT_LT(node->getPosition().x, 50.f);
    // Frame 29 is one short of the 0.5 s move, so the mark must still be waiting although the fade
    // ended 14 frames ago.
    frames(14);
    EXPECT_TRUE(journal.empty());
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(50, 0));
    EXPECT_EQ(journal, (Journal{"end@30"}));
}

TEST_F(CompositeTest, RepeatHandsLeftoverTimeToTheNextRun) {
    Probe* node = probe();
    int runs = 0;
    node->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.1f, {10, 0}), CallFunc::create([&runs] { ++runs; })), 3));
    // Two full runs take 0.2 s and the third gets the remaining 0.05 s, half its move: 10 + 10 + 5
    // = 25. The second frame needs only 0.05 s to finish, and its surplus must not move the node
    // past 30.
    frames(1, 0.25f);
    EXPECT_EQ(runs, 2);
    EXPECT_NEAR(node->getPosition().x, 25.f, 1e-3f);
    frames(1, 0.25f);
    EXPECT_EQ(runs, 3);
    EXPECT_NEAR(node->getPosition().x, 30.f, 1e-4f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeTest, RepeatForeverKeepsTimeAndInstantRepeatsRunOncePerCall) {
    Probe* node = probe();
    int laps = 0, instantRepeat = 0, instantForever = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&laps] { ++laps; }))));
    node->runAction(Repeat::create(CallFunc::create([&instantRepeat] { ++instantRepeat; }), 5));
    node->runAction(RepeatForever::create(CallFunc::create([&instantForever] { ++instantForever; })));
    // A counted repeat of an instant action can finish all its runs in one frame, but an endless
    // one would never leave the frame, so it is held to one run per step.
    frames(1, 0.25f);
    EXPECT_EQ(laps, 2);
    EXPECT_EQ(instantRepeat, 5);  // all five runs in the first frame
    EXPECT_EQ(instantForever, 1);
    // Four frames make 1 s, which is ten laps of 0.1 s. Dropping the 0.05 s left over in each
    // frame would give only 2 * 4 = 8.
    frames(3, 0.25f);
    EXPECT_EQ(laps, 10);
    EXPECT_EQ(instantRepeat, 5);
    EXPECT_EQ(instantForever, 4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
}

TEST_F(CompositeTest, RepeatForeverInsideSequenceHoldsItThere) {
    Probe* node = probe();
    node->runAction(
        Sequence::create(mark("a"), RepeatForever::create(RotateBy::create(0.5f, 90)), mark("never")));
    frames(600);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_NEAR(std::fmod(node->getRotation(), 90.f), 0.f, 1e-2f);  // 600 frames = 20 quarter turns
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

namespace {
// The cases nest the same 100 links in different ways and must all keep the same timetable. The
// endless one does not stop by itself; the test stops stepping after the 100th call.
struct ChainCase {
    const char* name;
    // Builds "delay 5 s, move 0.2 s, call back" repeated 100 times.
    std::function<Action*(std::function<void()>)> build;
};

// Builds new action objects on each call, so the long sequence gets 100 separate links. The
// call-back comes last, which puts call k at 5.2 * k seconds.
FiniteTimeAction* oneLink(std::function<void()> callback) {
    return Sequence::create(DelayTime::create(5.f), MoveBy::create(0.2f, {1, 0}), CallFunc::create(callback));
}

const ChainCase kChains[] = {
    {"Repeat", [](std::function<void()> cb) { return Repeat::create(oneLink(cb), 100); }},
    {"LongSequence",
     [](std::function<void()> cb) {
         std::vector<FiniteTimeAction*> links;
         for (int i = 0; i < 100; ++i) links.push_back(oneLink(cb));
         return Sequence::createWithVector(links);
     }},
    {"NestedRepeats",
     [](std::function<void()> cb) { return Repeat::create(Repeat::create(oneLink(cb), 10), 10); }},
    {"RepeatForever", [](std::function<void()> cb) { return RepeatForever::create(oneLink(cb)); }},
};

class ChainTest : public ActionsFixture, public ::testing::WithParamInterface<ChainCase> {};
}  // namespace

TEST_P(ChainTest, HundredLinksEndWithinOneFrameOf520Seconds) {
    Probe* node = probe();
    std::vector<double> calls;
    // The clock has already advanced in the fixture's set-up frame, so times are taken relative to
    // this point.
    const double t0 = director()->getTotalTime();
    node->runAction(GetParam().build([&] { calls.push_back(director()->getTotalTime() - t0); }));
    // 520 s is 31200 frames; the cap leaves some slack, and a chain that stalls fails the count
    // below instead of looping forever.
    for (int i = 0; i < 32000 && calls.size() < 100; ++i) frames(1);
    ASSERT_EQ(calls.size(), 100u);
    for (std::size_t k = 0; k < calls.size(); ++k) {
        // A link is 312 frames long. Slipping a single frame per link would put the last call 100
        // frames late, so the bound is checked on every link and does not grow with k; the small
        // allowance below it absorbs rounding.
        const double due = 5.2 * double(k + 1);
        ASSERT_GE(calls[k], due - 1e-4) << "link " << k + 1 << " early";
        ASSERT_LT(calls[k], due + kFrame) << "link " << k + 1 << " late";
    }
    // Exact for the endless chain too: time left after the 100th call goes into the next link's 5
    // s delay, not into a move.
    EXPECT_EQ(node->getPositionX(), 100.f);
}

// The test framework accepts only unique names made of letters, digits and underscores, which
// limits what a case may be called.
INSTANTIATE_TEST_SUITE_P(Actions, ChainTest, ::testing::ValuesIn(kChains),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
// Holds a builder rather than an action because the table is set up before any test runs, while
// actions must be made inside the running fixture.
struct RoundTripCase {
    const char* name;
    std::function<FiniteTimeAction*()> make;
};

// Every case must last 0.5 s, have a reverse, and leave the node in a state sameState() tells from
// an untouched one; the test's fixed 30-frame halves rely on it.
const RoundTripCase kRoundTrips[] = {
    {"MoveBy",
     [] {
         return MoveBy::create(0.5f, {40, -20});
     }},
    {"ScaleBy", [] { return ScaleBy::create(0.5f, 2.f, 4.f); }},
    {"RotateBy", [] { return RotateBy::create(0.5f, 90); }},
    {"FadeOutIn", [] { return FadeOut::create(0.5f); }},
    {"Sequence",
     [] {
         return Sequence::create(MoveBy::create(0.25f, {40, 0}), ScaleBy::create(0.25f, 2.f));
     }},
    {"Spawn",
     [] {
         return Spawn::create(MoveBy::create(0.5f, {40, 0}), RotateBy::create(0.25f, 90));
     }},
    {"Repeat",
     [] {
         return Repeat::create(MoveBy::create(0.25f, {10, 10}), 2);
     }},
    {"Eased",
     [] {
         return EaseOut::create(MoveBy::create(0.5f, {40, 0}), 2.f);
     }},
    {"ShowHide", [] { return Sequence::create(Hide::create(), DelayTime::create(0.5f)); }},
};

class RoundTripTest : public ActionsFixture, public ::testing::WithParamInterface<RoundTripCase> {};

// Opacity and visibility must match exactly; the other values get a tolerance, since going forward
// and back accumulates rounding.
bool sameState(const Node* a, const Node* b) {
    return a->getPosition().fuzzyEquals(b->getPosition()) &&
           std::abs(a->getScaleX() - b->getScaleX()) < 1e-4f &&
           std::abs(a->getScaleY() - b->getScaleY()) < 1e-4f &&
           std::abs(a->getRotation() - b->getRotation()) < 1e-3f && a->getOpacity() == b->getOpacity() &&
           a->isVisible() == b->isVisible();
}
}  // namespace

// An action followed by its reverse brings the node back; a clone does to a
// second node exactly what the original did to the first.
TEST_P(RoundTripTest, ReverseUndoesAndCloneRepeats) {
    FiniteTimeAction* action = GetParam().make();
    Probe* reference = probe();
    Probe* copy = probe();
    Probe* untouched = probe();
    // Cloned before the original is handed to the sequence, so the copy starts from an action that
    // has not run.
    copy->runAction(action->clone());
    reference->runAction(Sequence::create(action, action->reverse()));
    frames(30);
    // Frame 30 is the end of the forward half. Comparing with the untouched node as well keeps an
    // action that does nothing from passing. ShowHide matches here only because its reverse runs
    // the delay before showing the node again.
    EXPECT_TRUE(sameState(copy, reference));
    EXPECT_FALSE(sameState(copy, untouched));
    frames(30);
    EXPECT_TRUE(sameState(reference, untouched)) << "not back at the start";
}

INSTANTIATE_TEST_SUITE_P(Actions, RoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompositeTest, ReversedSpawnEndsItsShortPartsLast) {
    Probe* node = probe();
    // Forward, the rotation fills the first 0.25 s and then idles; mirrored in time it idles for
    // 15 frames and turns during the last 15, ending together with the move.
    node->runAction(Spawn::create(MoveBy::create(0.5f, {40, 0}), RotateBy::create(0.25f, 90))->reverse());
    frames(15);
    EXPECT_NEAR(node->getRotation(), 0.f, 1e-3f);  // the short part waits for the longer one
    frames(15);
    EXPECT_EQ(node->getRotation(), -90.f);
    EXPECT_NEAR(node->getPositionX(), -40.f, 1e-3f);
}
