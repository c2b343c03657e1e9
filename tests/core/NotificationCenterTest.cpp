/*
 * Checks that a posted notification calls the observers registered under its name, in order of
 * registration, and hands them the posted object. Observers are identified by an address plus a
 * name, so the tests use local ints as identities and collect the calls in a vector. The second
 * test changes the registrations from inside a call-back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/base/Ref.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/Node.h"

using namespace engine;
using coretest::CoreFixture;

TEST_F(CoreFixture, NotificationsReachObserversOfTheirNameWithTheObject) {
    NotificationCenter* nc = NotificationCenter::getInstance();
    int a = 0, b = 0;
    std::vector<std::string> seen;
    Node* payload = Node::create();
    nc->addObserver(&a, "event_come_to_foreground",
                    [&](Ref* o) { seen.push_back(o == payload ? "a+" : "a-"); });
    // The same observer and name are already registered, so this call-back is dropped and the
    // first one stays.
    nc->addObserver(&a, "event_come_to_foreground", [&](Ref*) { seen.push_back("duplicate"); });
    nc->addObserver(&b, "event_come_to_foreground", [&](Ref*) { seen.push_back("b"); });
    nc->addObserver(&b, "other", [&](Ref*) { seen.push_back("other"); });
    // The result is the number of observers called: a and b, without the refused duplicate.
    EXPECT_EQ(nc->postNotification("event_come_to_foreground", payload), 2u);
    EXPECT_EQ(seen, (std::vector<std::string>{"a+", "b"}));

    nc->removeAllObservers(&b);
    seen.clear();
    // Posted without an object, so the argument no longer equals the payload and the observer
    // records "a-".
    nc->postNotification("event_come_to_foreground");
    nc->postNotification("other");
    EXPECT_EQ(seen, (std::vector<std::string>{"a-"}));
    nc->removeObserver(&a, "event_come_to_foreground");
    EXPECT_EQ(nc->postNotification("event_come_to_foreground"), 0u);
}

TEST_F(CoreFixture, ObserversChangedDuringAPostAreHandledSafely) {
    NotificationCenter* nc = NotificationCenter::getInstance();
    int first = 0, second = 0, third = 0, late = 0;
    std::vector<std::string> seen;
    // The first observer removes itself and the next one, and adds a newcomer.
    nc->addObserver(&first, "n", [&](Ref*) {
        seen.push_back("first");
        nc->removeObserver(&first, "n");
        nc->removeObserver(&second, "n");
        nc->addObserver(&late, "n", [&](Ref*) { seen.push_back("late"); });
    });
    nc->addObserver(&second, "n", [&](Ref*) { seen.push_back("second"); });
    nc->addObserver(&third, "n", [&](Ref*) { seen.push_back("third"); });
    nc->postNotification("n");
    // A removal counts at once, even for an observer whose turn was still to come, while an
    // addition waits for the next post.
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "third"}));
    seen.clear();
    nc->postNotification("n");
    EXPECT_EQ(seen, (std::vector<std::string>{"third", "late"}));
}
