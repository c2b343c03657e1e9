/*
 * Checks how touches are offered to handlers and who keeps receiving them. On a began event the
 * handlers are asked in order of priority, and a handler that returns true becomes a holder of
 * that touch and gets its later phases. A holder registered as swallowing keeps the touch from
 * those behind it. Recorder handlers write each call into one log, whose exact order the tests
 * compare. The later tests change registrations and priorities while touches are down or being
 * dispatched, and the last one uses a real Layer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/base/Create.h"
#include "engine/runtime/Touch.h"
#include "engine/runtime/TouchDelegate.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Layer.h"

using namespace engine;
using coretest::CoreFixture;

namespace {

// A handler that claims the touches its rule accepts and writes every call
// as "<name>:<phase><id>" into a shared log.
struct Recorder : TouchDelegate {
    Recorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    bool onTouchBegan(Touch* t) override {
        // Logged before the claim is decided, so the log also shows handlers that were asked and
        // declined.
        log->push_back(name + ":b" + std::to_string(t->getId()));
        // The hook runs before the answer is given, so it can change the registrations while the
        // dispatcher is still in the middle of its list.
        if (onBegan) onBegan(t);
        return claims(t);
    }
    void onTouchMoved(Touch* t) override { log->push_back(name + ":m" + std::to_string(t->getId())); }
    void onTouchEnded(Touch* t) override { log->push_back(name + ":e" + std::to_string(t->getId())); }
    void onTouchCancelled(Touch* t) override { log->push_back(name + ":c" + std::to_string(t->getId())); }

    std::string name;
    std::vector<std::string>* log;
    std::function<bool(Touch*)> claims = [](Touch*) { return true; };
    std::function<void(Touch*)> onBegan;
};

class TouchTest : public CoreFixture {
  protected:
    TouchDispatcher& td() { return *director()->getTouchDispatcher(); }
    // A whole touch at one point. A handler that claims it logs two entries, and one that declines
    // logs only the first.
    void tap(int id, Vec2 at = Vec2(10, 10)) {
        td().touchesBegan({{id, at}});
        td().touchesEnded({{id, at}});
    }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(TouchTest, LowerPriorityFirstAndNewestFirstAmongEquals) {
    Recorder late("late", &log), early("early", &log), firstZero("zero1", &log), secondZero("zero2", &log);
    // With every handler declining, the swallow flag has no effect and the touch travels the whole
    // list, which makes the full order visible.
    for (Recorder* r : {&late, &early, &firstZero, &secondZero}) r->claims = [](Touch*) { return false; };
    td().addTargetedDelegate(&late, 10, true);
    td().addTargetedDelegate(&firstZero, 0, true);
    td().addTargetedDelegate(&early, -128, true);
    td().addTargetedDelegate(&secondZero, 0, true);
    td().touchesBegan({{1, Vec2()}});
    // Low numbers come first. zero2 was added after zero1, so it is asked before it at the same
    // priority.
    EXPECT_EQ(log, (std::vector<std::string>{"early:b1", "zero2:b1", "zero1:b1", "late:b1"}));

    // A new priority moves the handler.
    log.clear();
    td().setPriority(-200, &late);
    td().touchesBegan({{2, Vec2()}});
    // -200 is now below the -128 of early, so the former last handler is asked first.
    EXPECT_EQ(log.front(), "late:b2");
}

struct SwallowCase {
    const char* what;
    bool firstClaims, firstSwallows;
    std::vector<std::string> expected;
};

// Inherits the log and the dispatcher access from TouchTest and adds the parameter for TEST_P.
class TouchSwallow : public TouchTest, public ::testing::WithParamInterface<SwallowCase> {};

TEST_P(TouchSwallow, ClaimingDecidesWhoFollowsTheTouch) {
    const SwallowCase& c = GetParam();
    Recorder first("A", &log), second("B", &log);
    first.claims = [&](Touch*) { return c.firstClaims; };
    td().addTargetedDelegate(&first, 0, c.firstSwallows);
    td().addTargetedDelegate(&second, 1, true);
    td().touchesBegan({{1, Vec2()}});
    td().touchesMoved({{1, Vec2(1, 1)}});
    td().touchesEnded({{1, Vec2(2, 2)}});
    EXPECT_EQ(log, c.expected) << c.what;
    // The end of a touch must remove its record, whichever handlers held it.
    EXPECT_EQ(td().activeTouchCount(), 0u);
}

// Swallowing counts only together with a claim. In the last case A is a swallower but declines, so
// B gets the touch, and A hears nothing of the move or the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchSwallow,
    ::testing::Values(
        SwallowCase{"claimed and swallowed", true, true, {"A:b1", "A:m1", "A:e1"}},
        SwallowCase{"claimed, passed on", true, false, {"A:b1", "B:b1", "A:m1", "B:m1", "A:e1", "B:e1"}},
        SwallowCase{"declined by a swallower", false, true, {"A:b1", "B:b1", "B:m1", "B:e1"}}));

TEST_F(TouchTest, TwoFingersAtOnceGoToTheirOwnClaimers) {
    Recorder left("L", &log), right("R", &log);
    left.claims = [](Touch* t) { return t->getLocation().x < 100; };
    right.claims = [](Touch* t) { return t->getLocation().x >= 100; };
    td().addTargetedDelegate(&left, 0, true);
    td().addTargetedDelegate(&right, 0, true);
    td().touchesBegan({{7, Vec2(10, 10)}, {8, Vec2(500, 10)}});
    td().touchesMoved({{7, Vec2(20, 30)}, {8, Vec2(510, 10)}});
    Touch* seven = td().getActiveTouch(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->getLocation(), Vec2(20, 30));
    EXPECT_EQ(seven->getPreviousLocation(), Vec2(10, 10));
    EXPECT_EQ(seven->getStartLocation(), Vec2(10, 10));
    td().touchesEnded({{8, Vec2(510, 10)}});
    td().touchesCancelled({{7, Vec2(20, 30)}});
    // R was added last and is asked first. It declines finger 7, which goes on to L, but claims
    // and swallows finger 8, so L is never asked about that one.
    EXPECT_EQ(log, (std::vector<std::string>{"R:b7", "L:b7", "R:b8", "L:m7", "R:m8", "R:e8", "L:c7"}));

    // Unknown fingers are ignored; a finger landing again under a live id
    // first closes the old one.
    log.clear();
    td().touchesMoved({{42, Vec2()}});
    td().touchesBegan({{7, Vec2(10, 10)}});
    td().touchesBegan({{7, Vec2(12, 10)}});
    // Only L held finger 7, so only L gets the cancel. Then the new touch is offered from the
    // front again, R included.
    EXPECT_EQ(log, (std::vector<std::string>{"R:b7", "L:b7", "L:c7", "R:b7", "L:b7"}));
}

// A holder whose priority changes keeps its touches and takes its new place
// among the other holders, swallowing included.
TEST_F(TouchTest, HoldersFollowAPriorityChangeWhileTheTouchIsDown) {
    Recorder passer("A", &log), swallower("B", &log);
    td().addTargetedDelegate(&passer, 0, false);
    td().addTargetedDelegate(&swallower, 1, true);
    td().touchesBegan({{1, Vec2()}});
    td().touchesMoved({{1, Vec2(1, 0)}});
    // Moves the swallower from behind the passer to in front of it while both hold the touch.
    td().setPriority(-1, &swallower);
    td().touchesMoved({{1, Vec2(2, 0)}});
    td().touchesEnded({{1, Vec2(2, 0)}});
    // Before the change the passer comes first and lets the move through to B. Afterwards B comes
    // first and swallows, so A gets neither the second move nor the end.
    EXPECT_EQ(log, (std::vector<std::string>{"A:b1", "B:b1", "A:m1", "B:m1", "B:m1", "B:e1"}));
}

TEST_F(TouchTest, RegistrationChangesDuringADispatchAreSafe) {
    Recorder a("A", &log), b("B", &log), c("C", &log);
    a.claims = [](Touch*) { return false; };
    td().addTargetedDelegate(&a, 0, true);
    td().addTargetedDelegate(&b, 1, true);
    // A withdraws B (next in line) and registers C in front of everyone.
    a.onBegan = [&](Touch* t) {
        // Limits the change to the first touch. The tap further down reaches the dispatcher with
        // the new registrations already in place.
        if (t->getId() != 1) return;
        td().removeDelegate(&b);
        td().addTargetedDelegate(&c, -5, true);
    };
    td().touchesBegan({{1, Vec2()}});
    EXPECT_EQ(log, (std::vector<std::string>{"A:b1"})) << "B left, C starts with the next event";
    EXPECT_FALSE(td().isRegistered(&b));
    tap(2);
    // The log was not cleared, so the first entry is from touch 1. For touch 2, C stands in front
    // and swallows, and A is not even asked.
    EXPECT_EQ(log, (std::vector<std::string>{"A:b1", "C:b2", "C:e2"}));
}

TEST_F(TouchTest, AHandlerWithdrawnWhileHoldingATouchGetsNothingMore) {
    Recorder holder("H", &log), other("O", &log);
    td().addTargetedDelegate(&holder, 0, false);
    td().addTargetedDelegate(&other, 1, false);
    td().touchesBegan({{1, Vec2()}});
    // The first handler withdraws the second in the middle of a move.
    struct Killer : TouchDelegate {
        TouchDispatcher* td;
        TouchDelegate* victim;
        bool onTouchBegan(Touch*) override { return true; }
        // Leaves the list of holders one shorter while the dispatcher is going through it for the
        // same move.
        void onTouchMoved(Touch*) override { td->removeDelegate(victim); }
    } killer;
    killer.td = &td();
    killer.victim = &other;
    // Added after touch 1 went down, so it holds only touch 2, which all three handlers claim.
    td().addTargetedDelegate(&killer, -1, false);
    td().touchesBegan({{2, Vec2()}});
    log.clear();
    td().touchesMoved({{2, Vec2(1, 0)}});
    td().touchesMoved({{1, Vec2(1, 0)}});
    td().touchesEnded({{1, Vec2(1, 0)}, {2, Vec2(1, 0)}});
    // O is missing from both touches: from touch 2, where it was next but one in the running move,
    // and from touch 1, which it had held before the killer existed.
    EXPECT_EQ(log, (std::vector<std::string>{"H:m2", "H:m1", "H:e1", "H:e2"}));
}

TEST_F(TouchTest, LayersRegisterWhileRunningAndMayLeaveFromTheirOwnCallback) {
    struct Button : Layer {
        std::vector<std::string>* log = nullptr;
        bool leaveOnTouch = false;
        bool onTouchBegan(Touch* t) override {
            // Written before the layer may leave, so the log shows that the touch arrived even
            // when the layer is removed in the same call.
            log->push_back("began at " + toString(convertTouchToNodeSpace(t)));
            if (leaveOnTouch) removeFromParent(true);  // frees the layer once the call returns
            return true;
        }
        void onTouchEnded(Touch*) override { log->push_back("ended"); }
    };
    Scene* scene = runScene();
    auto* button = createAutoreleased<Button>();
    button->log = &log;
    // Enabling touch on a layer outside a running scene only records the wish, and the
    // registration follows when the layer enters.
    button->setTouchEnabled(true);
    button->setTouchPriority(-10);
    button->setPosition(100, 0);
    EXPECT_FALSE(td().isRegistered(button)) << "not in a running scene yet";
    scene->addChild(button);
    EXPECT_TRUE(td().isRegistered(button));
    // Needed for the removal further down: with the pool still holding on, the layer would not be
    // freed there and the case would not be tested.
    frames(1);  // the pool lets go: the scene holds the only reference

    tap(1, Vec2(110, 5));
    // The touch is reported in the layer's own space: (110, 5) less the position (100, 0) is (10,
    // 5).
    EXPECT_EQ(log, (std::vector<std::string>{"began at {10,5}", "ended"}));
    button->setTouchEnabled(false);
    tap(2);
    // Disabling touch withdraws the running layer at once, so the second tap adds nothing.
    EXPECT_EQ(log.size(), 2u);
    button->setTouchEnabled(true);
    button->leaveOnTouch = true;
    td().touchesBegan({{3, Vec2(100, 0)}});
    td().touchesEnded({{3, Vec2(100, 0)}});
    // No "ended" follows, because the layer left during the began call, and its returned claim
    // must not keep a freed handler on the touch. From here on the test no longer uses the button
    // pointer.
    EXPECT_EQ(log.back(), "began at {0,0}");
    EXPECT_EQ(td().delegateCount(), 0u);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}
