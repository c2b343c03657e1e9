// Reference counting, the autorelease pool, RefPtr and two-phase creation.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace {

// Counts live objects through its constructor and destructor, so the tests can see a deletion
// without touching the deleted object. The argument of init decides whether createAutoreleased
// succeeds.
struct Probe : engine::Ref {
    static int alive;
    bool initOk = true;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    bool init(bool ok) { return ok; }
};
int Probe::alive = 0;

TEST(Ref, AutoreleasedObjectLivesUntilDrainUnlessRetained) {
    engine::RefPtr<Probe> kept;
    {
        Probe* a = engine::createAutoreleased<Probe>(true);
        Probe* b = engine::createAutoreleased<Probe>(true);
        ASSERT_NE(a, nullptr);
        // kept adds its own reference to the pool's. The drain drops the pool's references, so a
        // is deleted and b stays with a count of 1.
        kept = b;
        EXPECT_EQ(Probe::alive, 2);
        engine::AutoreleasePool::shared().drain();
        (void)a;
    }
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept = nullptr;
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Ref, FailedInitDeletesAndReturnsNull) {
    EXPECT_EQ(engine::createAutoreleased<Probe>(false), nullptr);
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(engine::AutoreleasePool::shared().size(), 0u);
}

TEST(Ref, SelfAssignmentAndMoveKeepTheCountRight) {
    engine::RefPtr<Probe> p = engine::createAutoreleased<Probe>(true);
    // Draining leaves p as the sole owner. With a count of 1, a release before the retain in the
    // self-assignment below would delete the object.
    engine::AutoreleasePool::shared().drain();
    Probe* raw = p.get();
    p = raw;  // assigning the object already held must not free it
    EXPECT_EQ(raw->referenceCount(), 1u);
    // A move hands the reference over: p is empty and the count stays 1.
    engine::RefPtr<Probe> q = std::move(p);
    EXPECT_FALSE(p);
    EXPECT_EQ(q->referenceCount(), 1u);
    q.reset();
    EXPECT_EQ(Probe::alive, 0);
}

}  // namespace
