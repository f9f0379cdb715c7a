/*
 * Fills lists with callbacks and compares what their calls leave in a log, a counter or a sum.
 * Member handlers go in as a receiver pointer with the method as template argument, lambdas as a
 * Delegate with a context pointer, and Invoke passes its argument to both kinds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/CallbackList.h"
#include "tests/support/AllocationCounter.h"

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int value) { log->push_back(name + ":" + std::to_string(value)); }
    void Other(int value) { log->push_back(name + " other:" + std::to_string(value)); }
};

TEST(CallbackList, CallsInOrderAddedAndRemovesByReceiverAndHandler) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    engine::CallbackList<void(int)> list;
    list.Add<&Listener::OnValue>(&a);
    list.Add<&Listener::OnValue>(&b);
    list.Add<&Listener::Other>(&a);
    list.Add<&Listener::OnValue>(&a);
    list.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a other:1", "a:1"}));

    // OnValue of a sits at positions 0 and 3. Removing it drops position 3, so a:2 still comes
    // before a other:2; dropping position 0 would swap the two.
    log.clear();
    list.Remove<&Listener::OnValue>(&a);  // the last occurrence
    list.Remove<&Listener::OnValue>(&b);
    list.Remove<&Listener::OnValue>(&b);  // not there any more: nothing happens
    list.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "a other:2"}));
}

TEST(CallbackList, EmptyListDoesNothingAndResultListsReturnTheLastResult) {
    engine::CallbackList<bool(int)> list;
    EXPECT_FALSE(list.Invoke(1));
    list.Add(engine::Delegate<bool(int)>::Lambda(nullptr, [](int) { return true; }));
    list.Add(engine::Delegate<bool(int)>::Lambda(nullptr, [](int v) { return v > 5; }));
    // For 1 the callbacks give true, then false, so false here means the last result wins and the
    // two are not or-ed.
    EXPECT_FALSE(list.Invoke(1));
    EXPECT_TRUE(list.Invoke(6));
}

TEST(CallbackList, ChangesDuringAnInvocationTakeEffectFromTheNext) {
    engine::CallbackList<void()> list;
    int late = 0;
    const auto lateCallback = engine::Delegate<void()>::Lambda(&late, [&late] { ++late; });
    list.Add(engine::Delegate<void()>::Lambda(&list, [&] { list.Add(lateCallback); }));
    list.Invoke();
    EXPECT_EQ(late, 0);
    // This call adds lateCallback a second time, yet late ends at 1: only the copy added by the
    // first call runs.
    list.Invoke();
    EXPECT_EQ(late, 1);
}

struct Tally {
    int total = 0;
    void Add(int value) { total += value; }
};

TEST(CallbackList, InvokingAllocatesNothing) {
    Tally tally;
    engine::CallbackList<void(int)> list;
    list.Add<&Tally::Add>(&tally);
    int sum = 0;
    list.Add(engine::Delegate<void(int)>::Lambda(&sum, [&sum](int v) { sum += v; }));
    // Counting starts after both Add calls, so that only the three Invoke calls are measured.
    const squish::testing::AllocationScope scope;
    for (int i = 0; i < 3; ++i) list.Invoke(2);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(tally.total, 6);
    EXPECT_EQ(sum, 6);
}

}  // namespace
