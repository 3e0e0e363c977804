/*
 * Checks how an event adds, removes and calls its handlers. Bound methods are matched by object
 * and method, lambdas through the handler that Add returns, and a raise is unaffected by changes
 * its own handlers make to the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Event.h"

namespace {

struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void OnRaise(int) { calls->push_back(name); }
};

using IntEvent = engine::Event<int>;
using Handler = IntEvent::Handler;

TEST(Event, MemberDelegatesCompareByObjectAndMethod) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    IntEvent ev;
    ev += Handler::Bind(&a, &Listener::OnRaise);
    ev += Handler::Bind(&a, &Listener::OnRaise);
    // Of two equal entries one removal takes one, so the raise below still calls the object once.
    ev -= Handler::Bind(&a, &Listener::OnRaise);
    ev.Invoke(1);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    ev -= Handler::Bind(&a, &Listener::OnRaise);
    EXPECT_FALSE(ev.HasSubscribers());
}

TEST(Event, LambdaIsRemovedThroughItsStoredDelegate) {
    int count = 0;
    IntEvent ev;
    Handler h = ev.Add([&](int) { ++count; });
    ev.Add([&](int) { count += 10; });
    ev -= h;
    ev.Invoke(0);
    EXPECT_EQ(count, 10);
}

// While raising, the event walks the list as it was when the raise began.
TEST(Event, RaiseUsesTheListAsItWasWhenRaisingBegan) {
    std::vector<std::string> calls;
    IntEvent ev;
    // Both handlers are declared ahead of the lambda, which captures them by reference and reads
    // them only when raised, after both have been assigned.
    Handler second;
    Handler self;
    self = ev.Add([&](int) {
        calls.push_back("first");
        ev -= self;    // removes itself
        ev -= second;  // and a later one: still called in this raise
        ev += [&](int) { calls.push_back("added"); };
    });
    second = ev.Add([&](int) { calls.push_back("second"); });
    ev.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    ev.Invoke(0);
    // The first raise removed both original handlers and left only the one it added.
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

TEST(Event, RemoveTakesTheLastEqualHandler) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    IntEvent ev;
    ev += Handler::Bind(&a, &Listener::OnRaise);
    ev += Handler::Bind(&b, &Listener::OnRaise);
    ev += Handler::Bind(&a, &Listener::OnRaise);
    // From a, b, a the last entry goes, leaving a, b; taking the first would leave b, a.
    ev -= Handler::Bind(&a, &Listener::OnRaise);
    ev.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
