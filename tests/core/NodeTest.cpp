/*
 * Checks a scene node from the outside: coordinate conversion, child ordering, ownership,
 * lifecycle calls, timers, actions, and the cascade of opacity and colour. Lifecycle tests hang
 * Probe nodes in a tree, let each one append to a shared journal, and compare that journal with
 * the exact expected sequence, so a missing, extra or misplaced call fails. Time passes only when
 * a test asks the fixture for frames. Many nodes are created autoreleased, so tests that read
 * reference counts or expect a node to be freed first have to let the pool give up its reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/actions/MoveBy.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Node.h"
#include "support/LogCapture.h"

using namespace engine;
using coretest::CoreFixture;

namespace {

// Records lifecycle calls into a shared journal and can run a hook on enter
// or exit (to disturb the tree while it is being walked).
class Probe : public Node {
  public:
    // The probe comes back autoreleased, so it outlives the next drain only if a parent or a
    // RefPtr retains it. The journal is set here because the overrides use it without a null
    // check.
    static Probe* create(std::string name, std::vector<std::string>* journal) {
        Probe* p = createAutoreleased<Probe>();
        p->name = std::move(name);
        p->journal = journal;
        return p;
    }
    void onEnter() override {
        // Written before Node::onEnter, which passes the call on to the children, so a parent's
        // entry precedes theirs. The suffix appears in no expected journal, so entering a child
        // under a parent that is not running fails the comparison.
        journal->push_back("enter " + name +
                           (getParent() && getParent()->isRunning() ? "" : " (parent stopped)"));
        Node::onEnter();
        // Runs after the base call, when this node and its subtree have entered but the parent may
        // still be walking the remaining siblings.
        if (onEnterHook) onEnterHook();
    }
    void onExit() override {
        journal->push_back("exit " + name);
        Node::onExit();
        // By now this node has already left the running state, while its siblings may not have
        // been reached yet.
        if (onExitHook) onExitHook();
    }
    void cleanup() override {
        journal->push_back("cleanup " + name);
        Node::cleanup();
    }
    std::string name;
    // Not owned. The journal has to outlive the probe, since exit and cleanup still write to it.
    std::vector<std::string>* journal = nullptr;
    std::function<void()> onEnterHook, onExitHook;
};

// Reads the tags in the order getChildren reports, which lets a test state sibling order as a
// plain list of numbers.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

}  // namespace

// --- transforms ---

struct TransformCase {
    const char* what;
    Vec2 position, anchor;
    float rotation, scaleX, scaleY;
    bool ignoreAnchor;
    // A point in the node's own space, with its origin at the lower left corner of the content,
    // and the place where it should land in the world.
    Vec2 local, expectedWorld;
};

// Joins the fixture and the parameter interface, because TEST_P needs both the engine set-up and
// GetParam.
class NodeTransform : public CoreFixture, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransform, MapsLocalPointsToTheParentAndBack) {
    const TransformCase& c = GetParam();
    RefPtr<Node> node = Node::create();
    // The size matters because the anchor is a fraction of it: anchor (0.5, 0.5) of 100 x 50 is
    // the local point (50, 25).
    node->setContentSize(Size(100, 50));
    node->setPosition(c.position);
    node->setAnchorPoint(c.anchor);
    node->setRotation(c.rotation);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    Vec2 world = node->convertToWorldSpace(c.local);
    EXPECT_TRUE(world.fuzzyEquals(c.expectedWorld, 1e-3f)) << c.what << ": got " << toString(world);
    // Starts from the computed world point rather than the expected one, so the inverse is judged
    // on its own even when the forward check has failed.
    EXPECT_TRUE(node->convertToNodeSpace(world).fuzzyEquals(c.local, 1e-3f)) << c.what;
}

// Most cases follow one rule: subtract the anchor in points, scale, rotate, add the position. For
// the clockwise turn, (100, 25) less (50, 25) is (50, 0), which turns to (0, -50) and lands on
// (100, 50). When the anchor is ignored for the position, it is added back after scaling: (0 - 50)
// * 2 + 50 + 10 = -40 in x and (0 - 25) * 2 + 25 + 10 = -15 in y.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    ::testing::Values(
        TransformCase{"translation", {10, 20}, {0, 0}, 0, 1, 1, false, {100, 50}, {110, 70}},
        TransformCase{"centre anchor sits at the position",
                      {100, 100},
                      {0.5f, 0.5f},
                      0,
                      1,
                      1,
                      false,
                      {50, 25},
                      {100, 100}},
        TransformCase{"centre anchor, origin", {100, 100}, {0.5f, 0.5f}, 0, 1, 1, false, {0, 0}, {50, 75}},
        TransformCase{"90 degrees turn clockwise about the anchor",
                      {100, 100},
                      {0.5f, 0.5f},
                      90,
                      1,
                      1,
                      false,
                      {100, 25},
                      {100, 50}},
        TransformCase{"per-axis scale", {0, 0}, {0, 0}, 0, 2, 3, false, {10, 10}, {20, 30}},
        TransformCase{
            "negative scale mirrors about the anchor", {50, 0}, {0.5f, 0}, 0, -1, 1, false, {0, 0}, {100, 0}},
        TransformCase{"ignoring the anchor puts the origin at the position",
                      {10, 10},
                      {0.5f, 0.5f},
                      0,
                      1,
                      1,
                      true,
                      {0, 0},
                      {10, 10}},
        TransformCase{"ignored anchor still pivots the scale",
                      {10, 10},
                      {0.5f, 0.5f},
                      0,
                      2,
                      2,
                      true,
                      {0, 0},
                      {-40, -15}}));

TEST_F(CoreFixture, NestedTransformsComposeAndConvertBack) {
    RefPtr<Node> parent = Node::create();
    parent->setPosition(100, 0);
    parent->setRotation(90);
    Node* child = Node::create();
    child->setPosition(10, 0);
    child->setScale(2);
    parent->addChild(child);
    // The parent turns (10, 0) clockwise to (0, -10); the child's own scale applies inside it.
    EXPECT_TRUE(child->convertToWorldSpace(Vec2(0, 0)).fuzzyEquals(Vec2(100, -10)));
    // The child maps (1, 0) to 1 * 2 + 10 = 12 on the parent's x axis, and the parent turns that
    // to (0, -12) before adding (100, 0).
    EXPECT_TRUE(child->convertToWorldSpace(Vec2(1, 0)).fuzzyEquals(Vec2(100, -12)));
    EXPECT_TRUE(child->convertToNodeSpace(Vec2(100, -12)).fuzzyEquals(Vec2(1, 0)));
    // The transform follows later changes of an ancestor.
    parent->setRotation(0);
    // Without the turn the same point is 100 + 12 = 112 along x. The conversions above ran first,
    // so a result kept from the old rotation would show here.
    EXPECT_TRUE(child->convertToWorldSpace(Vec2(1, 0)).fuzzyEquals(Vec2(112, 0)));
}

TEST_F(CoreFixture, BoundingBoxAndAnchorRelativeConversion) {
    RefPtr<Node> node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setRotation(90);
    // The position is still (0, 0), so the box is centred there. The corners at (±50, ±25) turn to
    // (±25, ±50), which gives the minimum (-25, -50) and swaps width and height.
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.minX(), -25, 1e-3);
    EXPECT_NEAR(box.minY(), -50, 1e-3);
    EXPECT_NEAR(box.size.width, 50, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
    node->setRotation(0);
    node->setPosition(200, 200);
    // This conversion measures from the anchor, not the corner: (210, 200) is (60, 25) in node
    // space, and taking off (50, 25) leaves (10, 0).
    EXPECT_TRUE(node->convertToNodeSpaceAR(Vec2(210, 200)).fuzzyEquals(Vec2(10, 0)));
}

// --- z-order and the tree ---

TEST_F(CoreFixture, ChildrenSortByZThenArrivalAndStayStable) {
    RefPtr<Node> parent = Node::create();
    parent->addChild(Node::create(), 0, 1);
    parent->addChild(Node::create(), 0, 2);
    parent->addChild(Node::create(), -1, 3);
    parent->addChild(Node::create(), 0, 4);
    // The last two arguments of addChild are z and tag. Tag 3 comes first through its z of -1, and
    // the others share z 0 and keep the order in which they were added.
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{3, 1, 2, 4}));

    // Setting the z a child already has never shuffles equal siblings.
    for (int round = 0; round < 3; ++round)
        for (int tag : {4, 2, 1}) parent->getChildByTag(tag)->setLocalZOrder(0);
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{3, 1, 2, 4}));

    // A child moved away and back is the newest among its equals.
    parent->reorderChild(parent->getChildByTag(1), 5);
    // With z 5, tag 1 passes every sibling, though it was the first to be added.
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{3, 2, 4, 1}));
    parent->getChildByTag(1)->setLocalZOrder(0);
    // Tag 1 is back at z 0, but its real changes of z gave it a new arrival, so it stays behind 2
    // and 4.
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{3, 2, 4, 1}));
    parent->getChildByTag(3)->setLocalZOrder(0);
    // Tag 3 rises from -1 to 0 and counts as the latest arrival in turn, so it goes behind all the
    // equals.
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{2, 4, 1, 3}));
}

TEST_F(CoreFixture, AddAndRemoveKeepReferencesRight) {
    testsupport::LogCapture log;
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> child = Node::create();
    RefPtr<Node> other = Node::create();
    // Drops the pool's references, so that the counts below reflect only the RefPtrs and the
    // parent.
    AutoreleasePool::shared().drain();
    parent->addChild(child.get(), 0, 7);
    EXPECT_EQ(child->getParent(), parent.get());
    EXPECT_EQ(parent->getChildByTag(7), child.get());
    EXPECT_EQ(parent->getChildByTag(8), nullptr);

    // A node has one parent and cannot hold itself or an ancestor.
    other->addChild(child.get());
    // Accepting this would close a loop of nodes retaining each other, and none of them could ever
    // reach a count of zero.
    child->addChild(parent.get());
    parent->addChild(parent.get());
    EXPECT_EQ(child->getParent(), parent.get());
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    // One warning for each of the three refused calls. The refusals must also leave the existing
    // parent link and both child lists as they were.
    EXPECT_EQ(log.warningCount(), 3u);

    parent->removeChildByTag(7);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->referenceCount(), 1u);  // only our RefPtr

    // The destructor releases children and detaches them.
    parent->addChild(child.get());
    // Gives up the last reference to the parent, so its destructor runs here, while the child
    // survives through our own RefPtr.
    parent = nullptr;
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->referenceCount(), 1u);
}

// --- lifecycle ---

TEST_F(CoreFixture, LifecycleRunsTopDownWithParentAlreadyRunning) {
    Scene* scene = runScene();
    Probe* a = Probe::create("a", &journal);
    a->addChild(Probe::create("a1", &journal));
    a->addChild(Probe::create("a2", &journal));
    // The subtree is complete before it joins the running scene, so one walk enters all three
    // probes and nothing was journalled earlier.
    scene->addChild(a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(a->getChildren()[1]->isRunning());
    a->removeFromParent(true);
    EXPECT_FALSE(a->isRunning());
    // Exit runs through the whole subtree before the first cleanup starts, and both go parent
    // first.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter a", "enter a1", "enter a2", "exit a", "exit a1",
                                                 "exit a2", "cleanup a", "cleanup a1", "cleanup a2"}));
    // Detached nodes neither enter nor exit.
    journal.clear();
    RefPtr<Node> loose = Node::create();
    loose->addChild(Probe::create("b", &journal));
    // Passing false keeps cleanup out of the journal, so an empty journal speaks for enter and
    // exit alone.
    loose->removeAllChildren(false);
    EXPECT_TRUE(journal.empty());
}

TEST_F(CoreFixture, SiblingsRemovedDuringTheWalkAreSkipped) {
    Scene* scene = runScene();
    RefPtr<Node> holder = Node::create();
    Probe* first = Probe::create("first", &journal);
    Probe* second = Probe::create("second", &journal);
    // Held by a RefPtr because it is removed with cleanup below and still inspected afterwards.
    RefPtr<Probe> third = Probe::create("third", &journal);
    holder->addChild(first);
    holder->addChild(second);
    holder->addChild(third.get());
    // Entering, the first child throws out the second (which is freed at once).
    first->onEnterHook = [&] { holder->removeChild(second, true); };
    scene->addChild(holder.get());
    EXPECT_EQ(holder->getChildrenCount(), 2u);
    // The second probe has a cleanup but no exit, because it was removed before it had entered.
    // The walk must still reach the third although the child list shrank under it.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter first", "cleanup second", "enter third"}));

    // Leaving, the first child removes the third, then everything goes.
    journal.clear();
    first->onExitHook = [&] { holder->removeChild(third.get(), true); };
    holder->removeFromParent(true);
    // The third is still running when the hook removes it, so it gets its own exit and cleanup at
    // once. The outer walk must not visit it again, which would add a second pair.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"exit first", "exit third", "cleanup third", "cleanup first"}));
    EXPECT_FALSE(third->isRunning());

    // removeAllChildren while a child's exit removes its sibling.
    journal.clear();
    Probe* x = Probe::create("x", &journal);
    Probe* y = Probe::create("y", &journal);
    scene->addChild(x);
    scene->addChild(y);
    x->onExitHook = [&] { y->removeFromParent(true); };
    scene->removeAllChildren(true);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The hook takes y out completely between the exit and the cleanup of x, so the loop in
    // removeAllChildren may not rely on the child list it started with.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"enter x", "enter y", "exit x", "exit y", "cleanup y", "cleanup x"}));
}

TEST_F(CoreFixture, TimersAndActionsFollowTheRunningStateAndCleanup) {
    Scene* scene = runScene();
    RefPtr<Node> node = Node::create();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    // Sixty units in one second is one unit per frame, so the position below doubles as a count of
    // the frames the action has received.
    node->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    frames(10);
    EXPECT_EQ(ticks, 0) << "a node outside the running scene does not tick";
    EXPECT_EQ(node->getPositionX(), 0.f);

    scene->addChild(node.get());
    frames(30);
    EXPECT_EQ(ticks, 30);
    // The tolerance of one unit allows the action to be a frame ahead or behind.
    EXPECT_NEAR(node->getPositionX(), 30.f, 1.f);

    // Removal without cleanup pauses; back in the scene it carries on.
    node->removeFromParent(false);
    frames(10);
    EXPECT_EQ(ticks, 30);
    scene->addChild(node.get());
    frames(40);
    EXPECT_EQ(ticks, 70);
    // Only about 30 frames of movement were left, so 40 frames finish the action and it must stop
    // exactly at 60. The timer has no end and counts all 40, from 30 to 70.
    EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3);

    // Removal with cleanup ends timers and actions for good.
    node->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    node->removeFromParent(true);
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Going back into the scene resumes whatever is merely paused, so a tick count still at 70
    // shows that the timer was really removed.
    scene->addChild(node.get());
    frames(10);
    EXPECT_EQ(ticks, 70);
}

TEST_F(CoreFixture, ActionsHoldTheirNodeAndTheNodeTakesItsTimersAlong) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    node->schedule([](float) {}, "tick");
    node->removeFromParent(false);  // the scene lets go; the paused action still holds the node
    frames(5);
    // The frames have drained the pool and the scene has let go, which leaves the action's
    // reference as the only one.
    EXPECT_EQ(node->referenceCount(), 1u);
    // Pausing does not unregister the timer, so it still counts until the node dies.
    EXPECT_EQ(director()->getScheduler()->timerCount(), 1u);
    node->stopAllActions();  // the manager lets go of the last reference
    frames(1);               // and the node is freed
    EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
    // A pause can exist without any timer, so it has to be dropped with the node too. Otherwise a
    // later object at the same address would start out paused.
    EXPECT_FALSE(director()->getScheduler()->isTargetPaused(node));
}

TEST_F(CoreFixture, OpacityAndColourCascadeOnlyWhereEnabled) {
    RefPtr<Node> root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setCascadeOpacityEnabled(true);
    root->setOpacity(128);
    leaf->setOpacity(128);
    // Opacities multiply on a scale of 255: 255 * 128 / 255 = 128 for mid.
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128) << "mid does not cascade";
    mid->setCascadeOpacityEnabled(true);
    // Now mid passes its 128 on: 128 * 128 / 255 is about 64. The leaf's own opacity stays 128, so
    // the cascade can be undone without loss.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    EXPECT_EQ(leaf->getOpacity(), 128);
    root->setOpacity(255);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);

    root->setCascadeColorEnabled(true);
    mid->setCascadeColorEnabled(true);
    root->setColor(Color3B(255, 0, 128));
    leaf->setColor(Color3B(128, 255, 255));
    // Each channel multiplies on its own: 255 * 128 / 255 = 128, 0 * 255 / 255 = 0 and 128 * 255 /
    // 255 = 128.
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(128, 0, 128));
    // A child that leaves a cascading parent shows its own colour again.
    leaf->retain();
    leaf->removeFromParent();
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(128, 255, 255));
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    // Balances the retain above, which kept the leaf alive once its parent had let go.
    leaf->release();
}
