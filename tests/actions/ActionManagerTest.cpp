// The action manager: ownership, pause, tags, and changes made from inside
// call-backs while it steps.
#include <string>
#include <vector>

#include "ActionsFixture.h"
#include "engine/actions/Actions.h"
#include "support/LogCapture.h"

using namespace engine;
using namespace actionstest;

// A node nobody else holds stays alive until its action has run, and the
// action (with what its call-back holds) is let go right after.
TEST_F(ActionsFixture, KeepsTargetAndActionAliveUntilTheActionHasRun) {
    bool nodeGone = false, ownerGone = false, called = false;
    Probe* node = Probe::create();
    node->destroyed = &nodeGone;
    Watched* owner = Watched::create(&ownerGone);
    manager()->addAction(
        Sequence::create(DelayTime::create(1.f), CallFunc::create(owner, [&] { called = true; })), node,
        false);
    AutoreleasePool::shared().drain();  // only the manager holds node, action and owner now
    frames(59);
    EXPECT_FALSE(nodeGone);
    EXPECT_FALSE(ownerGone);
    EXPECT_FALSE(called);
    frames(1);
    EXPECT_TRUE(called);
    EXPECT_TRUE(ownerGone);
    EXPECT_TRUE(nodeGone);
}

TEST_F(ActionsFixture, PauseResumeTagsAndCounts) {
    Probe* a = probe();
    Probe* b = probe();
    Action* slide = a->runAction(MoveBy::create(1.f, {60, 0}));
    slide->setTag(7);
    a->runAction(RotateBy::create(1.f, 60))->setTag(8);
    b->runAction(MoveBy::create(1.f, {60, 0}));
    EXPECT_EQ(a->getActionByTag(7), slide);
    EXPECT_EQ(a->getNumberOfRunningActions(), 2u);

    frames(10);
    a->pauseSchedulerAndActions();
    EXPECT_TRUE(manager()->isTargetPaused(a));
    frames(20);
    EXPECT_NEAR(a->getPositionX(), 10.f, 1e-3f);  // frozen while paused
    EXPECT_NEAR(b->getPositionX(), 30.f, 1e-3f);  // others go on
    a->resumeSchedulerAndActions();
    a->stopActionByTag(8);
    EXPECT_EQ(a->getActionByTag(8), nullptr);
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
    frames(50);
    EXPECT_EQ(a->getPositionX(), 60.f);
    EXPECT_NEAR(a->getRotation(), 10.f, 1e-3f);
    EXPECT_EQ(a->getActionByTag(7), nullptr);  // finished and removed
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(a), 0u);
}

// Actions run on a node that is not in a running scene wait for it to enter.
TEST_F(ActionsFixture, NodeOutsideTheRunningSceneWaitsToEnter) {
    Probe* node = Probe::create();
    node->runAction(MoveBy::create(0.5f, {30, 0}));
    frames(10);
    EXPECT_EQ(node->getPositionX(), 0.f);
    scene()->addChild(node);
    frames(30);
    EXPECT_EQ(node->getPositionX(), 30.f);
}

TEST_F(ActionsFixture, CallbackStopsAllActionsOfItsNode) {
    Probe* node = probe();
    int after = 0;
    node->runAction(MoveBy::create(1.f, {60, 0}));
    node->runAction(Sequence::create(DelayTime::create(0.5f),
                                     CallFunc::create([node] { node->stopAllActions(); }),
                                     CallFunc::create([&after] { ++after; })));
    node->runAction(
        Repeat::create(CallFunc::create([&after] { ++after; }), 1000));  // steps after the stopper
    frames(30);
    const float x = node->getPositionX();
    frames(60);
    EXPECT_EQ(after, 1000);  // the repeat ran in the first frame; nothing after the stop
    EXPECT_EQ(node->getPositionX(), x);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsFixture, CallbackRemovesItsNodeWithCleanup) {
    bool gone = false;
    int after = 0;
    Probe* node = probe();
    node->destroyed = &gone;
    node->runAction(Sequence::create(DelayTime::create(0.1f),
                                     CallFunc::create([node] { node->removeFromParent(); }),
                                     CallFunc::create([&after] { ++after; })));
    node->runAction(
        Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), MoveBy::create(1.f, {1, 1})));
    frames(6);
    EXPECT_TRUE(gone);  // released when the frame's pool drained
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(ActionsFixture, RemoveSelfTakesTheNodeOut) {
    bool gone = false;
    Probe* node = probe();
    node->destroyed = &gone;
    node->runAction(Sequence::create(FadeOut::create(0.2f), RemoveSelf::create()));
    frames(11);
    EXPECT_FALSE(gone);
    frames(1);
    EXPECT_TRUE(gone);
}

// Call-backs that stop the running action, actions stepped before or after
// it in the same frame, or other nodes' actions, and that start new ones.
TEST_F(ActionsFixture, CallbackChangesOtherActionsWhileStepping) {
    Probe* a = probe();
    Probe* b = probe();
    Probe* c = probe();
    Action* earlier = a->runAction(MoveBy::create(1.f, {60, 0}));
    Action* self = nullptr;
    int selfCalls = 0, laterCalls = 0, addedCalls = 0;
    self = a->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] {
                                                   ++selfCalls;
                                                   a->stopAction(earlier);
                                                   c->stopAllActions();
                                                   b->runAction(CallFunc::create([&] { ++addedCalls; }));
                                                   a->stopAction(self);
                                               }))));
    a->runAction(RepeatForever::create(CallFunc::create([&] { ++laterCalls; })));
    c->runAction(MoveBy::create(1.f, {60, 0}));

    frames(15);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(addedCalls, 0);  // added during the step: starts next frame
    EXPECT_EQ(laterCalls, 15);
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
    frames(45);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(addedCalls, 1);
    EXPECT_EQ(laterCalls, 60);
    EXPECT_NEAR(a->getPositionX(), 15.f, 1e-3f);
    EXPECT_NEAR(c->getPositionX(), 14.f, 1e-3f);  // stopped before its step in that frame
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
}

// Targets step in the order they got their first action; one that lost all
// its actions and gets a new one joins at the end, however many left before.
TEST_F(ActionsFixture, TargetsStepInOrderOfArrivalThroughManyRemovals) {
    std::vector<Probe*> probes;
    std::vector<int> stepped;
    auto start = [&](int i) {
        probes[i]->runAction(
            RepeatForever::create(CallFunc::create([&stepped, i] { stepped.push_back(i); })));
    };
    for (int i = 0; i < 200; ++i) {
        probes.push_back(probe());
        start(i);
    }
    std::vector<int> expected;
    for (int i = 0; i < 200; ++i) {
        if (i % 4 == 1)
            expected.push_back(i);
        else
            probes[i]->stopAllActions();
    }
    for (int i = 198; i >= 0; i -= 6) {
        start(i);
        if (i % 4 != 1) expected.push_back(i);
    }
    frames(1);
    EXPECT_EQ(stepped, expected);
}

// A call-back that stops its sequence and runs the same object again: the
// old run must not go on with the restarted state.
TEST_F(ActionsFixture, CallbackRestartsItsOwnSequence) {
    Probe* node = probe();
    int calls = 0, after = 0;
    Sequence* seq = nullptr;
    seq = Sequence::create(CallFunc::create([&] {
                               ++calls;
                               node->stopAllActions();
                               node->runAction(seq);
                           }),
                           CallFunc::create([&] { ++after; }));
    node->runAction(seq);
    frames(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(after, 0);
    node->stopAllActions();
}

TEST_F(ActionsFixture, BadRequestsAreRefusedWithALogLine) {
    testsupport::LogCapture log;
    Probe* a = probe();
    Probe* b = probe();
    manager()->addAction(nullptr, a, false);
    manager()->addAction(DelayTime::create(1), nullptr, false);
    EXPECT_EQ(log.warningCount(), 2u);

    Action* move = a->runAction(MoveBy::create(1.f, {60, 0}));
    b->runAction(move);
    EXPECT_TRUE(log.hasWarning({"already running"}));
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);

    log.clear();
    int calls = 0;
    a->runAction(Sequence::create(CallFunc::create([&] { ++calls; }), Repeat::create(nullptr, 2),
                                  Animate::create(nullptr), CallFunc::create([&] { ++calls; }), nullptr));
    EXPECT_TRUE(log.hasWarning({"Repeat", "null"}));
    EXPECT_TRUE(log.hasWarning({"Animate", "null"}));
    EXPECT_TRUE(log.hasWarning({"Sequence", "part 2", "skipped"}));
    frames(1);
    EXPECT_EQ(calls, 2);  // the good steps still run

    log.clear();
    EXPECT_EQ(MoveTo::create(1, {})->reverse(), nullptr);
    EXPECT_TRUE(log.hasWarning({"MoveTo", "no reverse"}));
    EXPECT_EQ(Sequence::create(MoveBy::create(1, {}), Place::create({}))->reverse(), nullptr);
}
