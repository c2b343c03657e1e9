// End values and timing of the single actions on the virtual clock.
#include <cmath>
#include <functional>

#include "ActionsFixture.h"
#include "engine/actions/Actions.h"

using namespace engine;
using namespace actionstest;

namespace {

// Runs single actions on a virtual clock and checks both the value they end on and the frame on
// which they end. In the table-driven test a row prepares the node, builds the action, and names
// the frame and the condition for the end; the test looks one frame before that and again on it.
// Further tests cover the direction of a rotation, two moves sharing one node, and step times that
// do not add up exactly in binary. The actions are built inside the test body, so each run starts
// with a fresh one.
struct TimedCase {
    // Becomes part of the generated test's name, so it must be unique in the table and hold just
    // letters and digits, as GoogleTest asks.
    const char* name;
    std::function<void(Node*)> prepare;
    std::function<FiniteTimeAction*()> make;
    int frames;  // the frame (of 1/60 s) on which the end value must appear
    // Compares without tolerance, so a result that is merely close to the end value counts as not
    // there yet.
    std::function<bool(const Node*)> atEnd;
};

// Neither these values nor the deltas below have an exact binary form, so the MoveBy row would
// catch an end position that had gathered rounding error from its 15 steps.
const Vec2 kStart(0.1f, 0.2f);
const Vec2 kDelta(30.3f, -7.7f);

const TimedCase kTimedCases[] = {
    {"MoveTo", [](Node* n) { n->setPosition(10, 10); },
     [] {
         return MoveTo::create(0.5f, {100, -50});
     },
     30, [](const Node* n) { return n->getPosition() == Vec2(100, -50); }},
    {"MoveToOffGrid", [](Node* n) { n->setPosition(0.3f, 0.7f); },
     [] {
         // 0.21 s is 12.6 frames, so the end falls between two frames and has to appear on the
         // 13th, without overshooting.
         return MoveTo::create(0.21f, {0.9f, -0.1f});
     },
     13, [](const Node* n) { return n->getPosition() == Vec2(0.9f, -0.1f); }},
    {"MoveBy", [](Node* n) { n->setPosition(kStart); }, [] { return MoveBy::create(0.25f, kDelta); }, 15,
     [](const Node* n) { return n->getPosition() == kStart + kDelta; }},
    {"ScaleToUniform", [](Node*) {}, [] { return ScaleTo::create(1.f / 3.f, 2.5f); }, 20,
     [](const Node* n) { return n->getScaleX() == 2.5f && n->getScaleY() == 2.5f; }},
    {"ScaleToPerAxis", [](Node* n) { n->setScale(0.7f); }, [] { return ScaleTo::create(0.2f, 1.5f, -1.f); },
     12, [](const Node* n) { return n->getScaleX() == 1.5f && n->getScaleY() == -1.f; }},
    {"ScaleBy",
     [](Node* n) {
         // The axes start at different scales to show that the factor multiplies each one
         // separately: 0.5 * 3 = 1.5 and 2 * 3 = 6.
         n->setScaleX(0.5f);
         n->setScaleY(2.f);
     },
     [] { return ScaleBy::create(0.1f, 3.f); }, 6,
     [](const Node* n) { return n->getScaleX() == 1.5f && n->getScaleY() == 6.f; }},
    {"RotateBy", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(1.f, 720.f); }, 60,
     [](const Node* n) { return n->getRotation() == 730.f; }},
    {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(0.3f); }, 18,
     [](const Node* n) { return n->getOpacity() == 255; }},
    {"FadeOut", [](Node* n) { n->setOpacity(200); }, [] { return FadeOut::create(0.3f); }, 18,
     [](const Node* n) { return n->getOpacity() == 0; }},
    {"FadeTo", [](Node*) {}, [] { return FadeTo::create(0.3f, 77); }, 18,
     [](const Node* n) { return n->getOpacity() == 77; }},
    {"TintTo", [](Node*) {}, [] { return TintTo::create(0.3f, 10, 20, 30); }, 18,
     [](const Node* n) { return n->getColor() == Color3B(10, 20, 30); }},
    {"ZeroLengthMove", [](Node*) {},
     [] {
         // With no duration there is no progress to divide out, and the end value is still due on
         // the first frame.
         return MoveTo::create(0.f, {5, 6});
     },
     1, [](const Node* n) { return n->getPosition() == Vec2(5, 6); }},
    {"EmptySequence", [](Node*) {}, [] { return Sequence::create(); }, 1, [](const Node*) { return true; }},
    {"Place", [](Node*) {},
     [] {
         return Place::create({7, 8});
     },
     1, [](const Node* n) { return n->getPosition() == Vec2(7, 8); }},
    {"Show", [](Node* n) { n->setVisible(false); }, [] { return Show::create(); }, 1,
     [](const Node* n) { return n->isVisible(); }},
    {"Hide", [](Node*) {}, [] { return Hide::create(); }, 1, [](const Node* n) { return !n->isVisible(); }},
    {"ToggleVisibility", [](Node*) {}, [] { return ToggleVisibility::create(); }, 1,
     [](const Node* n) { return !n->isVisible(); }},
};

class TimedActionTest : public ActionsFixture, public ::testing::WithParamInterface<TimedCase> {};

}  // namespace

// Not a frame early, exactly the end value on the frame elapsed time reaches
// the duration, and the action is gone right after that step.
TEST_P(TimedActionTest, ReachesExactEndValueOnItsFrame) {
    const TimedCase& c = GetParam();
    Probe* node = probe();
    c.prepare(node);
    node->runAction(c.make());
    frames(c.frames - 1);
    // One-frame rows have no earlier frame to look at, and the condition of EmptySequence is true
    // from the start, so the early check would fail there.
    if (c.frames > 1) {
        EXPECT_FALSE(c.atEnd(node)) << "end value a frame early";
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    }
    frames(1);
    EXPECT_TRUE(c.atEnd(node));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Actions, TimedActionTest, ::testing::ValuesIn(kTimedCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
// The halfway angles follow from the shorter turn. From 0 to 270 that is -90, so half way is -45,
// or 315. From -720 to 30 it is +30, giving -705, or 15. From 90 to -90 both ways are 180 long,
// and the row expects the decreasing one, through 0.
struct RotateCase {
    float from, to;
    float halfway;  // orientation in [0, 360) half way through
};
class RotateToTest : public ActionsFixture, public ::testing::WithParamInterface<RotateCase> {};
}  // namespace

TEST_P(RotateToTest, TurnsTheShortWayAndEndsOnTheAngle) {
    const RotateCase& c = GetParam();
    Probe* node = probe();
    node->setRotation(c.from);
    node->runAction(RotateTo::create(1.f, c.to));
    frames(1, 0.5f);
    float orientation = std::fmod(node->getRotation(), 360.f);
    // std::fmod keeps the sign of its first argument, so -45 stays -45 and needs a full turn added
    // to become 315.
    if (orientation < 0) orientation += 360.f;
    EXPECT_NEAR(orientation, c.halfway, 1e-3f) << c.from << " -> " << c.to;
    frames(1, 0.5f);
    // The raw angle must match the one asked for, not an equivalent: the turn from 45 to 765
    // covers no distance yet ends on 765.
    EXPECT_EQ(node->getRotation(), c.to);
}

INSTANTIATE_TEST_SUITE_P(Actions, RotateToTest,
                         ::testing::Values(RotateCase{350, 10, 0}, RotateCase{10, 350, 0},
                                           RotateCase{0, 270, 315}, RotateCase{90, -90, 0},
                                           RotateCase{-720, 30, 15}, RotateCase{45, 765, 45}));

// A move that stacks with another move on the same node: both offsets arrive.
TEST_F(ActionsFixture, ConcurrentMovesAddUp) {
    Probe* node = probe();
    node->runAction(MoveBy::create(0.5f, {100, 0}));
    node->runAction(MoveBy::create(0.25f, {0, 40}));
    // The second move ends on frame 15 and the first on frame 30. If each wrote its own start plus
    // progress, the longer one would wipe out the other's offset.
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(100, 40));
}

// Frame times such as 0.1 s or 0.01 s sum to a hair less than the duration
// in binary; the action must still end on the step that completes it.
TEST_F(ActionsFixture, EndsOnTimeWhenFrameTimesFallShortInBinary) {
    struct Case {
        float dt, duration;
        int steps;
    };
    for (const Case& c : {Case{0.1f, 0.3f, 3}, Case{0.01f, 0.6f, 60}, Case{0.02f, 1.1f, 55}}) {
        // A new probe for each case keeps the count of running actions and the start position free
        // of the case before.
        Probe* node = probe();
        node->runAction(MoveTo::create(c.duration, {50, 0}));
        frames(c.steps, c.dt);
        EXPECT_EQ(node->getPositionX(), 50.f) << "dt " << c.dt;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "dt " << c.dt;
    }
}
